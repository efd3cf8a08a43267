/*
 * Draws a value as the width of the child "bar" and the text of the child "title", at once or
 * through a tween, and lets a slider take it from the pointer. value_ is the target and shown_
 * what is drawn now; setValue() and tween steps alike end in show(). The full width in
 * barMaxWidth_ is shared: drawing multiplies by it, the slider divides by it.
 */
#include "platform/wexa/ProgressBar.h"

#include "platform/wexa/Text.h"

#include "platform/kestle/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace wexa {

void ProgressBar::setupFromItem() {
    // The bar's full width is taken the first time it is seen at its authored size.
    if (Node* bar = getChild("bar"); bar && barMaxWidth_ < 0) barMaxWidth_ = bar->width();
    update();
}

// A running tween is dropped first, or its next step would draw its own value over this one.
void ProgressBar::setValue(double v) {
    if (tween_) {
        tween_->kill();
        tween_.reset();
    }
    value_ = v;
    update();
}

void ProgressBar::update() { show(value_); }

void ProgressBar::show(double v) {
    shown_ = v;
    double range = max_ - min_;
    // With a range of 0 to 100, v = 25 gives 0.25, so a bar 200 wide is drawn 50 wide; an empty or
    // reversed range gives 0.
    double pct = range > 0 ? std::clamp((v - min_) / range, 0.0, 1.0) : 0.0;
    if (pct != pct) pct = 0; // an infinite value over an infinite range
    if (Node* bar = getChild("bar")) {
        if (barMaxWidth_ < 0) barMaxWidth_ = bar->width();
        bar->setWidth(static_cast<float>(barMaxWidth_ * pct));
    }
    if (auto* title = dynamic_cast<Text*>(getChild("title"))) {
        // Whole numbers held to the int range: a value or max from content may be any size.
        auto whole = [](double x) { return kestle::math::saturatingCast<int>(std::floor(x)); };
        char buf[64];
        switch (titleType_) {
        case ProgressTitleType::Percent: std::snprintf(buf, sizeof buf, "%d%%", whole(pct * 100)); break;
        case ProgressTitleType::ValueAndMax: std::snprintf(buf, sizeof buf, "%d/%d", whole(v), whole(max_)); break;
        case ProgressTitleType::Value: std::snprintf(buf, sizeof buf, "%d", whole(v)); break;
        case ProgressTitleType::Max: std::snprintf(buf, sizeof buf, "%d", whole(max_)); break;
        }
        title->setText(buf);
    }
}

tween::TweenPtr ProgressBar::tweenValue(double v, float duration) {
    // Starts from what is drawn, not from value_, so a new tween during a running one goes on
    // without a jump.
    double from = shown_;
    if (tween_) tween_->kill();
    value_ = v;
    std::weak_ptr<kestle::Object> alive = weak_from_this();
    // Tweens run in float: a double beyond its range is held to it.
    auto toFloat = [](double x) {
        constexpr double top = std::numeric_limits<float>::max();
        return static_cast<float>(x != x ? 0.0 : std::clamp(x, -top, top));
    };
    // The weak pointer keeps a late step from touching a bar that is gone.
    tween_ = tween::value(toFloat(from), toFloat(v), duration, [this, alive](float x) {
        if (alive.lock()) show(x);
    });
    tween_->setIgnoreTimeScale(true)->setTarget(kestle::Handle<kestle::Object>(self()));
    return tween_;
}

Slider::Slider() { setOpaque(true); }

void Slider::fromPointer(glm::vec2 stagePos) {
    glm::vec2 local = globalToLocal(stagePos);
    float w = barMaxWidth_ > 0 ? barMaxWidth_ : width();
    double pct = w > 0 ? std::clamp(static_cast<double>(local.x) / w, 0.0, 1.0) : 0.0;
    double v = min_ + (max_ - min_) * pct;
    if (wholeNumbers_) v = std::round(v);
    // A drag that stays on the same value, for example 3.6 and 4.2 both rounded to 4, fires no
    // second Changed.
    if (v == value_) return;
    setValue(v);
    emit(EventType::Changed);
}

void Slider::handleEvent(EventContext& ctx) {
    if (ctx.sender != this) return;
    if (ctx.type == EventType::TouchBegin) {
        dragging_ = true;
        // Moves reach only nodes that captured the touch, so without this a drag would do nothing.
        ctx.captureTouch();
        if (changeOnClick_) fromPointer(ctx.position);
    } else if (ctx.type == EventType::TouchMove && dragging_) {
        fromPointer(ctx.position);
    } else if (ctx.type == EventType::TouchEnd) {
        dragging_ = false;
    }
}

} // namespace wexa

/*
 * Plays a list of timed property changes through one linear tween whose value is the time within a
 * pass. play() stops an earlier run and starts the tween, each tween step calls applyAt(), and
 * finish() or stop() releases the tween and the callback. applyAt() works from absolute time and
 * skips items that have not started, so when a pass repeats, later items keep their last value
 * until their time comes again.
 */
#include "platform/wexa/Transition.h"

#include "platform/wexa/Component.h"

#include <algorithm>

namespace wexa {

Transition::~Transition() {
    if (tween_) tween_->kill();
}

void Transition::addItem(TransitionItem item) { items_.push_back(std::move(item)); }

float Transition::totalDuration() const {
    float d = 0;
    // The latest end counts, not the sum: items at 0 for 0.5 and at 0.3 for 0.4 give 0.7.
    for (auto& i : items_) d = std::max(d, i.time + i.duration);
    return d;
}

namespace {
float at(const std::vector<float>& v, std::size_t i, float def) { return i < v.size() ? v[i] : def; }
} // namespace

void Transition::applyAt(float t) {
    if (!owner_ || owner_->isDisposed()) return;
    for (auto& it : items_) {
        if (it.time > t) continue;
        Node* n = it.target.empty() ? owner_ : owner_->getChild(it.target);
        if (!n && !it.target.empty()) n = owner_->getChildByPath(it.target);
        if (!n) continue;
        float k = 1;
        if (it.duration > 0) k = tween::evaluate(it.ease, std::min(1.0f, (t - it.time) / it.duration));
        auto val = [&](std::size_t i, float def) {
            // A missing start value falls back to the end value, so that component does not ease;
            // if both are missing, the node keeps its current value.
            float a = at(it.from, i, at(it.to, i, def)), b = at(it.to, i, def);
            return it.duration > 0 ? a + (b - a) * k : b;
        };
        switch (it.prop) {
        case TransitionProp::XY: n->setXY(val(0, n->x()), val(1, n->y())); break;
        case TransitionProp::Size: n->setSize(val(0, n->width()), val(1, n->height())); break;
        case TransitionProp::Scale: n->setScale(val(0, n->scaleX()), val(1, n->scaleY())); break;
        case TransitionProp::Pivot: n->setPivot(val(0, n->pivotX()), val(1, n->pivotY()), n->pivotAsAnchor()); break;
        case TransitionProp::Alpha: n->setAlpha(val(0, n->alpha())); break;
        case TransitionProp::Rotation: n->setRotation(val(0, n->rotation())); break;
        // Ignores duration and from: the switch happens when the item starts, and a missing value
        // means visible.
        case TransitionProp::Visible: n->setVisible(at(it.to, 0, 1) != 0); break;
        }
    }
}

void Transition::play(std::function<void()> onComplete, int times, float delay) {
    stop(false, false);
    onComplete_ = std::move(onComplete);
    const float total = totalDuration();
    // With nothing to wait for, the callback runs before play() returns, even when endless passes
    // were asked for.
    if (total <= 0 && delay <= 0) {
        applyAt(0);
        finish();
        return;
    }
    tween_ = tween::value(0, total, total, [this](float t) { applyAt(t); });
    tween_->setEase(tween::Ease::Linear)->setIgnoreTimeScale(true)->setDelay(delay)
        ->setLoops(times < 0 ? -1 : std::max(1, times))
        ->onComplete([this] { finish(); });
    if (owner_) tween_->setTarget(kestle::Handle<kestle::Object>(owner_->self()));
}

void Transition::finish() {
    tween_.reset();
    // Moved out before the call, so a callback that calls play() again does not have its new
    // callback cleared here.
    auto cb = std::move(onComplete_);
    onComplete_ = nullptr;
    if (cb) cb();
}

void Transition::stop(bool setToComplete, bool processCallback) {
    if (!tween_) return;
    auto t = std::move(tween_);
    t->kill();
    if (setToComplete) applyAt(totalDuration());
    auto cb = std::move(onComplete_);
    onComplete_ = nullptr;
    if (processCallback && cb) cb();
}

bool Transition::playing() const { return tween_ && tween_->isPlaying(); }

} // namespace wexa

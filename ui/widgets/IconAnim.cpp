/*
 * Lends out icons from a pool and flies them along curves. take hands out a usable icon with its
 * loader in place, one of the flight methods moves it, and giveBack stops it and parks it for the
 * next borrower. Giving back needs the same key as taking, since each key has its own pool. The
 * flights write positions through a handle, so they do not keep the icon alive.
 */
#include "ui/widgets/IconAnim.h"

#include "framework/pool/Pool.h"
#include "framework/view/ObjExtentions.h"
#include "framework/view/ToolsUI.h"
#include "platform/kestle/Random.h"
#include "platform/tween/Ease.h"
#include "platform/wexa/Tween.h"

#include <cmath>

namespace {

// Holds the icons that wait in a pool; never added to the stage.
std::shared_ptr<wexa::Component> g_park;

wexa::Component& park() {
    if (!g_park || g_park->isDisposed()) g_park = std::make_shared<wexa::Component>();
    return *g_park;
}

} // namespace

void IconAnim::reset() { g_park.reset(); }

std::shared_ptr<IconAnim> IconAnim::take(const std::string& key) {
    auto icon = key.empty() ? Pool::Inst().get<IconAnim>() : Pool::Inst().getByKey<IconAnim>(key);
    // A pooled icon may have been disposed while it waited, so it is replaced just like a missing
    // one.
    if (!icon || icon->isDisposed()) {
        icon = std::make_shared<IconAnim>();
        icon->setSize(1, 1);
    }
    icon->loader();
    return icon;
}

void IconAnim::giveBack(const std::shared_ptr<IconAnim>& icon, const std::string& key) {
    if (!icon || icon->isDisposed()) return;
    // Tweens end before the icon is pooled; a flight still running would move it for its next
    // borrower.
    wexa::Tween::kill(*icon);
    park().addChild(icon); // moves it off the layer
    if (key.empty()) Pool::Inst().put(icon);
    else Pool::Inst().putByKey(key, icon);
}

wexa::Loader* IconAnim::loader() {
    if (!loader_) {
        loader_ = std::make_shared<wexa::Loader>();
        loader_->setName("loader");
        loader_->setPivot(0.5f, 0.5f, true);
        loader_->setAutoSize(true);
        addChild(loader_);
    }
    return loader_.get();
}

void IconAnim::setUrl(const std::string& url) { loader()->setUrl(url); }

void IconAnim::loadFromAA(const std::string& res) { ObjExtentions::loadFromAA(loader(), res); }

void IconAnim::bezierTo(float time, glm::vec3 from, glm::vec3 to, float, Callback callback) {
    kestle::Handle<wexa::Node> self(this);
    auto t = ToolsUI::createBezier(time, from, to, [self](glm::vec3 p) {
        if (auto* n = self.get(); n && !n->isDisposed()) n->setXY(p.x, p.y);
    }, 0.5f, kPathPoints);
    t->setTarget(kestle::Handle<kestle::Object>(this));
    if (callback) t->onComplete(std::move(callback));
}

tween::SequencePtr IconAnim::burstOutAndJumpTo(float time, glm::vec2 fromPos, glm::vec2 toPos, float scale,
                                               Callback onFinish) {
    setScale(1.5f * scale, 1.5f * scale);
    setXY(fromPos.x, fromPos.y);
    // The angle lies between 0 and pi, so its sine is not negative and the burst never goes
    // upwards: pi/2 with d = 100 lands 100 px below the start.
    const float a = kestle::Random::range(0.0f, 314.15927f) / 100.0f;
    const float d = kestle::Random::range(50.0f, 150.0f);
    const float j = kestle::Random::range(-10.0f, 10.0f);
    const glm::vec2 burst = fromPos + d * glm::vec2(std::cos(a), std::sin(a));
    // j shifts the jump by up to 0.2 s, so a time of 0.6 gives 0.4 to 0.8 s. Times of 0.2 or less
    // can leave no positive duration.
    const float jump = time + 0.02f * j;

    kestle::Handle<wexa::Node> self(this);
    auto seq = tween::sequence();
    seq->append(wexa::Tween::move(*this, burst, kBurstSeconds)->setEase(tween::Ease::OutSine));
    // The curve and the scale start together once the burst has ended.
    auto curve = ToolsUI::createBezier(jump, {burst, 0.0f}, {toPos, 0.0f}, [self](glm::vec3 p) {
        if (auto* n = self.get(); n && !n->isDisposed()) n->setXY(p.x, p.y);
    }, 0.3f, kPathPoints);
    curve->setEase(tween::Ease::Linear);
    seq->append(curve);
    // join ties the scale to the tween appended last, so it has to follow the curve's append
    // directly.
    seq->join(wexa::Tween::scale(*this, {scale, scale}, jump));
    if (onFinish) seq->appendCallback(std::move(onFinish));
    seq->setTarget(kestle::Handle<kestle::Object>(this));
    return seq;
}

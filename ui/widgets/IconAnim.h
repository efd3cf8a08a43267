// A flying icon of the UI: a 1 x 1 component holding one image loader centred on its
// position, so the picture flies centred on the path. mgrAlert borrows icons from the
// class pool (Pool::get<IconAnim>) for one flight each and puts them back at the end;
// the golden egg panel uses the pool key "IconAnim".
//
//   auto icon = IconAnim::take();
//   icon->setUrl("ui://main/coin");
//   layer->addChild(icon);
//   icon->burstOutAndJumpTo(0.6f, from, to, 0.5f, [] { ... });
//
// An icon that waits in the pool is parked under a holder that is never shown, which
// keeps it alive (the pool holds UI nodes weakly).
#pragma once
#include "platform/tween/Sequence.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Loader.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>

class IconAnim : public wexa::Component {
public:
    using Callback = std::function<void()>;
    static constexpr float kBurstSeconds = 0.2f;
    static constexpr int kPathPoints = 10;

    // A pooled icon (class pool, or the pool of `key`), or a new one.
    static std::shared_ptr<IconAnim> take(const std::string& key = "");
    // Off its parent and back into the class pool (or the pool of `key`).
    static void giveBack(const std::shared_ptr<IconAnim>& icon, const std::string& key = "");

    // Tests: drops the parked icons.
    static void reset();

    wexa::Loader* loader();
    void setUrl(const std::string& url);
    void loadFromAA(const std::string& res);

    // A curve from `from` to `to` in `time` s (radius rate 0.5; `radiusRate` is not used);
    // the position is not written once the icon is disposed.
    void bezierTo(float time, glm::vec3 from, glm::vec3 to, float radiusRate, Callback callback);
    // Bursts out 50..150 px sideways or downwards in 0.2 s, then jumps along a curve to
    // `toPos` in time +- 0.2 s while scaling from 1.5 x scale to `scale`.
    tween::SequencePtr burstOutAndJumpTo(float time, glm::vec2 fromPos, glm::vec2 toPos, float scale, Callback onFinish);

private:
    std::shared_ptr<wexa::Loader> loader_;
};

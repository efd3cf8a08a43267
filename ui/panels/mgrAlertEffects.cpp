// mgrAlert's effects: flashes, the UI particle effect, flying icons and the down-text
// banner (see mgrAlert.h).
#include "ui/panels/mgrAlert.h"

#include "ui/widgets/IconAnim.h"

#include "framework/config/db.h"
#include "framework/view/Director.h"
#include "framework/view/GEffect.h"
#include "framework/view/PANEL_LAYER.h"
#include "framework/view/ToolsUI.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/Renderer.h"
#include "platform/tween/Effects.h"
#include "platform/tween/Sequence.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Root.h"
#include "platform/wexa/Tween.h"

namespace {

// Colours are passed to drawRect for both line and fill. The fades work on the alpha of the whole
// node, so both stay fully opaque here.
constexpr std::uint32_t kBlack = 0x000000ff;
constexpr std::uint32_t kWhite = 0xffffffff;

struct FlashSteps {
    // Durations of the three phases. A hold of 0 adds no interval, so the fade out starts right
    // after the fade in.
    float in, hold, out;
};

// A full-screen rectangle on the TOP layer that fades in, holds and fades out, then goes.
void flash(std::uint32_t colour, FlashSteps steps, mgrAlert::Action whenFull) {
    // Without a TOP layer nothing is drawn and whenFull is not run.
    auto* layer = Director::getLayer(PANEL_LAYER::TOP);
    if (!layer) return;
    auto graph = std::make_shared<wexa::Graph>();
    auto& root = wexa::Root::inst();
    graph->drawRect(root.width(), root.height(), 1, colour, colour);
    // Transparent before it joins the layer, so the full rectangle cannot show ahead of the fade
    // in.
    graph->setAlpha(0);
    layer->addChild(graph);
    kestle::Handle<wexa::Node> g(graph.get());
    auto seq = tween::sequence();
    seq->append(wexa::Tween::fade(*graph, 1, steps.in));
    // Runs once the screen is fully covered and before the hold, so a scene change made here is
    // hidden by the rectangle.
    if (whenFull) seq->appendCallback(std::move(whenFull));
    if (steps.hold > 0) seq->appendInterval(steps.hold);
    seq->append(wexa::Tween::fade(*graph, 0, steps.out));
    seq->appendCallback([g] {
        // The handle is checked because the layer may have dropped the rectangle before the
        // sequence ends.
        if (auto* n = g.get()) n->dispose();
    });
    seq->setTarget(kestle::Handle<kestle::Object>(graph.get()));
}

wexa::Component* uiTop() { return Director::getLayer(PANEL_LAYER::UI_TOP); }

// An icon from the class pool, loaded with `url`, at full size and opacity on UI_TOP.
std::shared_ptr<IconAnim> flyingIcon(const std::string& url) {
    auto* layer = uiTop();
    if (!layer) return nullptr;
    auto icon = IconAnim::take();
    icon->setUrl(url);
    // A pooled icon keeps what its last flight left on it. bezierTo, for one, ends at its target
    // scale, so scale and alpha are set afresh.
    icon->setScale(1, 1);
    icon->setAlpha(1);
    layer->addChild(icon);
    return icon;
}

} // namespace

void mgrAlert::playBlackFlash(float time, Action startDelayCallback) {
    // With time 2 the callback runs at 0.3 s, the fade out starts at 2.3 s and the rectangle goes
    // at 2.6 s.
    flash(kBlack, {0.3f, time, 0.3f}, std::move(startDelayCallback));
}

void mgrAlert::playPhotoFlash() { flash(kWhite, {0.08f, 0, 0.5f}, nullptr); }

void mgrAlert::alertUiEffect(const std::string& url, glm::vec2 pos, float time) { alertUiEffect(url, glm::vec3(pos, 0.0f), time); }

void mgrAlert::alertUiEffect(const std::string& url, glm::vec3 pos, float) {
    // pos is captured by copy, so the callback does not depend on this call still being on the
    // stack.
    GEffect::create(url, [pos](GEffect& e) {
        auto* layer = uiTop();
        auto* obj = e.gameObject();
        // The timer that ends the effect is only set further down, so this early way out has to
        // dispose it itself.
        if (!layer || !obj) {
            e.dispose();
            return;
        }
        // A negative index means there is no such layer; the object then keeps the layer it has.
        if (const int ui = kestle::LayerMask::nameToLayer("UI"); ui >= 0) obj->setLayerRecursively(ui);
        // The holder places the effect at the layer's point; the effect goes with it.
        auto holder = std::make_shared<wexa::Graph>();
        holder->setXY(pos.x, pos.y);
        holder->setNativeObject(kestle::Handle<kestle::Object>(obj));
        layer->addChild(holder);
        e.setOrderInLayer(kUiEffectOrder);
        e.play(0);
        // The effect's life: it and its holder go after 1 s.
        auto self = e.shared_from_this();
        kestle::Handle<wexa::Node> h(holder.get());
        // The effect is held by a shared pointer and so lives until the timer fires. The holder is
        // held by handle only and may be gone by then.
        Timer::callLater(1.0f, [self, h] {
            self->dispose();
            if (auto* n = h.get()) n->dispose();
        });
    });
}

void mgrAlert::alertCoinToCurrency(float time, wexa::Node* obj, int count) {
    if (!obj) return;
    // The start point is the node's own origin in global coordinates.
    alertCoinToCurrency(time, obj->localToGlobal({0.0f, 0.0f}), count);
}

void mgrAlert::alertCoinToCurrency(float time, glm::vec2 from, int count) {
    auto coin = db::item_db("2");
    if (!coin || coin->icon.empty()) return;
    // Each coin is a separate icon flying to currencyWorldPos as it stands at this call. A count
    // of 0 or less sends none.
    for (int i = 0; i < count; ++i)
        burstOutAndJumpTo(coin->icon, time, glm::vec3(from, 0.0f), glm::vec3(currencyWorldPos, 0.0f), 0.5f, nullptr);
}

void mgrAlert::burstOutAndJumpTo(const std::string& url, float time, glm::vec3 from, glm::vec3 to, float scale,
                                 Action callback) {
    auto icon = flyingIcon(url);
    if (!icon) return;
    // The callback holds the icon weakly, so it does not keep the icon alive by itself. The icon
    // is given back before the caller's callback runs, so that callback may already take it again.
    std::weak_ptr<IconAnim> weak = icon;
    icon->burstOutAndJumpTo(time, {from.x, from.y}, {to.x, to.y}, scale, [weak, callback] {
        IconAnim::giveBack(weak.lock());
        if (callback) callback();
    });
}

void mgrAlert::bezierTo(const std::string& url, float time, glm::vec3 from, glm::vec3 to, float scale, Action callback) {
    auto icon = flyingIcon(url);
    if (!icon) return;
    // The scaling runs beside the flight for the same time, so the icon reaches its target size as
    // it arrives.
    wexa::Tween::scale(*icon, {scale, scale}, time);
    std::weak_ptr<IconAnim> weak = icon;
    icon->bezierTo(time, from, to, 0, [weak, callback] {
        IconAnim::giveBack(weak.lock());
        if (callback) callback();
    });
}

void mgrAlert::alertDownText(int textIdx) {
    auto* layer = uiTop();
    if (!layer) return;
    // A banner from an earlier call is used again, with its position kept. Its punch may be
    // stopped halfway, hence the scale reset, and its old timer is stopped so that it cannot
    // remove the new text early.
    if (downTextIcon && !downTextIcon->isDisposed()) {
        wexa::Tween::kill(*downTextIcon, false);
        downTextIcon->setScale(1, 1);
        downTextIconTimer.stop();
    } else {
        downTextIcon = IconAnim::take();
        const glm::vec2 at = layer->globalToLocal(ToolsUI::getOffsetCenter(0, -200));
        downTextIcon->setXY(at.x, at.y);
        downTextIcon->setScale(1, 1);
        downTextIcon->setAlpha(1);
    }
    IconAnim& icon = *downTextIcon;
    icon.setUrl(DOWN_TEXT_URL + std::to_string(textIdx));
    layer->addChild(downTextIcon); // on top of the layer's children, again
    kestle::Handle<wexa::Node> h(&icon);
    // The punch swings around the current scale: from 1 by 1 it first heads towards 1.5 wide and
    // 0.6 high, then settles back within 1 s. Both lambdas go through the handle, as the icon can
    // go before the tween does.
    auto punch = tween::punch(
        [h] {
            auto* n = h.get();
            return n ? glm::vec3(n->scaleX(), n->scaleY(), 0.0f) : glm::vec3(1.0f);
        },
        [h](const glm::vec3& s) {
            if (auto* n = h.get()) n->setScale(s.x, s.y);
        },
        {0.5f, -0.4f, 0.0f}, 1.0f, 5, 1.0f);
    punch->setTarget(kestle::Handle<kestle::Object>(&icon));
    downTextIconTimer = Timer::callLater(kDownTextSeconds, [] {
        downTextIconTimer = Timer();
        // The icon only leaves the layer. downTextIcon still holds it, so the next call finds it
        // undisposed and adds it again.
        if (downTextIcon) downTextIcon->removeFromParent();
    });
}

void mgrAlert::resetEffects() {
    // The timer is stopped before the icon is dropped and the pool is reset, so no late call
    // touches the banner afterwards.
    downTextIconTimer.stop();
    downTextIconTimer = Timer();
    downTextIcon.reset();
    IconAnim::reset();
    currencyWorldPos = {0.0f, 0.0f};
}

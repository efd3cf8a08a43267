// playerHoleRealScript: the look's message handlers, the joystick and auto-move
// reactions, and the effects that ads and events switch on (each loaded the first time
// it is needed, then reused).
#include "gameplay/hole/playerHoleRealScript.h"

#include "gameplay/ObjectHelpers.h"
#include "gameplay/hole/ProgressUnlockScript.h"
#include "gameplay/props/CleanerEatHolderScript.h"

#include "progress/ItemChangeEvent.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/res/ResKestle.h"
#include "framework/res/mgrDownload.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/tween/TransformTweens.h"

#include <any>

namespace {

using gameplay::show;

// Looks at the first child only; an effect with no child, or whose first child has no particle
// system, gives null and plays nothing.
kestle::ParticleSystem* firstChildParticles(kestle::GameObject& effect) {
    return effect.childCount() > 0 ? effect.child(0)->getComponent<kestle::ParticleSystem>() : nullptr;
}

void playFirstChild(kestle::GameObject& effect) {
    if (auto* ps = firstChildParticles(effect)) ps->play();
}

// Plays `state` on the first animator among the descendants of `obj`, when it has that
// state on layer 0.
void playState(kestle::GameObject* obj, const char* state) {
    if (!obj || !obj->activeSelf()) return;
    auto* anim = obj->getComponentInChildren<kestle::Animator>(true);
    if (anim && anim->hasState(0, state)) anim->play(state, 0);
}

} // namespace

// Called from onBegin. Some objects answer to more than one mode: smallManRigidCheckObject is
// switched on by both the small-man and the UFO start messages, and either mode's clean message
// switches it off.
void playerHoleRealScript::registerLookMessages() {
    using D = QKEventDispatcher;
    D::RegisterEvent("MSG_SHOW_CONTINUE_UI", this, [this](const std::any&) { onMsgShowContinueUi(); });
    D::RegisterEvent("MSG_SHOW_HOLE_UPGRADE_EFFECT", this, [this](const std::any&) { onMsgShowHoleUpgradeEffect(); });
    D::RegisterEvent("PLAYER_ITEM_MONEY_CHANGED", this, [this](const std::any& d) {
        // The pointer form of any_cast gives null instead of throwing, so a message with no
        // payload or another type counts as false.
        auto* added = std::any_cast<bool>(&d);
        onMsgPlayerItemMoneyChanged(added && *added);
    });
    D::RegisterEvent("MSG_USING_SKIN_CHANGED", this, [this](const std::any&) { onMsgUsingSkinChanged(); });
    D::RegisterEvent("MSG_JOY_STICKER_BEGIN", this, [this](const std::any&) { onMsgJoyStickerBegin(); });
    D::RegisterEvent("MSG_JOY_STICKER_END", this, [this](const std::any&) { onMsgJoyStickerEnd(); });
    D::RegisterEvent("MSG_START_MOVE_TO_NEXT", this, [this](const std::any&) { onMsgStartMoveToNext(); });
    D::RegisterEvent("MSG_COMPLETE_MOVE_TO_NEXT", this, [this](const std::any&) { onMsgCompleteMoveToNext(); });
    D::RegisterEvent("MSG_PLAYER_SHAKE_BUMP_PARTICLE", this, [this](const std::any&) { onMsgPlayerShakeBumpParticle(); });
    D::RegisterEvent("MSG_SMALL_MAN_HOLE_XI_FU", this, [this](const std::any&) { show(smallManXiFuRigidCheckObject, true); });
    D::RegisterEvent("ITEM_CHANGE", this, [this](const std::any& d) {
        // The payload must hold exactly a shared_ptr to ItemChangeEvent, since any_cast does not
        // convert; another type or an empty pointer is ignored.
        auto* e = std::any_cast<std::shared_ptr<ItemChangeEvent>>(&d);
        if (e && *e) onMsgItemChange(**e);
    });
    D::RegisterEvent("MSG_SMALL_MAN_MODE_START", this, [this](const std::any&) { show(smallManRigidCheckObject, true); });
    D::RegisterEvent("MSG_SMALL_MAN_CLEAN_ATTR", this, [this](const std::any&) { show(smallManRigidCheckObject, false); });
    D::RegisterEvent("MSG_UFO_MODE_START", this, [this](const std::any&) {
        show(UFOOwnSkinObject, true);
        show(smallManRigidCheckObject, true);
    });
    D::RegisterEvent("MSG_UFO_CLEAN_ATTR", this, [this](const std::any&) { show(smallManRigidCheckObject, false); });
    D::RegisterEvent("MSG_UFO_BOMB", this, [this](const std::any&) { onMsgUFOBomb(); });
    D::RegisterEvent("MSG_UFO_GAME_REVIVE", this, [this](const std::any&) { onMsgUFOGameRevive(); });
    // Copied into the three handlers below. It resolves the ring's handle at each message, so a
    // ring that has gone is passed over.
    auto ring = [this](bool on) {
        if (auto* r = scriptProgressUnlock.get()) r->gameObject().setActive(on);
    };
    D::RegisterEvent("MSG_FISH_BOSS_MAKEPROGRESSACTIVE", this, [ring](const std::any&) { ring(true); });
    D::RegisterEvent("MSG_FISH_BOSS_MAKETIMEFALSE", this, [ring](const std::any&) { ring(false); });
    D::RegisterEvent("MSG_FISH_BOSS_MAKETIMETRUE", this, [ring](const std::any&) { ring(true); });
    D::RegisterEvent("MSG_SHOW_SHA_CHEN_BAO_EFF", this, [this](const std::any&) { onMsgShowShaChenBaoEff(); });
    D::RegisterEvent("MSG_SHOW_XUAN_FENG_EFF", this, [this](const std::any&) { onMsgShowXuanFengEff(); });
    D::RegisterEvent("MSG_MAIN_GAME_SHOW_COUNT_DOWN_TIME", this, [this](const std::any&) { show(countDownTimeObj, true); });
    D::RegisterEvent("MSG_MAIN_GAME_HIDE_COUNT_DOWN_TIME", this, [this](const std::any&) { show(countDownTimeObj, false); });
}

// --- reactions ----------------------------------------------------------------------------

void playerHoleRealScript::onMsgShowContinueUi() {
    refreshStageMachine();
    refreshUsingSkin();
    // Hiding also withdraws the request, so a wind effect still loading at this point does not
    // appear afterwards.
    hideXuanFengEff();
    hideShaChenBaoEff();
}

// Pulses the body in view from its present scale to 1.2 and back to 1, in 0.3 s altogether. An
// active cleaner body is preferred, then an active tornado body, then the plain hole. A full hole
// gets no pulse.
void playerHoleRealScript::onMsgShowHoleUpgradeEffect() {
    if (bFullCapacity) return;
    // An earlier pulse is ended first, or two sequences would set the same scale at once. The new
    // one ends at 1 whatever scale the old one stopped at.
    for (auto* h : {&holeObject, &cleanerObject, &tornadoObject})
        if (auto* o = h->get()) tween::kill(o->transform());
    kestle::GameObject* body = nullptr;
    for (auto* h : {&cleanerObject, &tornadoObject})
        if (auto* o = h->get(); o && o->activeSelf()) {
            body = o;
            break;
        }
    if (!body) body = holeObject.get();
    if (!body) return;
    auto& t = body->transform();
    auto seq = tween::sequence();
    seq->append(tween::scale(t, 1.2f, 0.15f)->setEase(tween::Ease::Linear))
        ->append(tween::scale(t, 1.0f, 0.15f)->setEase(tween::Ease::Linear));
    // Ties the sequence to the transform, the same thing that is handed to tween::kill above and
    // in onRemoved.
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
}

void playerHoleRealScript::onMsgUsingSkinChanged() {
    // Goes through later, so the refresh is dropped if the hole is removed within the 0.1 s.
    later(0.1f, [](playerHoleRealScript& h) { h.refreshUsingSkin(); });
}

// Reacts to two items. A change of 705 refreshes the skin and, with some in stock, hides the
// small-man check. A change of 830 shows the fx_wind_10 effect when the count is zero or less and
// hides it otherwise; onPhysicsStep turns attraction on from the same item running out.
void playerHoleRealScript::onMsgItemChange(const ItemChangeEvent& e) {
    if (e.itemId == "705") {
        refreshUsingSkin();
        if (mItem::Inst && mItem::Inst->getItemAmount("705") > 0) show(smallManXiFuRigidCheckObject, false);
    } else if (e.itemId == "830") {
        if (e.count <= 0) showToggledEffect(&playerHoleRealScript::mainGameCiXiEffObj, &playerHoleRealScript::bLoadingCiXi_,
                                            &playerHoleRealScript::bWantCiXi_, "fx_wind_10");
        else hideToggledEffect(&playerHoleRealScript::mainGameCiXiEffObj, &playerHoleRealScript::bWantCiXi_);
    }
}

void playerHoleRealScript::playJoystickState(const char* state, bool eatParticle) {
    // Both the worn model and the cleaner's own body are asked; playState passes over one that is
    // missing, inactive or without that state.
    playState(currUsingSkinObject.get(), state);
    playState(cleanerOwnSkinObject.get(), state);
    if (auto* holder = gameObject().getComponentInChildren<CleanerEatHolderScript>(true)) {
        if (eatParticle) holder->showEatParticle();
        else holder->hideEatParticle();
    }
}

void playerHoleRealScript::onMsgJoyStickerBegin(bool fromMove) {
    // Stick input is ignored while the hole moves by itself. fromMove lets onMsgStartMoveToNext
    // through, which has already raised bAutoMoving when it calls here.
    if (bAutoMoving && !fromMove) return;
    playJoystickState("atk", true);
}

void playerHoleRealScript::onMsgJoyStickerEnd(bool fromMove) {
    // Letting go of the stick during an automatic move does not end the "atk" state;
    // onMsgCompleteMoveToNext does that.
    if (bAutoMoving && !fromMove) return;
    playJoystickState("idle", false);
}

namespace {
// Resets the heading only: the x and z angles are read back and kept, so a tilted model stays
// tilted.
void zeroYAngle(kestle::GameObject* o) {
    if (!o) return;
    glm::vec3 e = o->transform().eulerAngles();
    e.y = 0;
    o->transform().setEulerAngles(e);
}
} // namespace

void playerHoleRealScript::onMsgStartMoveToNext() {
    // Raised before anything else: while it is set, onFrame skips updateJoystickFacing, so a held
    // stick cannot turn the bodies away from the heading set here.
    bAutoMoving = true;
    zeroYAngle(currUsingSkinObject.get());
    zeroYAngle(hitCheckCleanerRigidCheckObject.get());
    // The cleaner body is turned only when its own skin is in view.
    if (auto* own = cleanerOwnSkinObject.get(); own && own->activeSelf()) zeroYAngle(cleanerObject.get());
    show(upgradeIndicatorObject, false);
    show(moneyIndicatorObject, false);
    onMsgJoyStickerBegin(true);
}

void playerHoleRealScript::onMsgCompleteMoveToNext() {
    zeroYAngle(currUsingSkinObject.get());
    zeroYAngle(hitCheckCleanerRigidCheckObject.get());
    if (auto* own = cleanerOwnSkinObject.get(); own && own->activeSelf()) zeroYAngle(cleanerObject.get());
    // Lowered after the headings are reset; from here onFrame aims arrows and follows the stick
    // again.
    bAutoMoving = false;
    // The next arrow needs a new permission, for example through changeNextIndicateState, before
    // updateArrows can show it again.
    bCanShowNextIndicator = false;
    onMsgJoyStickerEnd(true);
}

// --- effects ------------------------------------------------------------------------------

void playerHoleRealScript::withEffect(kestle::Handle<kestle::GameObject> playerHoleRealScript::*slot,
                                      bool playerHoleRealScript::*loading, const std::string& address,
                                      kestle::GameObject* holder, EffectUse use) {
    // A copy that exists is used at once, before this method returns. If the copy has been
    // destroyed its handle resolves to null, and the effect is loaded afresh.
    if (auto* eff = (this->*slot).get()) {
        use(*this, *eff);
        return;
    }
    // One load at a time for each effect. A call made meanwhile is dropped together with its
    // `use`; when the load ends, only the first caller's `use` runs. That is why the toggled
    // effects keep their wish in a separate flag.
    if (this->*loading) return;
    // Set before the load is asked for, so that the callback's reset comes last even if the
    // callback were to run at once.
    this->*loading = true;
    kestle::Handle<playerHoleRealScript> self(this);
    // A null holder means the effect hangs on the hole itself. The parent is kept as a handle
    // because it may be gone when the load ends.
    kestle::Handle<kestle::GameObject> parent(holder ? holder : &gameObject());
    mgrDownload::loadRes<res::TemplateAsset>(address, "", [self, parent, slot, loading, address, use](std::shared_ptr<res::TemplateAsset> t) {
        auto* h = self.get();
        // With the hole gone there is no flag to lower and no slot to fill, so nothing is created.
        if (!h) return;
        h->*loading = false; // a failed load may be asked again
        auto* at = parent.get();
        kestle::GameObject* eff = t && t->get() && at ? t->instantiate(at) : nullptr;
        if (!eff) {
            kestle::Log::warning("playerHoleRealScript: effect " + address + " did not load, not shown");
            return;
        }
        eff->setActive(false); // each use shows it as it needs
        // Filled before `use` runs, so a hide or a second request made from then on finds this
        // copy instead of loading another.
        h->*slot = kestle::Handle<kestle::GameObject>(eff);
        use(*h, *eff);
    });
}

void playerHoleRealScript::showToggledEffect(kestle::Handle<kestle::GameObject> playerHoleRealScript::*slot,
                                             bool playerHoleRealScript::*loading, bool playerHoleRealScript::*wanted,
                                             const char* name) {
    // Must be set before withEffect, which may run the lambda at once. Show, hide and show again
    // during one load leaves the flag true, so the effect appears when that load ends.
    this->*wanted = true;
    // Applied when the copy exists: a hide that came while it loaded wins.
    withEffect(slot, loading, effectAddress(name), nullptr, [wanted](playerHoleRealScript& h, kestle::GameObject& eff) {
        if (!(h.*wanted)) return;
        eff.setActive(true);
        playFirstChild(eff);
    });
}

void playerHoleRealScript::hideToggledEffect(kestle::Handle<kestle::GameObject> playerHoleRealScript::*slot,
                                             bool playerHoleRealScript::*wanted) {
    // The flag covers a copy still loading, and the show call below covers one that already
    // exists.
    this->*wanted = false;
    show(this->*slot, false);
}

void playerHoleRealScript::onMsgShowXuanFengEff() {
    showToggledEffect(&playerHoleRealScript::mainGameXuanFengEffObj, &playerHoleRealScript::bLoadingXuanFeng_,
                      &playerHoleRealScript::bWantXuanFeng_, "fx_wind_08");
}

void playerHoleRealScript::onMsgShowShaChenBaoEff() {
    showToggledEffect(&playerHoleRealScript::mainGameShaChenBaoEffObj, &playerHoleRealScript::bLoadingShaChenBao_,
                      &playerHoleRealScript::bWantShaChenBao_, "fx_wind_09");
}

void playerHoleRealScript::hideXuanFengEff() {
    hideToggledEffect(&playerHoleRealScript::mainGameXuanFengEffObj, &playerHoleRealScript::bWantXuanFeng_);
}

void playerHoleRealScript::hideShaChenBaoEff() {
    hideToggledEffect(&playerHoleRealScript::mainGameShaChenBaoEffObj, &playerHoleRealScript::bWantShaChenBao_);
}

void playerHoleRealScript::playUpgradeScaleEff() {
    withEffect(&playerHoleRealScript::mainGameUpgradeScaleEffObj, &playerHoleRealScript::bLoadingUpgradeScale_,
               effectAddress("235_line_01"), nullptr, [](playerHoleRealScript&, kestle::GameObject& eff) {
                   // Activated before playing, because withEffect leaves a fresh copy inactive.
                   eff.setActive(true);
                   playFirstChild(eff);
               });
}

void playerHoleRealScript::onMsgPlayerShakeBumpParticle() {
    withEffect(&playerHoleRealScript::shakeBompParticleObject, &playerHoleRealScript::bLoadingPlayerShakeBumpParticle,
               effectAddress("fx_wind_b"), nullptr, [](playerHoleRealScript& h, kestle::GameObject& eff) {
                   eff.transform().setLocalPosition({0, 3, 0});
                   // A bump during a running one is ignored. Restarting would leave the earlier
                   // hide timer in place, and it would cut the new burst short.
                   if (eff.activeSelf()) return;
                   eff.setActive(true);
                   if (auto* ps = firstChildParticles(eff)) {
                       ps->restart();
                       ps->play();
                   }
                   // Hiding the object is also what lets the next bump play, since the test above
                   // looks at its active state.
                   h.later(1.1f, [](playerHoleRealScript& hole) { show(hole.shakeBompParticleObject, false); });
               });
}

// Swaps the saucer for an explosion, then reports MSG_UFO_NON_ENERGY after 1.2 s. That wait runs
// from the message and not from the end of the load, so the report is sent even if the effect
// never loads, and a slow first load is seen for a shorter time.
void playerHoleRealScript::onMsgUFOBomb() {
    mgrSound::playSoundById("10205");
    // The holder is shown ahead of the effect, which becomes its child and would stay out of sight
    // under a hidden parent. With no holder, withEffect falls back to the hole.
    show(ufoBombEffHolder, true);
    show(UFOOwnSkinObject, false);
    withEffect(&playerHoleRealScript::ufoBombEffObj, &playerHoleRealScript::bLoadingUfoBomb_, effectAddress("fx_ex_01"),
               ufoBombEffHolder.get(), [](playerHoleRealScript&, kestle::GameObject& eff) {
                   eff.setActive(true);
                   playFirstChild(eff);
               });
    later(1.2f, [](playerHoleRealScript& h) {
        QKEventDispatcher::DispatchEvent("MSG_UFO_NON_ENERGY");
        show(h.ufoBombEffHolder, false);
    });
}

// Undoes what onMsgUFOBomb did to the view: the explosion's holder goes and the saucer returns.
void playerHoleRealScript::onMsgUFOGameRevive() {
    show(ufoBombEffHolder, false);
    show(UFOOwnSkinObject, true);
}

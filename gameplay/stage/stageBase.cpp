/*
 * Runs a stage: it moves the hole by the joystick, lets the camera follow, sizes the hole by its
 * level and reacts to game messages. onCreated() finds the hole and the camera rig before it
 * applies the first scale, which works on both. Each frame onFrame() either starts the move to the
 * next stage or moves the hole, and onAfterFrame() brings the rig along. Message handlers change
 * the flags and pause reasons that hold this back. The level is kept in mgrGame, and both scaling
 * paths look up its row in the scale table.
 */
#include "gameplay/stage/stageBase.h"

#include "gameplay/eat/EatRules.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/joystick/JoyStick.h"
#include "gameplay/props/EatableNextScript.h"
#include "gameplay/props/GrinderScript.h"
#include "gameplay/stage/ModeIds.h"
#include "gameplay/stage/PhysicsLayers.h"

#include "progress/ItemChangeEvent.h"
#include "progress/mItem.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/timer/Timer.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/MathUtil.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/Physics.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

#include <any>

KESTLE_COMPONENT(stageBase) {
    c.field("riverObject", &stageBase::riverObject);
    c.field("moneyAddTextObject", &stageBase::moneyAddTextObject);
    c.field("moneyObject", &stageBase::moneyObject);
    c.field("colorEffectObject", &stageBase::colorEffectObject);
    c.field("trialEffectObject", &stageBase::trialEffectObject);
    c.field("bEnableCameraYFollow", &stageBase::bEnableCameraYFollow);
    c.field("canMove", &stageBase::canMove);
}
// The numbered stages register no fields of their own, only those of the base.
KESTLE_COMPONENT(stage01) { c.base<stageBase>(); }
KESTLE_COMPONENT(stage02) { c.base<stageBase>(); }

namespace {
// Used in donut mode, and elsewhere when a scale row gives 0 as its gravity.
constexpr float kDefaultGravity = -88.0f;
constexpr int kCoinShootMode = 31;
const glm::vec3 kCameraEuler{40, 0, 0};

bool isMainGameMode(int m) { return m == 26 || m == 28; }

// Senders may pass a std::string or a C string, and any_cast matches only the exact type, so both
// are tried. A null pointer or another type comes out as empty text.
std::string textPayload(const std::any& d) {
    if (auto* s = std::any_cast<std::string>(&d)) return *s;
    if (auto* c = std::any_cast<const char*>(&d)) return *c ? *c : "";
    return {};
}

void setWorldY(kestle::Transform& t, float y) {
    glm::vec3 p = t.position();
    p.y = y;
    t.setPosition(p);
}

// The hole-scale buff adds 0.2 to the hole's scale while item "702" is 0.
float scaleBonus() {
    return mItem::Inst && mItem::Inst->getItemAmount(eat::kHoleScaleBuffItem, false) == 0 ? 0.2f : 0.0f;
}
} // namespace

// A missing link anywhere on the way gives null, so callers test the result.
playerHoleRealScript* stageBase::holeReal() const {
    auto* root = mainRoleScript.get();
    auto* hole = root ? root->holeSceneObject.get() : nullptr;
    return hole ? hole->getComponent<playerHoleRealScript>() : nullptr;
}

// The rig carries the follow movement, while the camera below it carries the local offset and
// tilt, so the two can change independently.
kestle::GameObject* stageBase::mainCamera() const {
    auto* rig = mainCameraObject.get();
    if (!rig) return nullptr;
    auto* cam = rig->getComponentInChildren<kestle::Camera>(true);
    return cam ? &cam->gameObject() : nullptr;
}

void stageBase::onCreated() {
    gameplay::setupPhysicsLayers();
    if (auto* hole = gameObject().getComponentInChildren<playerHoleScript>(false)) {
        mainRoleScript = kestle::Handle<playerHoleScript>(hole);
        mainRole = kestle::Handle<kestle::GameObject>(&hole->gameObject());
        mainRoleCharacterController =
            kestle::Handle<kestle::CharacterController>(hole->getComponent<kestle::CharacterController>());
    } else {
        kestle::Log::error("stageBase: no active playerHoleScript under " + name());
    }
    // Kept as the river's size at hole scale 1. Later scalings multiply this value and not the
    // current scale, so repeated calls do not add up.
    if (auto* river = riverObject.get()) originRiverObjectScale = river->transform().localScale().x;
    if (auto* role = mainRole.get()) setWorldY(role->transform(), 0);
    if (auto* rig = kestle::GameObject::find("MainCamera")) {
        mainCameraObject = kestle::Handle<kestle::GameObject>(rig);
        // Starting on the hole spares the rig a glide from wherever the scene placed it.
        if (auto* role = mainRole.get()) rig->transform().setPosition(role->transform().position());
    }
    registerMessages();
    adaptHoleScale(false, false, false);
}

void stageBase::registerMessages() {
    using D = QKEventDispatcher;
    D::RegisterEvent("GAME_STAGE_REFRESH", this, [this](const std::any&) { onStageRefresh(); });
    // The payload is a pointer to the letter; with another payload type the handler still runs,
    // but with null.
    D::RegisterEvent(EatableNextScript::MSG_NEXT_EATED_SUCCESSED, this, [this](const std::any& d) {
        auto* letter = std::any_cast<EatableNextScript*>(&d);
        onNextEated(letter ? *letter : nullptr);
    });
    // canMove gates only the joystick move in onFrame(); the stage end test and the camera carry
    // on without it.
    D::RegisterEvent("MSG_FISH_BOSS_CAN_MOVE", this, [this](const std::any&) { canMove = true; });
    D::RegisterEvent("MSG_FISH_BOSS_CAN_NOT_MOVE", this, [this](const std::any&) { canMove = false; });
    D::RegisterEvent("MSG_ENTER_UPGRADE_MACHINE", this, [this](const std::any&) {
        auto* hole = holeReal();
        if (!hole) return;
        hole->bUpgradeMachineHited = true;
        if (mgrGame::usingModeId == 30) {
            hole->onlyCleanEatedObjecgtList();
            hole->changeHoleCapacityFullStatus(false);
        }
    });
    D::RegisterEvent("MSG_EXIT_UPGRADE_MACHINE", this, [this](const std::any&) {
        if (auto* hole = holeReal()) hole->bUpgradeMachineHited = false;
    });
    D::RegisterEvent("MSG_PAUSE_STAGE", this, [this](const std::any& d) {
        const std::string reason = textPayload(d);
        // The reason is its own key, so pausing twice for one reason is undone by a single resume,
        // while a different reason stays until its own resume arrives.
        pauseResoneDict[reason] = reason;
    });
    D::RegisterEvent("MSG_RESUME_STAGE", this, [this](const std::any& d) { pauseResoneDict.erase(textPayload(d)); });
    D::RegisterEvent("FORCE_CAMERA_MOVE_TO_TARGET", this, [](const std::any&) {});
    D::RegisterEvent("MSG_HOLE_SCALE_LEVEL_UPGRADE_SUC", this,
                     [this](const std::any&) { adaptHoleScale(true, false, isMainGameMode(mgrGame::usingModeId)); });
    D::RegisterEvent("MSG_TOUCH_CONTINUE_BTN", this, [this](const std::any&) { onTouchContinue(); });
    D::RegisterEvent("MSG_AD_DOUBLE_HOLE_SCALE", this, [this](const std::any&) {
        if (auto* hole = holeReal(); hole && hole->bMoneyMachineHited) return;
        if (mgrGame::usingModeId == gameplay::kDonutMode) tryAdaptDonutHoleScale(true);
        else adaptHoleScale(true, false, false);
    });
    D::RegisterEvent("REFRESH_EATED_OBJECT_PROGRESS", this, [this](const std::any& d) {
        // The progress may come as a float or a double; other payloads are ignored.
        if (auto* f = std::any_cast<float>(&d)) onEatedProgress(*f);
        else if (auto* v = std::any_cast<double>(&d)) onEatedProgress(static_cast<float>(*v));
    });
    D::RegisterEvent("MSG_GAME_MODE_CHANGED", this, [this](const std::any&) { onGameModeChanged(); });
    D::RegisterEvent("MSG_BACK_TO_START_PAGE", this, [this](const std::any&) { onBackToStartPage(); });
    D::RegisterEvent("MSG_SHAKE_CAMERA", this, [this](const std::any&) { shakeCamera(); });
    D::RegisterEvent("ITEM_CHANGE", this, [this](const std::any& d) {
        // The event travels in a shared_ptr that may be empty, so both the payload type and the
        // pointer are tested.
        auto* e = std::any_cast<std::shared_ptr<ItemChangeEvent>>(&d);
        if (!e || !*e) return;
        if ((*e)->itemId == "702" && (*e)->changeCount == 1) {
            // Forced, because the bonus from scaleBonus() can change while the level stays the
            // same, and an unforced call would then skip the rescale.
            if (mgrGame::usingModeId == gameplay::kDonutMode) tryAdaptDonutHoleScale(true);
            else adaptHoleScale(false, false, false);
        } else if ((*e)->itemId == "707") {
            adaptHoleScale(true, false, false);
        }
    });
    D::RegisterEvent("MSG_LOAD_NEXT_DUI_ZHAN_STAGE_VIEW", this, [this](const std::any&) { loadNextStageView(); });
    D::RegisterEvent("DONUT_CAMERA_POSITION_CHANGED", this, [this](const std::any& d) {
        auto* p = std::any_cast<glm::vec3>(&d);
        if (auto* cam = mainCamera(); cam && p) tween::localMove(cam->transform(), *p, 0.3f);
    });
    D::RegisterEvent("DONUT_EATED_OBJECT_TOTAL_POINT_CHANGED", this, [this](const std::any&) {
        if (mgrGame::usingModeId == gameplay::kDonutMode) tryAdaptDonutHoleScale(false);
    });
    D::RegisterEvent("MSG_START_MOVE_TO_NEXT", this, [this](const std::any&) { bHoleAutoMoving = true; });
    D::RegisterEvent("MSG_COMPLETE_MOVE_TO_NEXT", this, [this](const std::any&) { bHoleAutoMoving = false; });
    D::RegisterEvent("MSG_CHANGE_HOLE_SCALE_VIEW", this, [this](const std::any&) { adaptHoleScale(true, true, false); });
    registerModeEnds();
}

// A count of 0 never ends the stage and 3 or more end it at once; 1 or 2 end it once
// kStageEndSeconds have passed since the recorded start.
bool stageBase::isStageEndDue() const {
    if (nextEatedCount < 1) return false;
    if (nextEatedCount > 2) return true;
    int64_t elapsed = Tools::nowSecond() - startNextObjectEatedTime;
    const auto real = static_cast<int64_t>(kestle::Time::realtimeSinceStartup() - startNextObjectEatedRealTime);
    // The wall clock can be changed while the game runs. When it differs from the running clock by
    // more than the tolerance, either way, the running clock decides: with a tolerance below an
    // hour, a clock set forward one hour may give 3604 against 4, and 4 is used.
    if (elapsed - real > kClockJumpTolerance || real - elapsed > kClockJumpTolerance) elapsed = real;
    return elapsed >= kStageEndSeconds;
}

// Holds back both the stage end test and the hole's movement, so a due stage end waits until the
// last of these conditions clears.
bool stageBase::inPlay() const {
    return !isPaused() && !bMovingToNext && !bLoadingCurrStageView && currStageViewObject && !bWaitStartGame &&
           !bQteExecuting && !bFishBossFighting;
}

void stageBase::onFrame() {
    if (mgrGame::usingModeId == kCoinShootMode) return; // the shooter mode moves nothing
    auto* role = mainRole.get();
    if (!role) return;
    auto& rt = role->transform();
    const float y = rt.position().y;
    // Done before the inPlay() test, so the height is corrected during pauses as well. Small lifts
    // are left alone: 0.05 stays, while 0.2 and -0.01 go back to 0.
    if (y < 0 || double(y) > 0.1) setWorldY(rt, 0);
    if (!inPlay()) return;
    if (isStageEndDue()) {
        startMoveToNext();
        return;
    }
    if (bForceCameraMoveToTarget) return;
    // Once the zero move has been made, an idle stick skips the rest until it is used again.
    if (!JoyStick::activeDir && bHandledNotJoySticker) return;
    if (JoyStick::activeDir) {
        bHandledNotJoySticker = false;
        direction = JoyStick::worldDirection;
    } else {
        bHandledNotJoySticker = true;
        direction = glm::vec3(0.0f); // one last zero move
    }
    float speed = mgrGame::getHoleSpeed();
    if (speed < 0) speed = 0; // a negative row speed would drive the hole backwards
    const float dt = kestle::Time::deltaTime();
    // The y of direction is the world's z. At speed 10 and a frame of 0.02 seconds, direction (0,
    // 1) moves the hole 0.2 along z.
    if (canMove)
        if (auto* cc = mainRoleCharacterController.get())
            cc->move({direction.x * speed * dt, 0, direction.y * speed * dt});
}

// During a forced camera move the tween owns the rig, and following the hole would pull against
// it. Otherwise the rig trails the hole, with cameraVelocity carrying the smoothing state from
// frame to frame.
void stageBase::onAfterFrame() {
    if (bForceCameraMoveToTarget) return;
    auto* rig = mainCameraObject.get();
    auto* role = mainRole.get();
    if (!rig || !role) return;
    auto& t = rig->transform();
    const glm::vec3 hole = role->transform().position();
    // With bEnableCameraYFollow the target takes the rig's own height, so the follow leaves that
    // height alone; without it the rig is drawn to 0.
    cameraTargetPos = {hole.x, bEnableCameraYFollow ? t.position().y : 0.0f, hole.z};
    t.setPosition(kestle::math::smoothDamp(t.position(), cameraTargetPos, cameraVelocity, kCameraSmoothTime,
                                           kestle::Time::deltaTime()));
}

// Applies the current level's row to the hole, river, camera and gravity. bShowBigEffect announces
// the change and delays the camera, bManual picks another camera offset in mode 26, and
// bMainGameUpgrade plays the hole's upgrade effect in modes 26 and 28. Donut mode branches off to
// its own scaling. During a fish boss fight, or without a row, nothing changes.
void stageBase::adaptHoleScale(bool bShowBigEffect, bool bManual, bool bMainGameUpgrade) {
    if (bFishBossFighting) return;
    const int mode = mgrGame::usingModeId;
    auto* cam = mainCamera();
    if (mode == gameplay::kDonutMode) {
        if (cam) cam->transform().setLocalEulerAngles({30, 0, 0});
        kestle::Physics::setGravity({0, kDefaultGravity, 0});
        tryAdaptDonutHoleScale(false);
        return;
    }
    const int level = mgrGame::getHoleRealScaleLevel();
    auto row = db::hole_scale_db(std::to_string(level));
    if (!row) return;
    glm::vec3 offset{row->cameraX, row->cameraY, row->cameraZ};
    if (mode == 26) {
        // The big view outranks bManual; with neither, the row's offset stands.
        if (mgrGame::getBigScaleView()) offset = {0, 39.8f, -33.4f};
        else if (bManual) offset = {0, 13.2f, -11.1f};
    }
    // The bonus is added, not multiplied: a row scale of 1.5 becomes 1.7 with the buff.
    const float s = eat::positiveOr(row->scale, 1.0f, "hole_scale_db scale") + scaleBonus();
    if (auto* role = mainRole.get()) role->transform().setLocalScale(glm::vec3(s));
    auto* hole = holeReal();
    if (hole) {
        hole->transform().setLocalScale(glm::vec3(s));
        hole->adaptHolePointLight(-1);
        if (bMainGameUpgrade && (mode == 26 || mode == 28)) hole->playUpgradeScaleEff();
    }
    if (auto* river = riverObject.get()) {
        // Read after the hole is scaled, so a water object that moves with that scale is already
        // in its new place.
        if (hole)
            if (auto* water = hole->waterHoleObject.get()) setWorldY(river->transform(), water->transform().position().y + 0.5f);
        // A river that started at 2 becomes 3 when the hole's scale is 1.5.
        river->transform().setLocalScale(glm::vec3(s * originRiverObjectScale));
    }
    if (bShowBigEffect) {
        QKEventDispatcher::DispatchEvent("MSG_SHOW_HOLE_UPGRADE_EFFECT");
        // The stage or its camera may be gone 0.3 seconds later, so the timer keeps a handle and
        // looks the camera up again instead of holding cam.
        kestle::Handle<stageBase> self(this);
        Timer::callLater(0.3f, [self, offset] {
            auto* s = self.get();
            auto* c = s ? s->mainCamera() : nullptr;
            if (!c) return;
            tween::localMove(c->transform(), offset, 0.3f);
            c->transform().setLocalEulerAngles(kCameraEuler);
        }, Timer::Owner(&gameObject()));
    } else if (cam) {
        cam->transform().setLocalPosition(offset);
        cam->transform().setLocalEulerAngles(kCameraEuler);
    }
    kestle::Physics::setGravity({0, row->physicsGravity != 0 ? row->physicsGravity : kDefaultGravity, 0});
}

namespace {
// The largest whole-number id among the scale rows whose points are at most `eaten`.
template <class Points>
int bestLevelFor(int eaten, Points points) {
    // Stays 0 when no row fits. The highest id wins, not the highest points, so the result does
    // not depend on the map's order: with rows 1, 2 and 3 asking for 0, 50 and 120 points, 60
    // eaten gives 2.
    int best = 0;
    for (const auto& [key, row] : db::hole_scale_db_map()) {
        if (!row || points(*row) > eaten) continue;
        best = std::max(best, Tools::safeParseInt(row->id, 0));
    }
    return best;
}
} // namespace

// Raises the level to what the eaten count has earned, but never lowers it: if the count earns 2
// while the level is 4, 4 is kept and its scale applied again. Without bForce, nothing happens
// when the two are equal.
void stageBase::tryAdaptDonutHoleScale(bool bForce) {
    if (mgrGame::usingModeId != gameplay::kDonutMode) return;
    auto* hole = holeReal();
    const int eaten = hole ? hole->getStageEatedCount() : 0;
    const int best = bestLevelFor(eaten, [](const auto& r) { return r.donutLevelPoint; });
    const int current = mgrGame::getHoleRealScaleLevel();
    if (best != current || bForce) {
        const int level = std::max(best, current);
        mgrGame::setHoleRealScaleLevel(level);
        // A forced call sets the hole's size at once; a call from the eaten count lets it grow
        // with a tween.
        doDonutHoleScale(level, !bForce);
    }
}

// Leaves camera and gravity alone; in donut mode adaptHoleScale() sets the tilt and gravity, and a
// message moves the camera.
void stageBase::doDonutHoleScale(int level, bool bEffect) {
    auto row = db::hole_scale_db(std::to_string(level));
    if (!row) return;
    const float s = eat::positiveOr(row->scale, 1.0f, "hole_scale_db scale") + scaleBonus();
    if (auto* role = mainRole.get()) role->transform().setLocalScale(glm::vec3(s));
    if (auto* hole = holeReal()) {
        // Only the hole object grows over 0.15 seconds; the role above has already taken its full
        // scale.
        if (bEffect) tween::scale(hole->transform(), s, 0.15f)->setEase(tween::Ease::Linear);
        else hole->transform().setLocalScale(glm::vec3(s));
        hole->adaptHolePointLight(-1);
    }
    if (auto* river = riverObject.get()) river->transform().setLocalScale(glm::vec3(s * originRiverObjectScale));
}

// Stores and announces the level without applying its scale. The level is stored before the event
// goes out, so listeners that ask mgrGame read the new one.
bool stageBase::calculateDuiZhanHoleScaleLevel() {
    auto* hole = holeReal();
    const int eaten = hole ? hole->getStageEatedCount() : 0;
    const int best = bestLevelFor(eaten, [](const auto& r) { return r.duiZhanLevelPoint; });
    const int current = mgrGame::getHoleRealScaleLevel();
    if (best == current) return false;
    mgrGame::setHoleRealScaleLevel(std::max(best, current));
    QKEventDispatcher::DispatchEvent("MSG_HOLE_SCALE_LEVEL_UPGRADE_POINT");
    return true;
}

// Shakes the child camera and not the rig, so the shake rides on top of the follow in
// onAfterFrame() instead of being smoothed away by it.
void stageBase::shakeCamera() {
    auto* rig = mainCameraObject.get();
    auto* cam = rig ? rig->findInChildren("Camera") : nullptr;
    if (!cam) return;
    auto& t = cam->transform();
    // Builds one sideways step. The setter reads the position afresh and changes x alone, so
    // movement in y and z from elsewhere is kept.
    auto x = [&t](float to, float d) {
        return tween::to<float>([&t] { return t.localPosition().x; },
                                [&t](const float& v) {
                                    glm::vec3 p = t.localPosition();
                                    p.x = v;
                                    t.setLocalPosition(p);
                                },
                                to, d)
            ->setEase(tween::Ease::Linear);
    };
    auto seq = tween::sequence();
    // The middle step covers 1.6, twice the distance of the others, in twice the time, so the
    // speed stays at 20 units a second; the shake lasts 0.16 seconds and ends at x 0.
    seq->append(x(0.8f, 0.04f))->append(x(-0.8f, 0.08f))->append(x(0.0f, 0.04f));
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
}

// The first child stays in the store as the pattern. With three children the last one is handed
// out; with only the pattern left, a copy of it is made. The caller gets the object switched off
// and without a parent, and hands it back through putbackMoneyFlyParticle().
kestle::GameObject* stageBase::getMoneyFlyParticleObject() {
    auto* store = trialEffectObject.get();
    if (!store || store->childCount() == 0) return nullptr;
    kestle::GameObject* obj = nullptr;
    if (store->childCount() > 1) obj = store->child(store->childCount() - 1);
    else obj = kestle::instantiate(*store->child(0), nullptr, true);
    if (!obj) return nullptr;
    obj->setActive(false);
    obj->setParent(nullptr, true);
    return obj;
}

// Puts the object back switched off, so a later getMoneyFlyParticleObject() can reuse it instead
// of making a copy. Without a store it just stays switched off.
void stageBase::putbackMoneyFlyParticle(kestle::GameObject* obj) {
    if (!obj || obj->isDestroyed()) return;
    obj->setActive(false);
    if (auto* store = trialEffectObject.get()) obj->setParent(store, true);
}

// The effect at child index i is on while the count stored under i as text is above 0, up to three
// at a time, lowest index first: with counts for 0, 2, 3 and 5, child 5 stays dark.
void stageBase::adaptMoneyEffect() {
    auto* effects = colorEffectObject.get();
    if (!effects) return;
    const bool uncapped = db::cop_db::b_click_setting_show_debug == 1;
    int shown = 0;
    bool any = false;
    for (int i = 0; i < effects->childCount(); ++i) {
        auto* child = effects->child(i);
        auto it = moneyEffectToRefCountDict.find(std::to_string(i));
        if (it == moneyEffectToRefCountDict.end()) {
            child->setActive(false);
            continue;
        }
        const bool on = it->second > 0 && shown < 3;
        child->setActive(on);
        if (on) {
            any = true;
            // With the debug setting on, shown stays 0 and the limit of three is never reached.
            if (!uncapped) ++shown;
        }
    }
    auto* view = currStageViewObject.get();
    if (auto* grinder = view ? view->getComponentInChildren<GrinderScript>(true) : nullptr) {
        if (any) grinder->showEatObjectEff();
        else grinder->hideEatObjectEff();
    }
}

EatableObjectScript* stageBase::tryRemoveOneEatedObject() {
    auto* hole = holeReal();
    return hole ? hole->tryRemoveOneEatedObject() : nullptr;
}

// Visits the listed targets from the back, each with a move of 1 second and a rest of 0.5, so two
// targets take about 3 seconds. It calls itself after each, and only an empty list clears the flag
// that holds back the hole and the camera follow.
void stageBase::tryDoCameraForceMove() {
    if (forceCameraMoveToTargetList.empty()) {
        bForceCameraMoveToTarget = false;
        return;
    }
    // Copied out first, because pop_back() destroys the entry.
    const glm::vec3 target = forceCameraMoveToTargetList.back().paramVe31;
    forceCameraMoveToTargetList.pop_back();
    auto* rig = mainCameraObject.get();
    if (!rig) {
        // Without a rig the remaining targets are used up at once, so the flag is still cleared.
        tryDoCameraForceMove();
        return;
    }
    // The tween and the timer can outlast this stage, so they carry handles rather than this.
    kestle::Handle<stageBase> self(this);
    kestle::Handle<kestle::GameObject> owner(&gameObject());
    tween::move(rig->transform(), target, 1.0f)->onComplete([self, owner] {
        Timer::callLater(0.5f, [self] {
            if (auto* s = self.get()) s->tryDoCameraForceMove();
        }, Timer::Owner(owner));
    });
}

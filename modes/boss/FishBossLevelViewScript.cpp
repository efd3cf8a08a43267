/*
 * Runs a boss stage from its eat clock through the fight to the result panels. The first joystick
 * message starts a one-second clock, and its end leads through doFight and a camera move to the
 * attack controls. Their messages fly carriers of armed objects at the boss; the hits lower its
 * bar until the fight is won, while a boss that gets to kLoseZ loses it for the player. The flags
 * bFighting_, bAttackCompleted and bEnded_ let each phase pass once, and tween callbacks reach the
 * view through a handle because it can be destroyed while they wait.
 */
#include "modes/boss/FishBossLevelViewScript.h"

#include "modes/boss/AttackEatObjectScript.h"
#include "modes/boss/BossPanels.h"
#include "modes/boss/BossRules.h"
#include "modes/boss/FishBossScript.h"

#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/MakeTimer.h"
#include "gameplay/hole/ProgressUnlockScriptToTime.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/stage/StagePanels.h"
#include "gameplay/stage/stageBase.h"

#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"
#include "services/channel/ChannelAlert.h"
#include "services/statistics/GameStatistics.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/res/ResKestle.h"
#include "framework/res/mgrDownload.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/physics/MeshCollider.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

namespace {

using D = QKEventDispatcher;
using Self = kestle::Handle<FishBossLevelViewScript>;

constexpr const char* kHitEffDir = "Assets/Artist/effect/perfab/";
constexpr float kFightMoveSeconds = 0.3f;
constexpr float kAttackUiDelay = 1.0f;
constexpr float kAdPauseSeconds = 5.0f;
// How long a fight waits for a boss template that is still loading.
constexpr float kBossWaitSeconds = 10.0f;

// One field list shared by the five view classes registered below, so a field added here reaches
// all five.
template <class C>
void describeView(C& c) {
    c.template base<LevelViewScript>();
    using V = FishBossLevelViewScript;
    c.field("sceneObj", &V::sceneObj);
    c.field("cameraAttackHolderObj", &V::cameraAttackHolderObj);
    c.field("cameraFaildHolderObj", &V::cameraFaildHolderObj);
    c.field("adAttackObject", &V::adAttackObject);
    c.field("verrinAttackObject", &V::verrinAttackObject);
    c.field("effectBompObject", &V::effectBompObject);
    c.field("eatTypeIcon1", &V::eatTypeIcon1);
    c.field("eatTypeIcon2", &V::eatTypeIcon2);
    c.field("eatTypeIcon3", &V::eatTypeIcon3);
    c.field("eatTypeIcon4", &V::eatTypeIcon4);
    c.field("mainGameAttackObjList", &V::mainGameAttackObjList);
}

// The end of a won or lost stage: the main game panel refreshes and offers to continue.
void closingAction() {
    // Runs after finishStage or resetStage has settled the stage: as the last step of a dialog or
    // panel chain, or straight from abandonStage.
    D::DispatchEvent("GAME_STAGE_REFRESH");
    D::DispatchEvent("MSG_SHOW_CONTINUE_UI");
    D::DispatchEvent("MSG_ADAPT_MODE_UI");
}

// Tools::random also has a form without arguments (flyCarrier uses it), so this wrapper gives the
// boss rules one plain function to take.
int randomInt(int a, int b) { return Tools::random(a, b); }

// A random signed offset: 0..range / 100, negative half of the time.
float signedOffset(int range) { return boss::signedOffset(range, randomInt); }

// The start sound of a throw by its eat type.
void playThrowSound(int type) { mgrSound::playSoundById(type <= 1 ? "10201" : type == 2 ? "10202" : "10203"); }

// The end dialog; without a dialog in this build the answer is given at once, so the
// stage never hangs on a dialog nobody sees.
void endDialog(const std::string& text, const std::function<void()>& answer) {
    kestle::Log::info("boss: " + text);
    if (!channel_alert::alertDialog(text, answer, answer)) answer();
}

float holePower() {
    auto row = db::hole_power_db(std::to_string(mgrGame::getHoleRealPowerLevel()));
    // Without a table row the power is 1, so hits still do damage.
    return row ? row->Power : 1.0f;
}

int levelTimer() {
    auto row = db::hole_time_db(std::to_string(mgrGame::getHoleRealTimerLevel()));
    // Without a row the timer is 0. Unless extra seconds are added to it, the first counted tick
    // then ends the eat phase.
    return row ? row->timer : 0;
}

} // namespace

KESTLE_COMPONENT(FishBossLevelViewScript) { describeView(c); }
KESTLE_COMPONENT(SummerFishBossLevelViewScript) { describeView(c); }
KESTLE_COMPONENT(VerrinFishBossLevelViewScript) { describeView(c); }
KESTLE_COMPONENT(LuoBoFishBossLevelViewScript) { describeView(c); }
KESTLE_COMPONENT(MainGameFishBossLevelViewScript) { describeView(c); }

// --- start ------------------------------------------------------------------------------

void FishBossLevelViewScript::onBegin() { tryStart(); }

// Called by onBegin and then by each onFrame until it succeeds; bStarted_ keeps the set-up from
// running twice.
void FishBossLevelViewScript::tryStart() {
    // A view preloaded behind the bridge waits until the controller makes it current.
    auto* s = stageRef.get();
    if (bStarted_ || (s && s->currStageViewObject.get() != &gameObject())) return;
    bStarted_ = true;
    hitEffList.clear();
    for (const char* n : {"235_hit_09", "235_hit_06", "235_hit_04", "235_hit_07"})
        hitEffList.push_back(std::string(kHitEffDir) + n + ".prefab");
    // Has to be set before refreshHoleTimer, which writes maxTimeCount on the hole's timer.
    maxTimeCount = clockTotalNow();
    const int mode = mgrGame::usingModeId;
    if (mode == 26 || mode == 28) refreshHoleTimer(true);
    registerMessages();
    onViewStarted();
    requestBoss();
}

// A timer of 40 with 10 permanent extra seconds gives 50 in modes 26 and 28 and 40 in mode 14,
// while mode 22 looks at the remote value alone.
int FishBossLevelViewScript::clockTotalNow() const {
    return boss::clockTotal(mgrGame::usingModeId, levelTimer(), mgrGame::getForeverAddTime(),
                            db::cop_db::the_fishbossgame_time);
}

void FishBossLevelViewScript::registerMessages() {
    D::RegisterEvent("MSG_JOY_STICKER_BEGIN", this, [this](const std::any&) { onMsgJoyStickerBegin(); });
    D::RegisterEvent("MSG_FISH_BOSS_ITEM_ATTACK", this, [this](const std::any& d) { onMsgItemAttack(d); });
    D::RegisterEvent("FISH_BOSS_ATTACKED", this, [this](const std::any& d) { onMsgFishBossAttacked(d); });
    D::RegisterEvent("MSG_FISH_BOSS_AD_ATTACK", this, [this](const std::any&) { onMsgAdAttack(); });
    D::RegisterEvent("MSG_FISH_BOSS_AD_ADD_TIME", this, [this](const std::any&) { onMsgAdAddTime(); });
    // Only a boss this view has beaten can have been swallowed: a late report of an
    // earlier stage's boss finishes nothing here.
    D::RegisterEvent("MSG_FISH_BOSS_EATED_SUCCESS", this, [this](const std::any&) {
        if (bSwallowWait_) doSuccess();
    });
    // This sets a flag and nothing more. The next tick that is not paused reads it and ends the
    // eat phase, so the end can come up to a second after the message.
    D::RegisterEvent("MSG_FISH_BOSS_EATED_ALL_OBJECT", this, [this](const std::any&) { bEatedAllObject = true; });
    D::RegisterEvent("MSG_MODE_CHOOSE_UI_SHOWING", this, [this](const std::any&) {
        // The pause lasts until the next joystick message clears it. Before the clock has started
        // there is nothing to hold.
        if (bStartBackTime) bPauseBackTime = true;
    });
    D::RegisterEvent("MSG_FISH_BOSS_ATTACK_AD_CLICKED", this, [this](const std::any&) { onMsgAttackAdClicked(); });
    D::RegisterEvent("MSG_HOLE_TIME_LEVEL_UPGRADE_SUC", this, [this](const std::any&) { onMsgTimeLevelUpgrade(); });
    D::RegisterEvent("MSG_ATTACK_FISH_COUNT_OVER", this, [this](const std::any&) {
        // Raises the boss's walking speed in mode 26 from 1 to 8 units a second, see walkSpeed.
        if (mgrGame::usingModeId == 26) bShootOver = true;
    });
    D::RegisterEvent("MSG_MAIN_GAME_ADD_FOREVER_TIME", this, [this](const std::any& d) { onMsgAddForeverTime(d); });
    D::RegisterEvent("MSG_MAIN_GAME_SHOW_COUNT_DOWN_TIME", this, [this](const std::any&) { onMsgShowCountDownTime(); });
    D::RegisterEvent("MSG_NEW_YEAR_DINNER_ATTACK_COUNT_OVER", this,
                     [this](const std::any&) { onMsgNewYearDinnerCountOver(); });
}

// Starts the load early, during the eat phase, so that the boss is normally there when doFight
// needs it. A failure here does not end the stage yet; bossMissing only notes it until a fight is
// asked for.
void FishBossLevelViewScript::requestBoss() {
    auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId());
    if (!row) return bossMissing("the stage has no view row");
    bossAddress_ = row->param1;
    if (bossAddress_.rfind("Assets/", 0) != 0 || bossAddress_.find("..") != std::string::npos)
        return bossMissing("the boss address \"" + bossAddress_ + "\" is not a local template");
    // The load can finish after the view is gone, so the callback goes through a handle. A failed
    // load is passed on as null and reported by onBossLoaded.
    Self self(this);
    mgrDownload::loadRes<res::TemplateAsset>(bossAddress_, "", [self](std::shared_ptr<res::TemplateAsset> t) {
        if (auto* v = self.get()) v->onBossLoaded(t ? t->get() : nullptr);
    });
}

void FishBossLevelViewScript::onBossLoaded(const std::shared_ptr<kestle::Template>& t) {
    if (!t) return bossMissing(bossAddress_ + " did not load");
    auto* obj = t->instantiate(&gameObject());
    auto* b = obj ? obj->getComponent<FishBossScript>() : nullptr;
    if (!b) {
        // The instance already hangs under the view, so a template of the wrong kind is taken away
        // again before it is reported.
        if (obj) kestle::destroy(obj);
        return bossMissing(bossAddress_ + " carries no FishBossScript");
    }
    glm::vec3 at = kBossStart;
    if (mgrGame::usingModeId == 26) at.z += kMainGameExtraZ;
    obj->transform().setPosition(at);
    fishBossScript = kestle::Handle<FishBossScript>(b);
    // Read after the extra depth of mode 26 is applied: countHit uses this z as the limit to which
    // hits can push the boss back.
    fishBossOriginPos = obj->transform().position();
    // The boss stays hidden through the eat phase; onFightCameraArrived shows it.
    obj->setActive(false);
    kestle::Log::info("boss: " + obj->name() + " placed, " + std::to_string(bossHitPoints()) + " hit points");
    // The clock ended while the template was loading. doFight tests for the boss before it looks
    // at bFightPending_, so the pending flag does not block this second call.
    if (bFightPending_) doFight();
}

void FishBossLevelViewScript::bossMissing(const std::string& why) {
    kestle::Log::error("boss: " + why + "; no fight, the stage is reset");
    // While the player is still eating, only the flag is kept and the phase goes on; doFight then
    // abandons the stage. If the fight is already waiting, the stage ends right here.
    bBossFailed_ = true;
    if (bFightPending_) abandonStage();
}

// The way out when there is no boss to fight: no win, no loss and no dialog. It shares bEnded_
// with doSuccess and doFaild, so a template or timer that arrives afterwards changes nothing.
void FishBossLevelViewScript::abandonStage() {
    if (bEnded_) return;
    bEnded_ = true;
    bAttackCompleted = true;
    if (auto* s = stageRef.get()) s->bFishBossFighting = s->bForceCameraMoveToTarget = false;
    mgrGame::resetStage(mgrGame::getCurrStageId(), false);
    // Takes back the MSG_FISH_BOSS_CAN_NOT_MOVE that the end of the clock sent.
    D::DispatchEvent("MSG_FISH_BOSS_CAN_MOVE");
    closingAction();
}

// --- every frame --------------------------------------------------------------------------

void FishBossLevelViewScript::onFrame() {
    if (!bStarted_) return tryStart();
    // Read again each frame, so a power level gained during the stage counts from the next hit.
    powerCoefficient = holePower() + mgrGame::getSkinForeverAddPower();
    walkStep();
}

float FishBossLevelViewScript::walkSpeed() const {
    if (mgrGame::usingModeId == 26) return bShootOver ? 8.0f : 1.0f;
    return 2.0f;
}

// Moves the boss towards the hole once the first throw has been made. It stands still while a
// series of ad throws runs, during the ad pause and after the fight is decided. Mode 28 leaves
// before the losing line is tested; mode 24 is still tested against it but does not walk.
void FishBossLevelViewScript::walkStep() {
    const int mode = mgrGame::usingModeId;
    if (!bStartAttack || bAttackCompleted || (adAttackSeq && adAttackSeq->isActive()) || bPauseMove || mode == 28)
        return;
    auto* b = fishBossScript.get();
    if (!b) return;
    auto& t = b->transform();
    if (t.position().z <= kLoseZ) return lose();
    if (mode == 24) return;
    // Scaled by the frame time to be independent of the frame rate: at speed 2 a frame of 0.02 s
    // moves the boss 0.04 units.
    t.setPosition(t.position() + t.forward() * (walkSpeed() * kestle::Time::deltaTime()));
}

void FishBossLevelViewScript::lose() {
    D::DispatchEvent("MSG_FISH_BOSS_ATTACK_COMPLETED");
    // Set at once, although doFaild comes only after the delay and the camera move, about 1.1 s
    // later. It stops walkStep from losing again in the next frame and keeps throws still in the
    // air from counting.
    bAttackCompleted = true;
    playBoss("boss_atk");
    kestle::Log::info("boss: the boss reached the hole");
    Self self(this);
    Timer::callLater(0.6f, [self] {
        auto* v = self.get();
        if (!v) return;
        auto* cam = v->mainCamera();
        auto* marker = v->cameraFaildHolderObj.get();
        // Without a camera or a marker there is no move whose completion could report the loss, so
        // it is reported directly.
        if (!cam || !marker) return v->doFaild();
        auto& ct = cam->transform();
        // Ends a camera tween still under way, which would otherwise pull against the two started
        // below.
        tween::kill(ct);
        tween::rotate(ct, marker->transform().eulerAngles(), 0.5f)->setEase(tween::Ease::OutBounce);
        tween::move(ct, marker->transform().position(), 0.5f)->setEase(tween::Ease::OutBounce)->onComplete([self] {
            if (auto* w = self.get()) w->doFaild();
        });
    }, Timer::Owner(this));
}

// --- the clock ----------------------------------------------------------------------------

void FishBossLevelViewScript::restartLoop() {
    // The old loop goes first, so that two loops never count the same seconds. The second in
    // progress starts afresh.
    loopTimer.stop();
    loopTimer = Timer::callLoop(1.0f, [this] { onClockTick(); }, Timer::Owner(this));
}

void FishBossLevelViewScript::onMsgJoyStickerBegin() {
    // Only the first joystick message starts the clock; later ones just lift a pause.
    if (!bStartBackTime) {
        bStartBackTime = true;
        restartLoop();
        kestle::Log::info("boss: the clock runs, " + std::to_string(maxTimeCount) + " s");
    }
    bPauseBackTime = false;
}

void FishBossLevelViewScript::onClockTick() {
    // A tick under a pause or another dialog is not counted, so the time stands still rather than
    // being caught up afterwards.
    if (bPauseBackTime || Director::isOtherUiDialogShow()) return;
    ++goneTimeCount;
    // With a total of 30, tick 29 leaves 1 and the clock goes on; tick 30 leaves 0 and ends the
    // phase.
    const int left = std::max(0, maxTimeCount - goneTimeCount);
    if (goneTimeCount == 60 || goneTimeCount == 90) D::DispatchEvent("MSG_FISH_BOSS_SHOW_ATTACK_TIP");
    const auto sendLeft = [this, left] {
        D::DispatchEvent(MakeTimer::MSG_LEFT_TIME, std::to_string(left));
        D::DispatchEvent(MakeTimer::MSG_LEFT_TIME_RATIO, MakeTimer::ratioText(float(left), float(maxTimeCount)));
    };
    if (left >= 1 && !bEatedAllObject) return sendLeft();
    loopTimer.stop();
    loopTimer = {};
    auto* s = stageRef.get();
    // The fight has already begun by another way, so neither the ad offer nor a second doFight may
    // follow.
    if (s && s->bFishBossFighting) return;
    sendLeft();
    D::DispatchEvent("MSG_FISH_BOSS_CAN_NOT_MOVE");
    const int mode = mgrGame::usingModeId;
    kestle::Log::info(std::string("boss: the eat phase ends, ") +
                      (bEatedAllObject ? "the eat target reached" : "the clock ran out"));
    const auto& noAd = db::cop_db::do_not_show_ad;
    // A reached eat target or a mode on the no-ad list goes straight to the fight. Otherwise the
    // player is offered more time first, and declining leads to the same doFight.
    if (bEatedAllObject || std::find(noAd.begin(), noAd.end(), mode) != noAd.end()) {
        doFight();
    } else {
        Self self(this);
        const EmptyCallback decline = [self] {
            if (auto* v = self.get()) v->doFight();
        };
        // A panel that does not open counts as declined; with the loop already stopped, nothing
        // else would carry the stage on to the fight.
        if (!ProgressPanels::openPanel(stage_panels::PANEL_ADD_TIME, PanelAddTimeContext{decline, true})) decline();
    }
    if (mode == 22) {
        D::DispatchEvent("MSG_FISH_BOSS_DONOTSHOWPANEL");
        D::DispatchEvent("MSG_FISH_BOSS_ISNOTFIGHTINGOVER");
    }
}

void FishBossLevelViewScript::onMsgAdAddTime() {
    // The loop was stopped when the clock ran out, so it has to be started again for the extra
    // seconds to count down.
    restartLoop();
    // goneTimeCount keeps its value: a clock that ran out at 60 of 60 and gains 30 stands at 60 of
    // 90, which leaves 30.
    maxTimeCount += kAdAddSeconds;
    kestle::Log::info("boss: 30 s more, " + std::to_string(maxTimeCount - goneTimeCount) + " s left");
}

void FishBossLevelViewScript::onMsgTimeLevelUpgrade() {
    const int mode = mgrGame::usingModeId;
    // Mode 22 takes its clock from the remote value, which a timer level does not change.
    if (mode == 22) return;
    maxTimeCount = clockTotalNow();
    if (mode == 26 || mode == 28) refreshHoleTimer(false);
}

void FishBossLevelViewScript::onMsgAddForeverTime(const std::any& d) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so a malformed message can be logged and dropped. The other handlers with a payload do the
    // same.
    const int* gift = std::any_cast<int>(&d);
    if (!gift) {
        kestle::Log::warning("boss: MSG_MAIN_GAME_ADD_FOREVER_TIME without a gift id; ignored");
        return;
    }
    // Adds just this gift's seconds, so whatever the running total already holds is kept.
    maxTimeCount += mgrGame::getForeverAddTimeByGiftId(*gift);
}

void FishBossLevelViewScript::onMsgShowCountDownTime() { refreshHoleTimer(true); }

// Writes the total, not the seconds left, on the timer carried by the hole, and does nothing when
// any link from hole to timer is missing. With fullRing false the progress ring stays as it is,
// which suits an upgrade while the clock runs.
void FishBossLevelViewScript::refreshHoleTimer(bool fullRing) {
    auto* hole = currPlayerHoleRealScript.get();
    auto* obj = hole ? hole->countDownTimeObj.get() : nullptr;
    auto* timer = obj ? obj->getComponentInChildren<MakeTimer>(true) : nullptr;
    if (!timer) return;
    timer->refreshTime(std::string(std::to_string(maxTimeCount)));
    if (!fullRing) return;
    if (auto* ring = timer->scriptProgressLeftTime.get()) ring->setProgress(1.0f);
}

// --- the switch to the fight ----------------------------------------------------------

kestle::GameObject* FishBossLevelViewScript::mainCamera() const {
    // The stage holds the rig, and the camera is looked up in it. The fight's tweens move the
    // camera object itself, while onFightCameraArrived moves the rig. Null when a link is missing;
    // doFight and lose then skip the camera move.
    auto* s = stageRef.get();
    auto* rig = s ? s->mainCameraObject.get() : nullptr;
    auto* cam = rig ? rig->getComponentInChildren<kestle::Camera>(true) : nullptr;
    return cam ? &cam->gameObject() : nullptr;
}

// Reached from the end of the clock, from a declined time offer and from a boss that loaded late.
// bFighting_ lets only one of these calls through, and a missing boss makes the call wait instead
// of starting.
void FishBossLevelViewScript::doFight() {
    if (bFighting_ || bEnded_) return;
    if (!fishBossScript) {
        // No fight without the boss: a failed template ends the stage now, a late one
        // is waited for a while.
        if (bBossFailed_) return abandonStage();
        // A wait is already running; a second call must not start another timer.
        if (bFightPending_) return;
        bFightPending_ = true;
        kestle::Log::warning("boss: the fight waits for " + bossAddress_);
        Self self(this);
        Timer::callLater(kBossWaitSeconds, [self] {
            auto* v = self.get();
            if (!v || v->fishBossScript || v->bEnded_) return;
            // bFightPending_ is set by now, so bossMissing abandons the stage at once. A template
            // that arrives even later finds bEnded_ set and starts no fight.
            v->bossMissing(v->bossAddress_ + " did not arrive in time");
        }, Timer::Owner(this));
        return;
    }
    bFighting_ = true;
    const int mode = mgrGame::usingModeId;
    if (mode == 22) {
        showButton();
        D::DispatchEvent("MSG_FISH_BOSS_SHOWFIGHTBUTTON", true);
    }
    D::DispatchEvent("MSG_FISH_BOSS_PREPARE_ATTACK");
    if (auto* scene = sceneObj.get()) scene->setActive(false);
    auto* s = stageRef.get();
    // From here the clock's end no longer offers time or calls doFight, see onClockTick.
    if (s) s->bFishBossFighting = s->bForceCameraMoveToTarget = true;
    if (auto* role = s ? s->mainRoleScript.get() : nullptr) {
        tween::kill(role->transform());
        // Leads the hole to the origin in the same time as the camera takes to reach its marker.
        tween::move(role->transform(), glm::vec3(0.0f), kFightMoveSeconds)->setEase(tween::Ease::Linear);
    }
    if (auto* hole = currPlayerHoleRealScript.get()) {
        hole->resetSkinEulerAngles();
        // Drops the size gained while eating; in mode 14, win gives the hole a large scale again
        // for the swallow.
        hole->transform().setLocalScale(glm::vec3(1.0f));
        hole->adaptHolePointLight(0);
    }
    if (auto* role = s ? s->mainRole.get() : nullptr) role->transform().setLocalScale(glm::vec3(1.0f));
    Self self(this);
    const auto arrived = [self] {
        if (auto* v = self.get()) v->onFightCameraArrived();
    };
    auto* cam = mainCamera();
    auto* marker = cameraAttackHolderObj.get();
    // Without a camera or marker the fight goes on at once instead of waiting for a tween that
    // never starts.
    if (!cam || !marker) return arrived();
    auto& ct = cam->transform();
    tween::kill(ct);
    tween::rotate(ct, marker->transform().eulerAngles(), kFightMoveSeconds)->setEase(tween::Ease::Linear);
    // Both tweens last equally long, so one completion callback is enough and the fight goes on
    // once.
    tween::move(ct, marker->transform().position(), kFightMoveSeconds)->setEase(tween::Ease::Linear)->onComplete(arrived);
}

void FishBossLevelViewScript::onFightCameraArrived() {
    auto* s = stageRef.get();
    auto* rig = s ? s->mainCameraObject.get() : nullptr;
    auto* role = s ? s->mainRole.get() : nullptr;
    if (rig && role) {
        auto* cam = mainCamera();
        // The camera hangs on the rig, so moving the rig to the hole would carry it off the attack
        // view just reached. Its world position is kept and put back after the rig has moved.
        const glm::vec3 keep = cam ? cam->transform().position() : glm::vec3(0.0f);
        rig->transform().setPosition(role->transform().position());
        if (cam) cam->transform().setPosition(keep);
        // Makes the camera's target the spot where the rig now stands.
        s->cameraTargetPos = rig->transform().position();
    }
    auto* b = fishBossScript.get();
    if (!b) return;
    b->gameObject().setActive(true);
    if (mgrGame::usingModeId != 24) playBoss("boss_chuchang");
    // Gives the boss's entrance a second before the controls appear. The timer belongs to the
    // view, which is why the callback can use this directly.
    Timer::callLater(kAttackUiDelay, [this] { showAttackUi(); }, Timer::Owner(this));
}

// Tells the controls how many swallowed objects of eat types 1 to 3 there are to throw, and which
// icons to show. Without a hole no counts are filled in and the eaten percentage is sent as 0.
void FishBossLevelViewScript::showAttackUi() {
    auto* hole = currPlayerHoleRealScript.get();
    mgrGame::CommonParamObjectStruct p;
    if (hole) {
        p.paramInt1 = hole->getEatedObjectCountByType(1);
        p.paramInt2 = hole->getEatedObjectCountByType(2);
        p.paramInt3 = hole->getEatedObjectCountByType(3);
    }
    std::string* out[] = {&p.paramString1, &p.paramString2, &p.paramString3, &p.paramString4};
    const std::string* icons[] = {&eatTypeIcon1, &eatTypeIcon2, &eatTypeIcon3, &eatTypeIcon4};
    for (int i = 0; i < 4; ++i) {
        // An empty icon is passed on without a warning, since a view need not set all four. A
        // refused address leaves its string unset, and the controls still open.
        if (icons[i]->empty() || boss::isLocalIcon(*icons[i])) *out[i] = *icons[i];
        else kestle::Log::warning("boss: eatTypeIcon" + std::to_string(i + 1) + " \"" + *icons[i] + "\" is not local; not shown");
    }
    kestle::Log::info("boss: the attack controls show " + std::to_string(p.paramInt1) + ", " +
                      std::to_string(p.paramInt2) + ", " + std::to_string(p.paramInt3) + " throws");
    D::DispatchEvent("MSG_FISH_BOSS_SHOW_ATTACK_UI", p);
    // Both branches are float, so the payload has one type for its receivers to cast to.
    D::DispatchEvent("MSG_VERRIN_FISH_BOSS_SHOW_ATTACK_UI", hole ? hole->getEatedPercent() : 0.0f);
}

int FishBossLevelViewScript::bossHitPoints() const {
    auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId());
    auto* hole = currPlayerHoleRealScript.get();
    // Without a stage row the whole eat total is the target. Without a hole the total is 0, which
    // boss::hitPoints lifts to 1, so the division in countHit stays defined.
    return boss::hitPoints(row ? row->showNextWordEatedPercent : 100, hole ? hole->getStageTotalEatCount() : 0);
}

void FishBossLevelViewScript::setFishBossProgress(float progress) {
    // Rounded down: 0.999 is shown as 99, and a remainder below 0.01 as 0 although the boss still
    // stands. In mode 28 a progress of 0.25 hands 75 to the dinner's dishes.
    const int percent = boss::hpPercent(progress);
    mgrGame::CommonParamObjectStruct p;
    p.paramInt1 = percent;
    D::DispatchEvent("FISH_BOSS_HP_PROGRESS_CHANGED", p);
    if (mgrGame::usingModeId == 28)
        if (auto* b = fishBossScript.get()) b->showNewYearDinnerResultDish(100 - percent);
}

// --- throws and hits ----------------------------------------------------------------------

void FishBossLevelViewScript::playBoss(const char* state, bool requireAnimator) {
    auto* b = fishBossScript.get();
    auto* a = b ? b->animator() : nullptr;
    if (!a) {
        if (!requireAnimator && b) kestle::Log::warning(std::string("boss: no animator to play ") + state);
        return;
    }
    // Boss templates are chosen by stage data and need not have each state; one the animator lacks
    // is passed over.
    if (a->hasState(0, state)) a->play(state);
}

// The first throw sets the boss running. Until bStartAttack is set, walkStep does not move it and
// hits do no damage.
void FishBossLevelViewScript::startAttack(bool requireAnimator) {
    if (bStartAttack) return;
    playBoss("boss_run", requireAnimator);
    bStartAttack = true;
}

void FishBossLevelViewScript::onMsgItemAttack(const std::any& d) {
    const auto* p = std::any_cast<mgrGame::CommonParamObjectStruct>(&d);
    if (!p) {
        kestle::Log::warning("boss: MSG_FISH_BOSS_ITEM_ATTACK without a throw record; ignored");
        return;
    }
    // A decided fight takes no more presses (mode 24 included, whose last attack decides).
    if (!fishBossScript || bEnded_ || bAttackCompleted) return;
    startAttack(true);
    kestle::Log::info("boss: a throw of " + std::to_string(p->paramInt2) + " of eat type " + std::to_string(p->paramInt1));
    // Comes after startAttack, so pressing an empty throw button still sets the boss running.
    if (p->paramInt2 <= 0) return;
    const int mode = mgrGame::usingModeId;
    // paramInt3 goes on as the number of attacks left, this one included, and paramBool1 as
    // whether the money defeats the boss. Below, in mode 28, the same flag marks an ad throw
    // instead.
    if (mode == 24) return attackVerrinFishBoss(p->paramInt1, p->paramInt2, p->paramInt3, p->paramBool1, false);
    attackFishBoss(p->paramInt1, p->paramInt2, mode == 28 && p->paramBool1);
}

void FishBossLevelViewScript::onMsgAdAttack() {
    if (!fishBossScript || bEnded_) return;
    startAttack(false);
    // A second ad during a running series starts a new one rather than letting both throw side by
    // side.
    if (adAttackSeq) adAttackSeq->kill();
    Self self(this);
    const auto one = [self] {
        if (auto* v = self.get()) v->attackFishBoss(3, 1, true);
    };
    adAttackSeq = tween::sequence();
    // Three single throws of eat type 3, at 0, 0.5 and 1 second. The boss stands still while the
    // sequence is active, and the last callback drops it so that walkStep goes on.
    adAttackSeq->appendCallback(one)->appendInterval(0.5f)->appendCallback(one)->appendInterval(0.5f)->appendCallback(one)
        ->appendCallback([self] {
            if (auto* v = self.get()) v->adAttackSeq.reset();
        });
}

void FishBossLevelViewScript::onMsgAttackAdClicked() {
    // The boss waits kAdPauseSeconds and then walks on, whether or not an ad throw followed the
    // click.
    bPauseMove = true;
    Self self(this);
    Timer::callLater(kAdPauseSeconds, [self] {
        if (auto* v = self.get()) v->bPauseMove = false;
    }, Timer::Owner(this));
}

// Ad throws are fresh copies of the view's template and cost the player nothing. The others come
// out of the hole's swallowed stock, and null tells attackFishBoss that no object of that type is
// left.
kestle::GameObject* FishBossLevelViewScript::takeThrown(int type, bool ad) {
    if (ad) {
        auto* tpl = adAttackObject.get();
        return tpl ? kestle::instantiate(*tpl, &gameObject(), false) : nullptr;
    }
    auto* hole = currPlayerHoleRealScript.get();
    auto* e = hole ? hole->tryRemoveOneEatedObjectByType(type) : nullptr;
    return e ? &e->gameObject() : nullptr;
}

// The carrier is an empty parent that flies for all objects of a throw, so one tween moves them
// together. It starts at the world origin, around which the throw methods place the objects.
kestle::GameObject* FishBossLevelViewScript::newCarrier() {
    auto* carrier = kestle::GameObject::create("attackCarrier", &gameObject());
    carrier->transform().setPosition(glm::vec3(0.0f));
    return carrier;
}

AttackEatObjectScript* FishBossLevelViewScript::arm(kestle::GameObject& obj, int eatType) {
    auto* hit = obj.addComponent<AttackEatObjectScript>();
    hit->iEatType = eatType;
    // Kinematic, so that physics does not pull the object away from its carrier. A trigger passes
    // through the boss instead of bouncing off, which heavy throws need because they report on
    // coming out of it.
    if (auto* rb = obj.getComponent<kestle::RigidBody>()) rb->setIsKinematic(true);
    if (auto* mc = obj.getComponent<kestle::MeshCollider>()) mc->setIsTrigger(true);
    return hit;
}

void FishBossLevelViewScript::attackFishBoss(int type, int count, bool ad) {
    if (mgrGame::usingModeId == 26) return attackMainGameFishBoss(type, count, ad);
    auto* b = fishBossScript.get();
    if (!b) return;
    auto* carrier = newCarrier();
    auto* s = stageRef.get();
    for (int i = 0; i < count; ++i) {
        auto* obj = takeThrown(type, ad);
        // The stock ran out: what has been taken so far still flies.
        if (!obj) break;
        obj->setParent(carrier, true);
        // countHit adds this type to the points, so with the factor 30 an ad object of type 3 is
        // worth 90 points where a swallowed one is worth 3.
        auto* hit = arm(*obj, ad ? type * kAdThrowFactor : type);
        auto& t = obj->transform();
        t.setLocalEulerAngles(t.localEulerAngles() + glm::vec3(40.0f, 0.0f, 0.0f));
        // The spread grows with the type: type 1 lands at most 0.5 to either side, type 3 at most
        // 1.5.
        t.setPosition({signedOffset(type * 50), float(Tools::random(0, 3)), 0.0f});
        // Removed immediately and before the object is activated, so that it does not behave as
        // something to swallow while it flies.
        if (auto* e = obj->getComponent<EatableObjectScript>()) kestle::destroyImmediate(e);
        obj->setActive(true);
        if (s)
            if (auto* p = s->getMoneyFlyParticleObject()) {
                p->setParent(obj, false);
                p->transform().setLocalPosition(glm::vec3(0.0f));
                p->setActive(true);
                // Remembered so that retireThrown can hand the borrowed particle back to the
                // stage.
                hit->trialObject = kestle::Handle<kestle::GameObject>(p);
            }
    }
    flyCarrier(*carrier, type, ad);
}

// The throw of mode 26: it copies fixed models from the view's list and leaves the hole's
// swallowed stock alone.
void FishBossLevelViewScript::attackMainGameFishBoss(int type, int count, bool ad) {
    auto* b = fishBossScript.get();
    if (!b) return;
    // Types 1 to 3 use entries 0 to 2 and an ad throw uses entry 3. A type outside that range is
    // clamped to the nearest entry.
    const size_t entry = ad ? 3 : size_t(std::clamp(type, 1, 3) - 1);
    auto* tpl = entry < mainGameAttackObjList.size() ? mainGameAttackObjList[entry].get() : nullptr;
    if (!tpl) kestle::Log::warning("boss: mainGameAttackObjList has no entry " + std::to_string(entry) + "; nothing thrown");
    auto* carrier = newCarrier();
    for (int i = 0; tpl && i < count; ++i) {
        auto* obj = kestle::instantiate(*tpl, carrier, false);
        auto* e = obj ? obj->getComponent<EatableObjectScript>() : nullptr;
        if (!e) {
            if (obj) kestle::destroyImmediate(obj);
            kestle::Log::warning("boss: mainGameAttackObjList entry " + std::to_string(entry) + " is not swallowable");
            // Each copy comes from the same template, so the next one would fail in the same way.
            break;
        }
        arm(*obj, ad ? type * kAdThrowFactor : type);
        auto& t = obj->transform();
        t.setLocalEulerAngles(t.localEulerAngles() - glm::vec3(40.0f, 0.0f, 0.0f));
        t.setPosition({signedOffset(type * 80), float(Tools::random(0, 3)), 0.0f});
        kestle::destroyImmediate(e);
        obj->setActive(true);
    }
    flyCarrier(*carrier, type, ad);
}

void FishBossLevelViewScript::flyCarrier(kestle::GameObject& carrier, int type, bool ad) {
    auto* b = fishBossScript.get();
    if (!b) return;
    const glm::vec3 aim = b->attackPoint();
    // Larger types fly longer: type 1 takes 0.6 s and type 3 takes 1.8 s, each plus a random part.
    // An ad throw takes a fixed 1.5 s.
    const float d = ad ? 1.5f : float(type) * 0.6f + Tools::random();
    auto& ct = carrier.transform();
    tween::localRotate(ct, {80.0f, 0.0f, 0.0f}, d)->setEase(tween::Ease::Linear);
    kestle::Handle<kestle::GameObject> hc(&carrier);
    Self self(this);
    tween::jump(ct, {signedOffset(50), aim.y + 1.0f, aim.z}, 3.0f, 1, d)->setEase(tween::Ease::Linear)->onComplete([self, hc] {
        auto* v = self.get();
        auto* c = hc.get();
        // The view or the carrier may be gone by the time of landing, and a carrier already hidden
        // has had its landing.
        if (!v || !c || !c->activeSelf()) return;
        mgrSound::playSoundById(mgrGame::usingModeId == 28 ? "10213" : "10208");
        // Counts the objects that reported no contact on the way. Those that did are inactive by
        // now and retireThrown turns them down, so an object does not count twice.
        for (int i = c->childCount() - 1; i >= 0; --i)
            if (auto* hit = c->child(i)->getComponent<AttackEatObjectScript>()) v->countHit(hit);
        c->setActive(false);
    });
    if (mgrGame::usingModeId != 28) playThrowSound(type);
}

// The money attack of mode 24. Its outcome is settled by canDefeat, which the controls send along,
// and not by hit points; the hits only lower the bar that is shown. leftAttackCount still includes
// this throw, so 1 means the last one.
void FishBossLevelViewScript::attackVerrinFishBoss(int type, int count, int leftAttackCount, bool canDefeat, bool ad) {
    if (leftAttackCount <= 0) {
        kestle::Log::info("boss: no money attack left");
        if (!canDefeat) doFaild();
        return;
    }
    auto* b = fishBossScript.get();
    if (!b || count <= 0) return;
    auto* tpl = verrinAttackObject.get();
    // Without a template the empty carrier flies all the same, because its landing decides the
    // fight.
    if (!tpl) kestle::Log::warning("boss: the view has no verrinAttackObject; the bills are not shown");
    auto* carrier = newCarrier();
    for (int i = 0; tpl && i < count; ++i) {
        auto* obj = kestle::instantiate(*tpl, carrier, false);
        if (!obj) break;
        arm(*obj, type);
        // The bills trail each other in a rising line: the third, with i = 2, starts 0.3 higher
        // and 4 units further along z than the first.
        obj->transform().setPosition({0.0f, float(i) * 0.15f, float(i) * 2.0f});
        if (auto* m = obj->getComponent<VerrinMoneyScript>()) kestle::destroyImmediate(m);
        obj->setActive(true);
    }
    const float d = ad ? 1.5f : float(type) * 0.6f;
    kestle::Handle<kestle::GameObject> hc(carrier);
    Self self(this);
    tween::move(carrier->transform(), b->attackPoint(), d)->setEase(tween::Ease::Linear)->onComplete(
        [self, hc, leftAttackCount, canDefeat] {
            auto* v = self.get();
            auto* c = hc.get();
            if (!v || !c || !c->activeSelf()) return;
            mgrSound::playSoundById("10208");
            for (int i = c->childCount() - 1; i >= 0; --i)
                if (auto* hit = c->child(i)->getComponent<AttackEatObjectScript>()) v->onMsgVerrinFishBossAttacked(hit);
            // The last attack decides when it lands, not when it is pressed, so the player sees
            // the money arrive first.
            if (leftAttackCount == 1) {
                if (canDefeat) v->doSuccess();
                else v->doFaild();
            }
            if (auto* boss = v->fishBossScript.get()) {
                auto& bt = boss->transform();
                // The boss swells on each landing and shrinks back: from 1.0 to 1.2 and back to
                // 1.0, in 0.2 s each way. The inner handle covers a boss destroyed in between.
                const float x = bt.localScale().x;
                tween::scale(bt, x + 0.2f, 0.2f)->onComplete([hb = kestle::Handle<FishBossScript>(boss), x] {
                    if (auto* o = hb.get()) tween::scale(o->transform(), x, 0.2f);
                });
            }
            c->setActive(false);
        });
    playThrowSound(type);
}

void FishBossLevelViewScript::onMsgVerrinFishBossAttacked(AttackEatObjectScript* hit) {
    if (!retireThrown(hit) || !bStartAttack || bAttackCompleted) return;
    spawnHitEffect(hit->gameObject().transform().position());
    // The number of hit effects so far serves as the damage in percent: 25 effects leave 0.75.
    // effObjects must therefore keep its entries until the view is removed.
    setFishBossProgress(1.0f - float(effObjects.size()) / 100.0f);
}

void FishBossLevelViewScript::onMsgFishBossAttacked(const std::any& d) {
    // The cast needs exactly the pointer type that AttackEatObjectScript::report dispatches.
    auto* const* hit = std::any_cast<AttackEatObjectScript*>(&d);
    if (!hit) {
        kestle::Log::warning("boss: FISH_BOSS_ATTACKED without a thrown object; ignored");
        return;
    }
    countHit(*hit);
}

// Takes a thrown object out of play and returns true only for the first call on it. A contact and
// the landing can both report the same object; the second finds it inactive and gets false.
bool FishBossLevelViewScript::retireThrown(AttackEatObjectScript* hit) {
    if (!hit || hit->isDestroyed() || !hit->gameObject().activeInHierarchy()) return false;
    auto& obj = hit->gameObject();
    tween::kill(obj.transform());
    obj.setActive(false);
    if (auto* trail = hit->trialObject.get()) {
        // The particle is the stage's and is used again for later throws, so it goes back instead
        // of staying on the hidden object.
        if (auto* s = stageRef.get()) s->putbackMoneyFlyParticle(trail);
        hit->trialObject = {};
    }
    return true;
}

void FishBossLevelViewScript::spawnHitEffect(const glm::vec3& at) {
    auto* tpl = effectBompObject.get();
    if (!tpl) return;
    auto* eff = kestle::instantiate(*tpl, &gameObject(), false);
    eff->transform().setPosition(at);
    eff->setActive(true);
    // Kept for onRemoved to destroy; in mode 24 the list's length is also the damage.
    effObjects.emplace_back(eff);
}

// Turns one thrown object into damage, from its contact or from the carrier's landing.
// retireThrown is called ahead of the fight's flags, so an object that arrives after the decision
// is still hidden and its particle returned, but does no damage.
void FishBossLevelViewScript::countHit(AttackEatObjectScript* hit) {
    // Mode 24 counts its bills at their landing only (onMsgVerrinFishBossAttacked).
    if (mgrGame::usingModeId == 24 || !retireThrown(hit) || !bStartAttack || bAttackCompleted) return;
    auto& obj = hit->gameObject();
    const int mode = mgrGame::usingModeId;
    auto* b = fishBossScript.get();
    if (!b) return;
    auto& bt = b->transform();
    if (mode != 28) {
        // Each hit knocks the boss back by one frame's way at 1 unit a second. The min on z keeps
        // it from being driven behind its starting place.
        glm::vec3 back = bt.position() - bt.forward() * kestle::Time::deltaTime();
        back.z = std::min(back.z, fishBossOriginPos.z);
        bt.setPosition(back);
    }
    const glm::vec3 at = obj.transform().position();
    if (mode == 26 || mode == 28) {
        // Types 1 to 3 pick effects 0 to 2; the multiplied type of an ad throw is clamped to the
        // last, index 3.
        const size_t k = size_t(std::clamp(hit->iEatType - 1, 0, 3));
        mgrGame::playEffectByPath(hitEffList[k], 2.5f, at, 1.0f, "");
    } else {
        spawnHitEffect(at);
    }
    // The points add up over the whole fight, and the damage is worked out from the sum each time.
    // With power 1 and param2 0.5, 10 points are 15 damage. A higher power therefore also raises
    // the worth of earlier hits.
    attackedEatedPoint += hit->iEatType;
    auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId());
    const float dmg = boss::damage(powerCoefficient, row ? row->param2 : 0.0f, attackedEatedPoint);
    const int hp = bossHitPoints();
    setFishBossProgress(std::clamp(1.0f - dmg / float(hp), 0.0f, 1.0f));
    // bAttackCompleted is tested again because listeners of the progress event have run since the
    // first test.
    if (dmg >= float(hp) && !bAttackCompleted) win();
}

void FishBossLevelViewScript::win() {
    D::DispatchEvent("MSG_FISH_BOSS_ATTACK_COMPLETED");
    // Set before the fall is played, so that the boss stops walking and the remaining throws do
    // not win a second time.
    bAttackCompleted = true;
    auto* b = fishBossScript.get();
    kestle::Log::info("boss: the boss is beaten, " + std::to_string(attackedEatedPoint) + " points hit");
    Self self(this);
    if (mgrGame::usingModeId == 14) {
        // Mode 14 is not won yet: the boss falls as a ragdoll and the hole has to swallow it. This
        // flag lets MSG_FISH_BOSS_EATED_SUCCESS through to doSuccess.
        bSwallowWait_ = true;
        b->setRagdollEnable(true);
        const float f = float(Tools::random(1600, 2200));
        // A draw of 2000 gives the force 0, 3000, 2000.
        b->addRagrollForce(0.0f, 1.5f * f, f);
        Timer::callLater(1.3f, [self] {
            auto* v = self.get();
            if (!v) return;
            // Replaces the scale of 1 set by doFight with that of level 8 for the swallow.
            if (auto row = db::hole_scale_db("8"); row)
                if (auto* hole = v->currPlayerHoleRealScript.get()) hole->transform().setLocalScale(glm::vec3(row->scale));
            if (auto* s = v->stageRef.get()) s->bFishBossFighting = s->bForceCameraMoveToTarget = false;
            // The hole moves again, so that it can swallow the fallen boss.
            D::DispatchEvent("MSG_FISH_BOSS_CAN_MOVE");
        }, Timer::Owner(this));
        // The fallen boss may never reach the hole: the win does not wait for ever.
        Timer::callLater(kSwallowWaitSeconds, [self] {
            auto* v = self.get();
            // The swallow was reported in time and has ended the stage already.
            if (!v || v->bEnded_) return;
            kestle::Log::info("boss: the fallen boss was not swallowed in time; the fight is won");
            v->doSuccess();
        }, Timer::Owner(this));
        return;
    }
    playBoss("boss_die");
    kestle::Handle<kestle::GameObject> bo(&b->gameObject());
    // In the other modes the boss has 1.5 s for its death animation and then sinks for 2 s, so
    // doSuccess follows about 3.5 s after the deciding hit.
    Timer::callLater(1.5f, [self, bo] {
        auto* o = bo.get();
        if (!o) return;
        tween::moveY(o->transform(), -8.0f, 2.0f)->onComplete([self] {
            if (auto* v = self.get()) v->doSuccess();
        });
    }, Timer::Owner(this));
}

void FishBossLevelViewScript::onMsgNewYearDinnerCountOver() {
    // Only a fight under way is decided: a late count-over of an earlier stage's controls
    // finds the next view still in its eat phase.
    if (mgrGame::usingModeId != 28 || !fishBossScript || !bFighting_ || bAttackCompleted) return;
    bAttackCompleted = true;
    // 14 is the highest count boss::dishesFor gives, reached at 100 percent, so one dish short is
    // a loss.
    if (fishBossScript->getShowedDishCount() < 14) doFaild();
    else doSuccess();
}

// --- the outcome --------------------------------------------------------------------------

void FishBossLevelViewScript::doSuccess() {
    // The first outcome wins: doSuccess, doFaild and abandonStage all set this flag, so a late
    // timer or message cannot finish the stage twice.
    if (bEnded_) return;
    bEnded_ = true;
    bAttackCompleted = true;
    if (auto* s = stageRef.get()) s->bFishBossFighting = s->bForceCameraMoveToTarget = false;
    const int mode = mgrGame::usingModeId;
    if (mode != 28) mgrSound::playSoundById("10204");
    // The best of mode 26 belongs to the stage just played, not to the next one.
    playedShowingStageId_ = mgrGame::getShowingStageId();
    // Moves the current stage on, so what the end panels need of the played stage has to be taken
    // before this call.
    mgrGame::finishStage(mgrGame::getCurrStageId());
    kestle::Log::info("boss: won, stage " + std::to_string(mgrGame::getCurrStageId()) + " is next");
    showSuccessEnd(closingAction);
}

void FishBossLevelViewScript::doFaild() {
    if (bEnded_) return;
    bEnded_ = true;
    bAttackCompleted = true;
    if (auto* s = stageRef.get()) s->bFishBossFighting = s->bForceCameraMoveToTarget = false;
    // The stage id stays the same here, so showFaildEnd can ask for the ids directly, unlike the
    // won stage, which needs playedShowingStageId_.
    mgrGame::resetStage(mgrGame::getCurrStageId(), false);
    kestle::Log::info("boss: lost, stage " + std::to_string(mgrGame::getCurrStageId()) + " again");
    showFaildEnd(closingAction);
}

void boss_panels::openMainGameResult(int damage, const std::function<void()>& close) {
    // The chain is built from its end: the chest is the continuation of the result panel, and
    // `close` that of the chest. The lambda holds a copy of `close` because the panels stay open
    // after this function returns.
    const auto prize = [close] {
        if (!ProgressPanels::openPanel(PANEL_PRIZE, PanelPrizeContext{0, close}) && close) close();
    };
    if (!ProgressPanels::openPanel(PANEL_RESULT_MAIN_GAME, PanelResultMainGameContext{prize, damage})) prize();
}

void FishBossLevelViewScript::showSuccessEnd(const std::function<void()>& close) {
    const int mode = mgrGame::usingModeId;
    auto* hole = currPlayerHoleRealScript.get();
    const float eaten = hole ? hole->getEatedPercent() : 0.0f;
    if (mode == 26 || mode == 28) {
        if (mode == 26) {
            // Uses the id saved by doSuccess, since finishStage has already run.
            if (hole) mgrGame::setStageMaxEnergy(playedShowingStageId_, hole->getCurrStageEatedCount(), eaten);
            GameStatistics::statisCommonEventOnce("123456");
        }
        boss_panels::openMainGameResult(int(std::floor(eaten)), close);
        return;
    }
    if (mode == 24) {
        D::DispatchEvent("MSG_VERRIN_GAME_SUC");
        // The callback holds `close` and nothing of the view, so the chest and the closing step do
        // not depend on the view living through the 2 s.
        Timer::callLater(2.0f, [close] {
            if (!ProgressPanels::openPanel(boss_panels::PANEL_PRIZE, PanelPrizeContext{0, close})) close();
        });
        return;
    }
    // A delay of 0 leaves the dialog to the timer, outside the call that decided the fight.
    Timer::callLater(0.0f, [mode, close] {
        D::DispatchEvent("MSG_FISH_BOSS_CAN_MOVE");
        mgrSound::playSoundById("10206");
        endDialog(boss::successText(mode), close);
    }, Timer::Owner(this));
}

void FishBossLevelViewScript::showFaildEnd(const std::function<void()>& close) {
    const int mode = mgrGame::usingModeId;
    auto* hole = currPlayerHoleRealScript.get();
    const float eaten = hole ? hole->getEatedPercent() : 0.0f;
    if (mode == 24) {
        D::DispatchEvent("MSG_VERRIN_GAME_FAIL");
        // The consolation money follows the eaten share of 10000: 25 percent gives 2500 coins.
        const int money = int(std::floor(eaten / 100.0f * 10000.0f));
        Timer::callLater(2.0f, [close, money] {
            PanelResultSuccessInFishBossContext c{true, close, money};
            if (!ProgressPanels::openPanel(boss_panels::PANEL_RESULT_SUCCESS_IN_FISH_BOSS, c)) close();
        });
        return;
    }
    if (mode == 26 || mode == 28) {
        int damage = int(std::floor(eaten));
        if (mode == 26) {
            // Attempts are counted here, on a lost stage of mode 26; showSuccessEnd adds none.
            mgrGame::addStageAttemptCount(mgrGame::getShowingStageId(), 1);
            if (hole) mgrGame::setStageMaxEnergy(mgrGame::getShowingStageId(), hole->getCurrStageEatedCount(), eaten);
            auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId());
            // Eating enough counts as full damage even though the fight was lost: with a target of
            // 80, an eaten 82.4 reports 100, while 79.9 reports 79.
            if (row && eaten >= float(row->showNextWordEatedPercent)) damage = 100;
            GameStatistics::statisCommonEventOnce("123456");
        }
        boss_panels::openMainGameResult(damage, close);
        return;
    }
    Timer::callLater(0.0f, [mode, close] { endDialog(boss::failureText(mode), close); }, Timer::Owner(this));
}

// --- clean-up -----------------------------------------------------------------------------

void FishBossLevelViewScript::onRemoved() {
    loopTimer.stop();
    // The sequence lives outside the view, so it is stopped here rather than left to run its
    // remaining throws.
    if (adAttackSeq) adAttackSeq->kill();
    adAttackSeq.reset();
    // An effect may have been destroyed already; its handle is then null and is passed over.
    for (auto it = effObjects.rbegin(); it != effObjects.rend(); ++it)
        if (auto* e = it->get()) kestle::destroy(e);
    effObjects.clear();
}

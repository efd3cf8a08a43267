// The stage view of the boss fights (modes 14, 20, 22, 24, 26 and 28). A boss stage has
// two phases:
//   1. The eat phase: the hole swallows objects against a clock that starts at the
//      first touch of the joystick; it ends when the clock runs out or the stage's eat
//      target is reached.
//   2. The fight: the hole is brought to the middle of the stage and stops, the camera
//      turns to the boss, and the player throws the swallowed objects at it with the
//      main game panel's boss controls. The boss walks towards the hole from the first
//      throw; it is beaten when the damage reaches its hit points, and the player loses
//      when it reaches z 2.
//
// The boss comes from the template at the stage row's param1, loaded while the eat
// phase runs. No fight starts before it has loaded: a template that fails (or never
// arrives by the end of the eat phase) ends the stage cleanly with a log line, the
// stage reset.
//
// Every difference between the modes comes from the current mode, not from the class:
// the subclasses (SummerFishBossLevelViewScript and the others) only name the view's
// variant. Subclasses that extend the start or the per-frame step run the base first;
// the army fight overrides showButton and adds its own start (onViewStarted).
#pragma once
#include "gameplay/stage/LevelViewScript.h"

#include "framework/timer/Timer.h"
#include "platform/kestle/Template.h"
#include "platform/tween/Sequence.h"
#include "progress/mgrGame.h"

#include <glm/glm.hpp>

#include <any>
#include <memory>
#include <string>
#include <vector>

class FishBossScript;
class AttackEatObjectScript;

class FishBossLevelViewScript : public LevelViewScript {
public:
    kestle::Handle<FishBossScript> fishBossScript;
    kestle::Handle<kestle::GameObject> sceneObj;
    kestle::Handle<kestle::GameObject> cameraAttackHolderObj;
    kestle::Handle<kestle::GameObject> cameraFaildHolderObj;
    kestle::Handle<kestle::GameObject> adAttackObject;
    kestle::Handle<kestle::GameObject> verrinAttackObject;
    kestle::Handle<kestle::GameObject> effectBompObject;
    std::string eatTypeIcon1, eatTypeIcon2, eatTypeIcon3, eatTypeIcon4;
    std::vector<kestle::Handle<kestle::GameObject>> mainGameAttackObjList;
    bool bStartBackTime = false;
    Timer loopTimer;
    int goneTimeCount = 0;
    int maxTimeCount = 0;
    float powerCoefficient = 1;
    bool bStartAttack = false;
    bool bAttackCompleted = false;
    bool bPauseBackTime = false;
    std::vector<kestle::Handle<kestle::GameObject>> effObjects;
    int attackedEatedPoint = 0;
    tween::SequencePtr adAttackSeq;
    bool bEatedAllObject = false;
    bool bPauseMove = false;
    glm::vec3 fishBossOriginPos{0.0f};
    bool bShootOver = false;
    std::vector<std::string> hitEffList;

    // Where the boss stands when placed (mode 26: 4 further away), where it wins, and
    // how long the mode-14 win waits for the fallen boss to be swallowed.
    static constexpr glm::vec3 kBossStart{0.0f, 0.0f, 16.65f};
    static constexpr float kMainGameExtraZ = 4.0f;
    static constexpr float kLoseZ = 2.0f;
    static constexpr float kSwallowWaitSeconds = 8.0f;
    static constexpr int kAdAddSeconds = 30;
    static constexpr int kAdThrowFactor = 30;

    void onBegin() override;
    void onFrame() override;
    void onRemoved() override;

    // The switch to the fight (also the add-time offer's decline).
    void doFight();
    void doSuccess();
    virtual void doFaild();
    virtual void showButton() {}
    // progress: the fraction of the boss's hit points left.
    void setFishBossProgress(float progress);

    // The boss's hit points for the current stage and hole.
    int bossHitPoints() const;
    // The fight is decided, or its end ran.
    bool isDecided() const { return bAttackCompleted; }
    bool isEnded() const { return bEnded_; }
    // The clock's total for the current mode and levels.
    int clockTotalNow() const;

    // Message handlers (registered at start).
    void onMsgJoyStickerBegin();
    void onClockTick();
    // A press of the controls; the money throw of mode 24 reads more of the record.
    virtual void onMsgItemAttack(const std::any& d);
    void onMsgFishBossAttacked(const std::any& d);
    void onMsgAdAttack();
    void onMsgAdAddTime();
    void onMsgTimeLevelUpgrade();
    void onMsgAddForeverTime(const std::any& d);
    void onMsgShowCountDownTime();
    void onMsgAttackAdClicked();
    void onMsgNewYearDinnerCountOver();

    // The common throw: `count` objects of eat type `type` (an ad throw: new ad objects).
    // The ad attack throws through it too, so a mode with a throw of its own overrides it.
    // Mode 26 passes everything on to attackMainGameFishBoss.
    virtual void attackFishBoss(int type, int count, bool ad);
    // Mode 26: new copies of mainGameAttackObjList's entry for the type (entry 3 for an
    // ad throw); the hole keeps its load.
    void attackMainGameFishBoss(int type, int count, bool ad);
    // Mode 24: a row of `count` money bills. leftAttackCount is the number of attacks left,
    // this one included: the landing of the last one decides the fight (won when
    // canDefeat), and a press with none left loses at once when the win is not allowed.
    void attackVerrinFishBoss(int type, int count, int leftAttackCount, bool canDefeat, bool ad);
    // A mode-24 bill counted at its landing: every bill takes 1 % off the boss.
    void onMsgVerrinFishBossAttacked(AttackEatObjectScript* hit);

protected:
    // The boss's walk per second in the current mode.
    virtual float walkSpeed() const;
    // The mode's end after a win or a loss; `close` is the closing action.
    virtual void showSuccessEnd(const std::function<void()>& close);
    virtual void showFaildEnd(const std::function<void()>& close);
    // One thrown object counted (from its trigger message or its carrier's landing).
    void countHit(AttackEatObjectScript* hit);
    // Called once, when the view has started as the stage's current view (after the
    // base's registrations); a subclass adds its own there.
    virtual void onViewStarted() {}
    bool isViewStarted() const { return bStarted_; }
    // Hides a thrown object that has hit or landed and hands its trail back; false when
    // it was gone or hidden already (each object counts once).
    bool retireThrown(AttackEatObjectScript* hit);
    // A new hit effect at `at`, kept in effObjects.
    void spawnHitEffect(const glm::vec3& at);
    // A new throw's carrier at the world origin, child of the view.
    kestle::GameObject* newCarrier();
    // Jumps a carrier at the boss and counts its children's hits when it lands.
    void flyCarrier(kestle::GameObject& carrier, int type, bool ad);
    // Gives a thrown object its AttackEatObjectScript and makes it fly without physics.
    static AttackEatObjectScript* arm(kestle::GameObject& obj, int eatType);

private:
    void registerMessages();
    void requestBoss();
    void onBossLoaded(const std::shared_ptr<kestle::Template>& t);
    void bossMissing(const std::string& why);
    void tryStart();
    void abandonStage();
    void onFightCameraArrived();
    void showAttackUi();
    void restartLoop();
    void startAttack(bool requireAnimator);
    void walkStep();
    void lose();
    void win();
    void refreshHoleTimer(bool fullRing);
    void playBoss(const char* state, bool requireAnimator = true);
    kestle::GameObject* mainCamera() const;
    kestle::GameObject* takeThrown(int type, bool ad);

    std::string bossAddress_;
    bool bBossFailed_ = false;
    bool bEnded_ = false;
    bool bFightPending_ = false; // the eat phase ended before the boss arrived
    bool bFighting_ = false;
    bool bStarted_ = false;
    bool bSwallowWait_ = false; // mode 14: the beaten boss lies on the stage
    int playedShowingStageId_ = 0; // the showing stage when the fight was won
};

class SummerFishBossLevelViewScript : public FishBossLevelViewScript {};
class VerrinFishBossLevelViewScript : public FishBossLevelViewScript {};
class LuoBoFishBossLevelViewScript : public FishBossLevelViewScript {};
class MainGameFishBossLevelViewScript : public FishBossLevelViewScript {};

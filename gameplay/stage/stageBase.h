// The stage controller, on the base stage template (instantiated once for the run).
// Every frame it moves the hole's root by the joystick times the hole speed; after the
// frame the camera rig "MainCamera" follows the hole with a critically damped step. It
// sets the hole's scale, the camera offset and gravity for the scale level and mode,
// keeps the pause reasons and the movement permission, shows the money machine's colour
// effects and lends it the money-fly particles.
//
// Movement runs only in play: not paused, not moving to the next view, no view load
// under way, a current view present, not waiting for the continue button, no donut
// quick-time event and no boss fight.
//
// Stage views (stageBaseViews.cpp): the controller loads the current view on a mode
// change or a reset, preloads the next one when enough is eaten, shows the "next"
// letters, ends the stage at the third letter (or 10 s after the first), moves the hole
// over the bridge to the next view with the result panel on the way, and waits for the
// continue button. A stage end that finds no next view (none preloaded, a late or failed
// load) waits for the load or falls back to reloading the current stage's view, so
// the hole never drives into nothing.
#pragma once
#include "framework/event/IEventListener.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/physics/CharacterController.h"
#include "progress/mgrGame.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class playerHoleScript;
class playerHoleRealScript;
class EatableObjectScript;
class EatableNextScript;
class LevelViewScript;
namespace kestle { class Template; }

// Where the next view goes: its root's world position and its scale.
struct NextViewPlacement {
    glm::vec3 position{0.0f};
    float scale = 1.0f;
};

class stageBase : public kestle::Behaviour, public IEventListener {
public:
    bool isListenerValid() override { return !isDestroyed(); }
    void onCreated() override;
    void onBegin() override {}
    void onFrame() override;
    void onAfterFrame() override;
    virtual bool isPaused() const { return !pauseResoneDict.empty(); }

    kestle::Handle<kestle::GameObject> riverObject;
    kestle::Handle<kestle::GameObject> moneyAddTextObject;
    kestle::Handle<kestle::GameObject> moneyObject;
    kestle::Handle<playerHoleScript> mainRoleScript;
    kestle::Handle<kestle::GameObject> mainRole;
    kestle::Handle<kestle::CharacterController> mainRoleCharacterController;
    kestle::Handle<kestle::GameObject> colorEffectObject;
    kestle::Handle<kestle::GameObject> trialEffectObject;
    std::map<std::string, int32_t> moneyEffectToRefCountDict;
    std::vector<kestle::Handle<EatableNextScript>> nextWordObjectList;
    kestle::Handle<kestle::GameObject> mainCameraObject;
    glm::vec3 cameraTargetPos{0.0f};
    glm::vec3 cameraVelocity{0.0f};
    glm::vec3 direction{0.0f};
    bool bEnableCameraYFollow = true;
    bool bForceCameraMoveToTarget = false;
    // Nothing in the game fills this queue yet; tryDoCameraForceMove works it off.
    std::vector<mgrGame::CommonParamObjectStruct> forceCameraMoveToTargetList;
    std::map<std::string, std::string> pauseResoneDict;
    bool bHandledNotJoySticker = false;
    int32_t nextEatedCount = 0;
    int64_t startNextObjectEatedTime = 0;
    bool bMovingToNext = false;
    kestle::Handle<kestle::GameObject> currStageViewObject, nextStageViewObject;
    bool bLoadingCurrStageView = false, bLoadingNextStageView = false;
    static constexpr float STAGE_VIEW_SCALE = 1;
    bool bWaitStartGame = false;
    static constexpr float BRIGE_LENGTH = 36.5f;
    float originRiverObjectScale = 3;
    bool bHoleAutoMoving = false;
    bool bQteExecuting = false;
    // The main camera's object under the camera rig, or null.
    kestle::GameObject* mainCamera() const;
    bool bFishBossFighting = false;
    bool canMove = true;

    kestle::GameObject* getMoneyFlyParticleObject();
    void putbackMoneyFlyParticle(kestle::GameObject* obj);
    void adaptMoneyEffect();
    EatableObjectScript* tryRemoveOneEatedObject();
    kestle::GameObject* getCurrStageViewObject() const { return currStageViewObject.get(); }
    void adaptHoleScale(bool bShowBigEffect, bool bManual, bool bMainGameUpgrade);
    void tryAdaptDonutHoleScale(bool bForce);
    void doDonutHoleScale(int level, bool bEffect);
    bool calculateDuiZhanHoleScaleLevel();
    void tryDoCameraForceMove();

    // The stage-end rule: at least one letter, and more than 2 or 10 whole seconds since
    // the first. The seconds are the wall clock's (Tools::nowSecond), unless the wall
    // clock was set while waiting: when it disagrees with the engine's real time by more
    // than kClockJumpTolerance, the real time counts, so a clock change neither ends the
    // stage early nor holds it open for good.
    bool isStageEndDue() const;
    static constexpr int kStageEndSeconds = 10;
    static constexpr int64_t kClockJumpTolerance = 2;

    // --- stage views ------------------------------------------------------------------
    // "Assets/Game/res/stage/" + template name + ".prefab".
    static std::string stageViewAddress(const std::string& templateName);
    // How view templates are fetched: by default through mgrDownload (priority 0); a
    // test may serve them itself. The callback gets null when the view cannot be loaded.
    using ViewTemplateCallback = std::function<void(std::shared_ptr<kestle::Template>)>;
    using ViewLoader = std::function<void(const std::string& address, ViewTemplateCallback)>;
    static void setViewLoader(ViewLoader loader);
    // The next view sits behind the bridge: endZ is the current view's end marker,
    // startZ the next view's entry marker (at scale 1), holeScale the hole's local x
    // scale (at least 3 counts).
    static NextViewPlacement placeNextView(float endZ, float startZ, float holeScale);

    // The callback gets whether the view arrived (it is not run for a request ignored
    // while another current-view load runs).
    void loadCurrentStageView(std::function<void(bool loaded)> callback);
    void loadNextStageView();
    void startMoveToNext();
    void cleanEatedNextObjectList();
    void tryAdaptCoinShoot();
    // The message handlers of the stage views.
    void onStageRefresh();
    void onNextEated(EatableNextScript* letter);
    void onTouchContinue();
    void onEatedProgress(float percent);
    void onGameModeChanged();
    void onBackToStartPage();

    // --- the ends of the battle, small-man and flying-saucer modes (stageBaseModes.cpp)
    // Battle lost: its clock pauses and the super revive opens.
    void duiZhanFaild();
    // Battle won: the win banner, then the stage is reset.
    void onDuiZhanSuc();
    // The small-man clock ran out: the clock pauses and the hole stops; an add-time
    // offer opens while the play has offers left, else the game ends with the score.
    void onMsgSmallManNonLeftTime();
    // The saucer's energy is gone: a revive offer when its ad point allows one, else the
    // game ends with the score.
    void onMsgUFONonEnergy();
    // Whether the clock's end gets another add-time offer after `alerted` of them: the
    // remote mode18_add_time_count is the number of offers in a play (-1 and 0: none).
    static bool offersMoreSmallManTime(int alerted);
    // The game-over dialog of modes 18 and 19 ("游戏结束，你本次得分" + score).
    static std::string gameOverText(int score);

    // The seconds a stage end waits for a next view that is still loading before it
    // falls back to the current stage's view.
    static constexpr float kNextViewWaitSeconds = 15.0f;
    // The engine's real time of the first letter (see isStageEndDue).
    float startNextObjectEatedRealTime = 0;
    // The next view's load delivered nothing, or the stage has no row.
    bool bNextStageViewMissing = false;
    // A mode change arrived while a current-view load ran; served when it ends.
    bool bModeChangePending = false;
    // Raised when a next-view load is started or given up on; a late answer of an older
    // load is dropped.
    int nextViewLoadSerial = 0;
    // Raised at each stage end and when a move is given up; a panel's late callback of
    // an older move does nothing.
    int moveToNextSerial = 0;
    // The templates the current and next views were built from.
    std::shared_ptr<kestle::Template> currStageViewTemplate, nextStageViewTemplate;
    // The hole object (the one with playerHoleRealScript), or null.
    playerHoleRealScript* holeReal() const;

    // Camera smoothing time of the follow, seconds.
    static constexpr float kCameraSmoothTime = 0.2f;

private:
    void registerMessages();
    void registerModeEnds();
    void endSmallManGame();
    void endUFOGame();
    // Whether movement runs this frame (the gates of the frame, before the joystick).
    bool inPlay() const;
    void shakeCamera();

    // Stage views (stageBaseViews.cpp).
    LevelViewScript* viewScript(kestle::GameObject* view) const;
    // Hands the view the hole and the controller (and its money machine the controller).
    void prepareView(kestle::GameObject* view);
    // Sum of iEatType over the view's active swallowable objects; each counted one gets
    // `tornado`. Keys and prize boxes are skipped unless `withKeysAndPrizes`.
    int countViewTotal(kestle::GameObject* view, bool tornado, bool withKeysAndPrizes);
    void applyBadPhoneStyle(kestle::GameObject* view);
    // Builds the current view from its template and prepares it; false without a view.
    bool installCurrentView(const std::shared_ptr<kestle::Template>& t, const db_d::RowRef<db_d::stage_view_db>& row);
    void clearHoleLoad();
    void destroyCurrentViewForNext();
    void continueToNextView(bool showResult, int oldStageId);
    void openResult(int oldStageId, std::function<void()> continuation);
    void arriveAtNextView();
    void fallBackToCurrentView();
    // Stops a move to the next view: the hole's moves, the next view and its load.
    void abortMoveToNext();
    // The finishing step of a mode change (`modeChange`) or a reset, 0.1 s after the view.
    void finishViewLoad(bool modeChange);
    // Loads the current view, then the finishing step of a mode change or a reset.
    void loadForFinish(bool modeChange);
    void resetHoleAndCamera();
    glm::vec3 worldOf(kestle::GameObject* view, const char* marker) const;
};

class stage01 : public stageBase {};
class stage02 : public stageBase {};

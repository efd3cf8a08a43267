// The stage controller, on the base stage template (instantiated once for the run).
// Every frame it moves the hole's root by the joystick times the hole speed; after the
// frame the camera rig "MainCamera" follows the hole with a critically damped step. It
// sets the hole's scale, the camera offset and gravity for the scale level and mode,
// keeps the pause reasons and the movement permission, shows the money machine's colour
// effects and lends it the money-fly particles.
//
// Movement runs only in play: not paused, not moving to the next view, no view load
// under way, a current view present, not waiting for the continue button, no donut
// quick-time event and no boss fight. Loading and ending stage views and the end-of-play
// flows of the special modes are the stage-view work built on this class.
#pragma once
#include "framework/event/IEventListener.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/physics/CharacterController.h"
#include "progress/mgrGame.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class playerHoleScript;
class playerHoleRealScript;
class EatableObjectScript;
class EatableNextScript;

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

    // The stage-end rule: at least one letter, and more than 2 or 10 whole seconds (wall
    // clock) since the first.
    bool isStageEndDue() const;
    // The hole object (the one with playerHoleRealScript), or null.
    playerHoleRealScript* holeReal() const;

    // Camera smoothing time of the follow, seconds.
    static constexpr float kCameraSmoothTime = 0.2f;

private:
    void registerMessages();
    // Whether movement runs this frame (the gates of the frame, before the joystick).
    bool inPlay() const;
    kestle::GameObject* mainCamera() const;
    void shakeCamera();
};

class stage01 : public stageBase {};
class stage02 : public stageBase {};

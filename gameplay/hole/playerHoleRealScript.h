// The player's hole object: what it has swallowed (the load, oldest first, and the
// stage's eaten points against the stage target), its full state with the doors that
// cover it, and the attachments the swallowable objects and the stage controller use
// (tornado, cleaner, water level, the too-heavy tip, the magnet flag).
//
// It handles each swallowed object ("MSG_OBJECT_EATED_SUCCESSED"): the load, the eaten
// points and what the mode pays (money, score, experience, power, soldiers) with a
// floating text; the money machine's contact messages open the doors and re-apply the
// full rule; the capacity buffs re-apply it too.
//
// The look (playerHoleLook.cpp, playerHoleSkin.cpp, playerHoleEffects.cpp): the skin
// model (pooled per skin) and the cover colour, the mode bodies (rim, tornado in mode 6,
// cleaner in mode 7, saucer in mode 19) with their eat checks, the point light of the
// scale level, the three guide arrows (re-evaluated every 0.1 s, aimed every frame), the
// boss-mode magnet and level ring, and the effects that ads and events switch on.
// Timers and tweens it starts belong to the hole object and stop with it.
// Lists hold weak handles: a swallowed object destroyed elsewhere is skipped.
#pragma once
#include "progress/ItemMoney.h"
#include "framework/event/IEventListener.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Light.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/Template.h"
#include "framework/timer/Timer.h"
#include "platform/tween/Sequence.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DonutEatableObjectScript;
class EatableObjectScript;
class ItemChangeEvent;
class MoneyMachineScript;
class NextWordScript;
class ProgressUnlockScript;

class playerHoleRealScript : public kestle::Behaviour, public IEventListener {
public:
    bool isListenerValid() override { return !isDestroyed(); }
    void onBegin() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onRemoved() override;

    std::vector<kestle::Handle<EatableObjectScript>> eatedObjectList;
    std::vector<kestle::Handle<EatableObjectScript>> fishBossEateObject;
    bool bMoneyMachineHited = false;
    bool bUpgradeMachineHited = false;
    bool bFullCapacity = false;
    float currStageTotalEatedCount = 1;
    float currStageEatedCount = 0;
    tween::SequencePtr seqHoleObject;
    // The boss-mode magnet is running (read by the swallowable objects).
    bool isAttract = false;

    // The floating number template, used when the "moneyAddText" pool has no spare one;
    // without it the stage controller's model (moneyAddTextObject) is copied.
    std::shared_ptr<kestle::Template> moneyAddTextObject;
    // The burst played when the prize box is swallowed; made on first use.
    kestle::Handle<kestle::GameObject> mainGameChangeSkinEffObj;
    // The shown flying saucer of mode 19 (hidden while it is downed).
    kestle::Handle<kestle::GameObject> UFOOwnSkinObject;
    // The donut mode's fire and smoke (may be absent): a swallowed bonfire makes the hole
    // smoke, paper swallowed while it smokes sets it on fire for 3 s.
    kestle::Handle<kestle::GameObject> donutFireObject, donutSmokeObject;
    bool bShowingFire = false;
    bool bShowingFireSmoke = false;
    Timer timerHideFire;
    static constexpr float kDonutFireSeconds = 3.0f;

    // Attachments set on the template.
    kestle::Handle<kestle::GameObject> leftFullDoorObject, rightFullDoorObject, fullObjectContainer, holeObject;
    kestle::Handle<kestle::GameObject> waterHoleObject;
    kestle::Handle<kestle::GameObject> tornadoObject, tornadoTooHeavyObject, cleanerObject;
    // The look: light, arrows, cover, mode bodies and the holders of their models, eat
    // checks, shader and collider objects, the boss-mode ring, the attraction check and
    // the main-game count-down. Optional ones may be left unset.
    kestle::Handle<kestle::Light> holePointLightObject;
    kestle::Handle<kestle::GameObject> moneyIndicatorObject, upgradeIndicatorObject, nextIndicatorObject;
    kestle::Handle<kestle::GameObject> holeCoverObject;
    kestle::Handle<kestle::GameObject> tornadoOwnSkinObject, cleanerOwnSkinObject;
    kestle::Handle<kestle::GameObject> hitCheckActiveRigidCheckObject, hitCheckTornadoRigidCheckObject,
        hitCheckCleanerRigidCheckObject, hitCheckUFORigidCheckObject;
    kestle::Handle<kestle::GameObject> smallManRigidCheckObject, smallManXiFuRigidCheckObject;
    kestle::Handle<kestle::GameObject> ufoObject, ufoBombEffHolder;
    kestle::Handle<kestle::GameObject> shaderHole, holeCollider;
    kestle::Handle<ProgressUnlockScript> scriptProgressUnlock;
    kestle::Handle<kestle::GameObject> ActiveRigidCheckObject;
    kestle::Handle<kestle::GameObject> countDownTimeObj;

    // The look's state.
    bool bCanShowNextIndicator = false; // the stage-end arrow may show
    kestle::Handle<MoneyMachineScript> currMoneyMachineScript;
    // The upgrade machine of the view: its object (named "UpgradeArea").
    kestle::Handle<kestle::GameObject> currUpgradeMachineScript;
    kestle::Handle<NextWordScript> currNextWordScript;
    bool bShowUpgradeOnce = false; // money was earned since the upgrade arrow was last cleared
    int currUsingSkinId = 0;
    kestle::Handle<kestle::GameObject> currUsingSkinObject;
    bool bAutoMoving = false; // being moved to the next stage
    bool bTornado = false;
    bool bLoadedTornadoOwnSkin = false, bLoadingPlayerShakeBumpParticle = false, bLoadedCleanerOwnSkin = false;
    bool bUFO = false;
    bool bLoadedUFOOwnSkin = false;
    kestle::Handle<kestle::GameObject> shakeBompParticleObject;
    tween::SequencePtr seqUFOObject; // the saucer's bob
    kestle::Handle<kestle::GameObject> ufoBombEffObj, mainGameUpgradeScaleEffObj, mainGameXuanFengEffObj,
        mainGameShaChenBaoEffObj, mainGameCiXiEffObj;
    float attractionRadius = 5;

    void setStageTotalEatedCount(int value);
    int getStageTotalEatCount() const { return static_cast<int>(currStageTotalEatedCount); }
    int getCurrStageEatedCount() const { return static_cast<int>(currStageEatedCount); }
    int getStageEatedCount() const { return getCurrStageEatedCount(); }
    float getEatedPercent() const;
    int getEatedObjectCountByType(int eatType) const;
    EatableObjectScript* tryRemoveOneEatedObjectByType(int eatType);
    EatableObjectScript* tryRemoveOneEatedObject();
    int checkCurrStageMoney() const;
    // The swallowed donut objects of flags 10 to 15 (the rabbits), newest first; nothing
    // when the load is empty.
    std::optional<std::vector<DonutEatableObjectScript*>> getRabbitEatedObjecgtList() const;
    void showFireSmoke();
    void hideFireSmoke();
    void showFire();
    void hideFire();
    void onlyCleanEatedObjecgtList();
    bool isCapacityFull() const { return bFullCapacity; }
    void changeHoleCapacityFullStatus(bool full);
    // The full rule: full when the capacity is at most the load, except in the modes
    // that never fill (isNeverFullMode); doors follow the flag.
    void adaptHoleCapacity();
    static bool isNeverFullMode(int mode);
    // Destroys every swallowed object of both lists, empties them, eaten points 0.
    void cleanEatedObjecgtList();

    // Message handlers.
    void onMsgEnterMoneyMachineCollider();
    void onMsgOutMoneyMachineCollider();
    void onMsgAdDoubleHoleCapacity();
    void onMsgAdInfiniteHoleCapacity();
    void onMsgObjectEatedSuccessed(EatableObjectScript& e);
    void onMsgEnemyObjectEatedSuccessed() {}
    // The payload is the swallowed computer hole, whose killed text shows after the money text.
    void onMsgPlayerKillEnemyHole(const std::any& killed = {});
    void onMsgBattleGameRevive();

    // Eat type 1, 2, 3 play "10210", "10211", "10212"; other types nothing.
    static void playSoundByEatType(int iEatType);
    // The mode's pay for one swallowed object (after the load and points are counted).
    void payByMode(EatableObjectScript& e);
    // Pulses the too-heavy tip (twice), unless it is already shown.
    void showTornadoNotEnoughtTip();

    // The look (stage machines, light and mode bodies, skin, arrows, effects).
    void refreshStageMachine();
    // Light range of the scale level (forceLv below 0: the current one) and the bodies
    // shown for the mode.
    void adaptHolePointLight(int forceLv);
    // In the boss modes: buys the next scale level when the money covers its cost (the
    // showing stage's type-1 price x the level's upgrade ratio), then, while the ring is
    // shown, sets it to the money before the purchase over that cost. Nothing calls it.
    void fishBossLevelRadiusup();
    // money / cost in 0..1, both brought to one unit; 0 when their units are more than
    // 3 steps apart, 1 for a cost of nothing.
    static float moneyRatio(const ItemMoney& money, const ItemMoney& cost);
    // Eat checks and mode bodies of the current mode.
    void adaptMode();
    void changeTornadoStatus(bool b);
    void changeCleanerStatus(bool b);
    void changeUFOStatus(bool b);
    // Mode 7: the cleaner's backpack grows with the load.
    void adaptCleanBeibao();
    void refreshUsingSkin();
    // Puts the skin model back in its pool; no skin afterwards.
    void cleanSkin();
    void adaptHoleColorWithSkin();
    void resetSkinEulerAngles();
    void playUpgradeScaleEff();
    void changeNextIndicateState(bool show, bool force);
    void hideXuanFengEff();
    void hideShaChenBaoEff();
    // The 0.1 s loop: which arrows show.
    void onTimerLoop();
    // Capsule radius of the boss-mode attraction check for the mode, the scale level and
    // the magnet item "830"; nothing outside the boss modes.
    static std::optional<float> attractRadius(int mode, int level, float holeScale, int magnetAmount);
    // The asset address of an effect by name.
    static std::string effectAddress(const std::string& name);

    // Message handlers of the look.
    void onMsgHoleScaleLevelUpgradeSuc() { adaptHolePointLight(-1); }
    void onMsgShowContinueUi();
    void onMsgShowHoleUpgradeEffect();
    void onMsgPlayerItemMoneyChanged(bool added) { if (added) bShowUpgradeOnce = true; }
    void onMsgUsingSkinChanged();
    void onMsgJoyStickerBegin(bool fromMove = false);
    void onMsgJoyStickerEnd(bool fromMove = false);
    void onMsgStartMoveToNext();
    void onMsgCompleteMoveToNext();
    void onMsgPlayerShakeBumpParticle();
    void onMsgItemChange(const ItemChangeEvent& e);
    void onMsgUFOBomb();
    void onMsgUFOGameRevive();
    void onMsgShowXuanFengEff();
    void onMsgShowShaChenBaoEff();

private:
    void registerMessages();
    void registerLookMessages();
    // Runs fn once after `seconds` on a timer owned by the hole object (stopped when
    // the hole goes).
    void later(float seconds, std::function<void(playerHoleRealScript&)> fn);
    void refreshTornadoLook();
    void refreshCleanerLook();
    void alignCleanerCheck();
    bool skinAllowsRotation() const;
    void attachSkin(kestle::GameObject& model, int skinId);
    void onSkinLoaded(int requestedId, const std::shared_ptr<kestle::Template>& t);
    void updateArrows();
    void updateJoystickFacing();
    void updateBossProgress();
    void playJoystickState(const char* state, bool eatParticle);
    // The effect in `slot`, loaded under `holder` (the hole when null) the first time;
    // `use` runs once it exists. Requests while it loads are ignored.
    using EffectUse = std::function<void(playerHoleRealScript&, kestle::GameObject&)>;
    void withEffect(kestle::Handle<kestle::GameObject> playerHoleRealScript::*slot, bool playerHoleRealScript::*loading,
                    const std::string& address, kestle::GameObject* holder, EffectUse use);
    void showToggledEffect(kestle::Handle<kestle::GameObject> playerHoleRealScript::*slot,
                           bool playerHoleRealScript::*loading, bool playerHoleRealScript::*wanted, const char* name);
    void hideToggledEffect(kestle::Handle<kestle::GameObject> playerHoleRealScript::*slot,
                           bool playerHoleRealScript::*wanted);
    void startUFOBob();

    std::vector<Timer> timers_;
    Timer loopTimer_;
    // The skin the model in currUsingSkinObject is a model of (its pool key).
    int modelSkinId_ = 0;
    bool bLoadingTornadoOwnSkin_ = false, bLoadingCleanerOwnSkin_ = false, bLoadingUFOOwnSkin_ = false;
    bool bLoadingUpgradeScale_ = false, bLoadingXuanFeng_ = false, bLoadingShaChenBao_ = false, bLoadingCiXi_ = false,
         bLoadingUfoBomb_ = false;
    bool bWantXuanFeng_ = false, bWantShaChenBao_ = false, bWantCiXi_ = false;
    void swallowPrizeBox();
    // A pooled floating text at (hole x, height, hole z + 0.3).
    void showText(const std::string& value, float height, bool powerIcon = false);
    void closePlayerHole();
    void openPlayerHole();
    static void dropGone(std::vector<kestle::Handle<EatableObjectScript>>& list);
    kestle::Handle<kestle::GameObject> stageTextModel_;
};

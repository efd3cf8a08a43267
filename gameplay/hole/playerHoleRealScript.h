// The player's hole object: what it has swallowed (the load, oldest first, and the
// stage's eaten points against the stage target), its full state with the doors that
// cover it, and the attachments the swallowable objects and the stage controller use
// (tornado, cleaner, water level, the too-heavy tip, the magnet flag).
//
// It handles each swallowed object ("MSG_OBJECT_EATED_SUCCESSED"): the load, the eaten
// points and what the mode pays (money, score, experience, power, soldiers) with a
// floating text; the money machine's contact messages open the doors and re-apply the
// full rule; the capacity buffs re-apply it too. Skins, indicators and the mode bodies
// are the hole's look and come with their own handlers.
// Lists hold weak handles: a swallowed object destroyed elsewhere is skipped.
#pragma once
#include "framework/event/IEventListener.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Light.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/Template.h"
#include "platform/tween/Sequence.h"

#include <memory>
#include <string>
#include <vector>

class EatableObjectScript;
class ProgressUnlockScript;

class playerHoleRealScript : public kestle::Behaviour, public IEventListener {
public:
    bool isListenerValid() override { return !isDestroyed(); }
    void onBegin() override;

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

    void setStageTotalEatedCount(int value);
    int getStageTotalEatCount() const { return static_cast<int>(currStageTotalEatedCount); }
    int getCurrStageEatedCount() const { return static_cast<int>(currStageEatedCount); }
    int getStageEatedCount() const { return getCurrStageEatedCount(); }
    float getEatedPercent() const;
    int getEatedObjectCountByType(int eatType) const;
    EatableObjectScript* tryRemoveOneEatedObjectByType(int eatType);
    EatableObjectScript* tryRemoveOneEatedObject();
    int checkCurrStageMoney() const;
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
    void onMsgPlayerKillEnemyHole();
    void onMsgBattleGameRevive();

    // Eat type 1, 2, 3 play "10210", "10211", "10212"; other types nothing.
    static void playSoundByEatType(int iEatType);
    // The mode's pay for one swallowed object (after the load and points are counted).
    void payByMode(EatableObjectScript& e);
    // Pulses the too-heavy tip (twice), unless it is already shown.
    void showTornadoNotEnoughtTip();

private:
    void registerMessages();
    void swallowPrizeBox();
    // A pooled floating text at (hole x, height, hole z + 0.3).
    void showText(const std::string& value, float height, bool powerIcon = false);
    void closePlayerHole();
    void openPlayerHole();
    static void dropGone(std::vector<kestle::Handle<EatableObjectScript>>& list);
    kestle::Handle<kestle::GameObject> stageTextModel_;
};

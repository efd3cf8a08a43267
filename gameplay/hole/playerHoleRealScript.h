// The player's hole object: what it has swallowed (the load, oldest first, and the
// stage's eaten points against the stage target), its full state with the doors that
// cover it, and the attachments the swallowable objects and the stage controller use
// (tornado, cleaner, water level, the too-heavy tip, the magnet flag).
//
// This is the hole's bookkeeping part; paying for swallowed objects by mode, skins,
// indicators and the message handlers come with the rest of the hole's work.
// Lists hold weak handles: a swallowed object destroyed elsewhere is skipped.
#pragma once
#include "framework/event/IEventListener.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/tween/Sequence.h"

#include <vector>

class EatableObjectScript;

class playerHoleRealScript : public kestle::Behaviour, public IEventListener {
public:
    bool isListenerValid() override { return !isDestroyed(); }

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

    // Attachments set on the template.
    kestle::Handle<kestle::GameObject> leftFullDoorObject, rightFullDoorObject, fullObjectContainer, holeObject;
    kestle::Handle<kestle::GameObject> waterHoleObject;
    kestle::Handle<kestle::GameObject> tornadoObject, tornadoTooHeavyObject, cleanerObject;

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
    // Pulses the too-heavy tip (twice), unless it is already shown.
    void showTornadoNotEnoughtTip();

private:
    void closePlayerHole();
    void openPlayerHole();
    static void dropGone(std::vector<kestle::Handle<EatableObjectScript>>& list);
};

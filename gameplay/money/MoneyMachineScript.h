// The money machine of a stage view. While the hole stands in its trigger it takes the
// hole's load one object at a time, oldest first, at an interval that shrinks from
// 0.4 s towards one a frame; each object jumps into the machine's "Glass", its colour
// effect shows, and a bill (MoneyScript) worth the object's price slides out onto a grid
// in front of the machine, layer on layer of 25. The sold object is destroyed then.
// Leaving after a sale may offer the rewarded-ad payout popup ("PanelOutputMoney").
//
// The machine does nothing until the stage controller sets stageRef. It talks to the
// hole through "MSG_ENTER_MONEY_MACHINE_COLLIDER" / "MSG_OUT_MONEY_MACHINE_COLLIDER".
// The machine's parent must hold "AnimPoint0", "AnimPoint1", "GridStartPoint" and
// "Glass"; bill positions are local to that parent.
#pragma once
#include "gameplay/stage/StagePanels.h"
#include "progress/ItemMoney.h"

#include "platform/kestle/Collider.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/tween/Sequence.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class stageBase;
class MoneyScript;
class EatableObjectScript;

class MoneyMachineScript : public kestle::Behaviour {
public:
    kestle::Handle<stageBase> stageRef;
    bool bHitRole = false;
    float intervalGetFromRole = 0.4f;
    float currIntervalGetFromRole = 0.4f;
    float lastGetFromRoleTime = 0;
    glm::vec3 lpMoneyBegin{0.0f}, lpMoneyEnd{0.0f}, lpMoneySortBegin{0.0f};
    int countZ = 5;
    int countHorizital = 5;
    std::vector<kestle::Handle<MoneyScript>> listMoney;
    kestle::Handle<kestle::GameObject> arrow1Obj, arrow2Obj;
    kestle::Handle<kestle::GameObject> eatObjectBumbHolder;
    bool bPopItem = false;
    std::vector<tween::SequencePtr> listTmpSeq;

    static constexpr int kLayerSlots = 25;
    static constexpr const char* PANEL_OUTPUT_MONEY = "PanelOutputMoney";

    void onBegin() override;
    void onFrame() override;
    void onRemoved() override;
    void onContactBegin(kestle::Collider& other) override;
    void onContactEnd(kestle::Collider& other) override;

    // Frees slot `index` when it is in the list and holds a live bill.
    void moneyDestroy(int index);
    // Prints a bill worth the price of `iEatType`; its colour's effect count drops when
    // it lands. Null when there is no bill model.
    MoneyScript* createMoney(int iEatType, int colorType);

    // The slot a new bill takes: the first empty one, growing the grid by a layer of 25
    // empty slots when none is.
    int takeFreeSlot();
    // A slot's local position (in the machine's parent), without the random jitter:
    // layer = slot / 25, column = (slot % 25) % countZ, row = (slot % 25) / countZ.
    glm::vec3 slotPosition(int slot) const;
    // The wait before the next take while the hole stays: more than half the interval.
    bool isTakeDue(float now) const { return now - lastGetFromRoleTime > currIntervalGetFromRole * 0.5f; }

    // The payout on offer: the next-level cost of scale when it is worth at least the
    // speed and capacity costs, else that of speed.
    static ItemMoney computePayout();
    // Seconds since the payout offer was last shown, safe against a wall-clock change.
    static double secondsSinceOfferShown();
    // Tests: forgets the monotonic mark of the last offer.
    static void resetOfferClock();

private:
    kestle::GameObject* parentObject() const;
    void takeOne();
    void tryPayoutOffer();
    void onObjectArrived(kestle::Handle<EatableObjectScript> e, kestle::Handle<kestle::GameObject> particle);
    kestle::Handle<kestle::GameObject> glass_;
};

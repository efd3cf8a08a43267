// The money machine and its bills without driving: the take interval series and its
// reset, the grid's slots as it grows by layers of 25, bills paid below -2 (and not
// above), the ways a bill goes into the hole, the payout offer by value and its
// cooldown across wall-clock changes, and sold objects that do not outlive the sale.
#include "MoneyFixture.h"

#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/money/MoneyMachineScript.h"
#include "gameplay/money/MoneyScript.h"
#include "gameplay/numbers/MoneyAddTextScript.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "gameplay/stage/stageBase.h"

#include "progress/ProgressPanels.h"

#include "framework/config/cop_db.h"
#include "framework/const/POOL_KEY_TYPE.h"
#include "framework/pool/Pool.h"
#include "framework/utils/Tools.h"
#include "framework/utils/Tools3D.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"

#include <chrono>
#include <optional>

namespace {

using gameplay_test::MoneyFixture;
using kestle::GameObject;
using progress_test::MessageLog;

// The expected start of the bill grid in the machine's local space, compared with lpMoneySortBegin
// before the slot offsets are checked.
const glm::vec3 kGridStart{0.0125f, 0.001f, -0.1025f};

// Puts a hole and a machine under one stage without any driving. The hole has two trigger spheres:
// its own, which the machine reacts to, and the PlayerMoneyCheck child, which collects bills.
// Tests send the trigger events by hand and step frames to let the scripts react.
class Machine : public MoneyFixture {
protected:
    void SetUp() override {
        MoneyFixture::SetUp();
        gameplay::setupPhysicsLayers();
        auto* root = GameObject::create("stage");
        auto* holeRoot = GameObject::create("playerHole", root);
        hole = makeHole(root);
        holeCollider = hole->gameObject().addComponent<kestle::SphereCollider>();
        holeCollider->setIsTrigger(true);
        auto* check = GameObject::create("PlayerMoneyCheck", &hole->gameObject());
        check->setLayer(gameplay::kLayerPlayerMoneyCheck);
        moneyCheck = check->addComponent<kestle::SphereCollider>();
        moneyCheck->setIsTrigger(true);
        auto r = std::make_shared<playerHoleScript>();
        r->holeSceneObject = kestle::Handle<GameObject>(&hole->gameObject());
        holeRoot->addComponent(r);
        stage = root->addComponent<stage01>();
        // The bill and text models stay inactive because they only serve as sources for copies,
        // while the machine itself is loaded active.
        stage->moneyObject = kestle::Handle<GameObject>(load("Assets/Game/res/Money", root));
        stage->moneyAddTextObject = kestle::Handle<GameObject>(load("Assets/Game/res/moneyAddText", root));
        stage->currStageViewObject = kestle::Handle<GameObject>(GameObject::create("view"));
        machineRoot = load("Assets/Game/res/MoneyMachine", stage->currStageViewObject.get(), true);
        // Away from the hole: the tests enter and leave the trigger themselves.
        machineRoot->transform().setPosition({0, 0, 30});
        machine = machineRoot->getComponentInChildren<MoneyMachineScript>();
        // The machine takes nothing without this reference, so it has to be set before a test
        // enters the trigger.
        machine->stageRef = kestle::Handle<stageBase>(stage);
        runFrames(1);
    }
    GameObject* load(const std::string& address, GameObject* parent, bool active = false) {
        auto* o = instance(address, parent);
        if (o) o->setActive(active);
        return o;
    }
    void loadHole(int n, int type = 1) {
        // Colour types cycle through 0, 1 and 2, so 12 objects give four of each.
        for (int i = 0; i < n; ++i) hole->eatedObjectList.emplace_back(swallowed(type, i % 3));
    }
    void enter() { kestle::sendTrigger(machine->gameObject(), *holeCollider, kestle::ContactEvent::Enter); }
    void leave() { kestle::sendTrigger(machine->gameObject(), *holeCollider, kestle::ContactEvent::Exit); }
    // A landed bill of the given type, its collider on.
    MoneyScript* landedBill(int type = 3) {
        auto* bill = machine->createMoney(type, 0);
        // 60 frames are about one second, longer than the flight, so the bill lies in its slot
        // when this returns.
        runFrames(60);
        return bill;
    }

    playerHoleRealScript* hole = nullptr;
    kestle::SphereCollider* holeCollider = nullptr;
    kestle::SphereCollider* moneyCheck = nullptr;
    stageBase* stage = nullptr;
    GameObject* machineRoot = nullptr;
    MoneyMachineScript* machine = nullptr;
};

// Twelve objects are loaded and sampling stops when two remain. That gives ten takes and nine
// gaps, and still leaves a load for the visit after the reset.
TEST_F(Machine, TakeIntervalShrinksToOneAFrameAndResetsOnLeaving) {
    loadHole(12);
    constexpr float dt = 0.0045f; // no threshold is a whole number of frames
    runFrames(60, dt);
    MessageLog msgs({"MSG_ENTER_MONEY_MACHINE_COLLIDER"});
    enter();
    EXPECT_TRUE(machine->bHitRole);
    EXPECT_TRUE(log().contains("MoneyMachineScript roleEnter"));
    std::vector<float> takes;
    size_t left = hole->eatedObjectList.size();
    // The frame limit only ends the loop if taking stalls: 400 frames are 1.8 s, while the nine
    // waits add up to about 0.72 s.
    for (int f = 0; f < 400 && left > 2; ++f) {
        runFrames(1, dt);
        if (hole->eatedObjectList.size() < left) {
            left = hole->eatedObjectList.size();
            takes.push_back(kestle::Time::time());
        }
    }
    pump();
    EXPECT_EQ(msgs.count("MSG_ENTER_MONEY_MACHINE_COLLIDER"), 1u);
    ASSERT_EQ(takes.size(), 10u);
    // The waits after take k: more than half of 0.4 - 0.05 k, then more than 0.008.
    const float waits[] = {0.175f, 0.15f, 0.125f, 0.1f, 0.075f, 0.05f, 0.025f, 0.008f, 0.008f};
    for (size_t k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        const float gap = takes[k + 1] - takes[k];
        // A take happens on the first frame past the wait, so the gap exceeds it by at most one
        // frame. With k = 0 the interval is 0.35 and half of it 0.175; 38 frames give 0.171, so
        // the take comes at frame 39, after 0.1755 s.
        EXPECT_GT(gap, waits[k]);
        EXPECT_LT(gap, waits[k] + dt + 1e-4f);
    }
    // Eight steps of 0.05 would bring 0.4 down to zero; the interval stops at 0.016 instead, whose
    // half is the last wait of 0.008.
    EXPECT_FLOAT_EQ(machine->currIntervalGetFromRole, 0.016f);
    // Leaving resets the interval; on re-entering the next take waits for 0.2 s since the last.
    leave();
    runFrames(1, dt);
    EXPECT_FLOAT_EQ(machine->currIntervalGetFromRole, 0.4f);
    // The wait is measured from the last take and not from re-entering, so the frame spent outside
    // the trigger counts towards the 0.2 s.
    const float last = takes.back();
    enter();
    float again = 0;
    // Zero in `again` means no take yet. 100 frames cover 0.45 s, more than twice the expected
    // wait.
    for (int f = 0; f < 100 && !again; ++f) {
        runFrames(1, dt);
        if (hole->eatedObjectList.size() < left) again = kestle::Time::time();
    }
    EXPECT_GT(again - last, 0.2f);
    EXPECT_LT(again - last, 0.2f + dt + 1e-4f);
}

// Each condition is given 30 frames, about 0.5 s, which is longer than the first wait of 0.2 s. A
// take that fails to happen is therefore due to the condition under test and not to the interval.
TEST_F(Machine, NothingIsTakenWithoutStageOrLoadOrWhilePaused) {
    runFrames(30);
    enter();
    runFrames(30);
    EXPECT_FALSE(machine->bPopItem); // empty hole: nothing, interval kept
    EXPECT_FLOAT_EQ(machine->currIntervalGetFromRole, 0.4f);
    loadHole(1);
    stage->pauseResoneDict["test"] = "test";
    runFrames(30);
    EXPECT_EQ(hole->eatedObjectList.size(), 1u);
    stage->pauseResoneDict.clear();
    machine->stageRef = {};
    runFrames(30);
    EXPECT_EQ(hole->eatedObjectList.size(), 1u);
    machine->stageRef = kestle::Handle<stageBase>(stage);
    // The wait has long passed by now, so the object goes within two frames once stage, load and
    // an unpaused state come together.
    runFrames(2);
    EXPECT_TRUE(hole->eatedObjectList.empty());
    EXPECT_TRUE(machine->bPopItem);
}

// A slot number with its expected place in the 5 by 5 by n grid: column = slot % 5, row = slot / 5
// % 5, layer = slot / 25.
struct SlotCase {
    int slot;
    int column, row, layer;
};

TEST_F(Machine, TriggerSitsWhereTheMachineIsPlaced) {
    machineRoot->transform().setPosition({5, 0, 7});
    auto* trigger = machine->gameObject().getComponent<kestle::BoxCollider>();
    ASSERT_TRUE(trigger && trigger->isTrigger());
    // The collider's centre is in local space, so it is transformed first. A trigger offset from
    // the machine's root would show here as a difference from 5 and 7.
    const glm::vec3 centre = machine->transform().transformPoint(trigger->center());
    EXPECT_NEAR(centre.x, 5.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 7.0f, 1e-3f);
    // The solid body stands behind the trigger, the bill grid in front of it.
    auto* body = Tools3D::findChild(&machine->transform(), "body");
    ASSERT_TRUE(body);
    // Half the trigger's depth is scaled to world size and added to its centre, which gives the
    // back edge the body must lie beyond.
    EXPECT_GT(body->position().z, 7.0f + trigger->size().z * machine->transform().lossyScale().z / 2);
    EXPECT_LT(machineRoot->transform().transformPoint(machine->lpMoneySortBegin).z, 7.0f);
}

TEST_F(Machine, GridSlotsByLayersOf25) {
    EXPECT_NEAR(glm::length(machine->lpMoneySortBegin - kGridStart), 0.0f, 1e-6f);
    const SlotCase cases[] = {{0, 0, 0, 0}, {4, 4, 0, 0}, {5, 0, 1, 0}, {13, 3, 2, 0},
                              {24, 4, 4, 0}, {25, 0, 0, 1}, {31, 1, 1, 1}, {77, 2, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Slot 77 is 3 * 25 + 2, hence column 2, row 0, layer 3: x is 0.015 below the start and y
        // is 0.004 above it. Layer 0 already lies 0.002 below the start.
        const glm::vec3 p = machine->slotPosition(c.slot);
        const glm::vec3 s = machine->lpMoneySortBegin;
        EXPECT_NEAR(p.x, s.x - 0.005f - 0.005f * float(c.column), 1e-6f);
        EXPECT_NEAR(p.y, s.y - 0.002f + 0.002f * float(c.layer), 1e-6f);
        EXPECT_NEAR(p.z, s.z + 0.01f * float(c.row), 1e-6f);
    }
}

TEST_F(Machine, GridGrowsByALayerAndReusesTheLowestFreeSlot) {
    std::vector<MoneyScript*> bills;
    // Slots 0 to 24 fill the first layer exactly, so the next bill is the one that makes the list
    // grow from 25 to 50.
    for (int i = 0; i < 25; ++i) bills.push_back(machine->createMoney(1, 0));
    EXPECT_EQ(machine->listMoney.size(), 25u);
    auto* second = machine->createMoney(1, 0);
    EXPECT_EQ(second->moneyIdx, 25);
    EXPECT_EQ(machine->listMoney.size(), 50u);
    runFrames(60);
    // Landed in its slot, the second layer's first column and row, within the jitter.
    const glm::vec3 at = second->transform().localPosition();
    const glm::vec3 slot = machine->slotPosition(25);
    // The height must match exactly because the jitter applies to x and z only, where it adds
    // between 0 and 0.001.
    EXPECT_NEAR(at.y, slot.y, 1e-5f);
    EXPECT_GE(at.x, slot.x - 1e-5f);
    EXPECT_LE(at.x, slot.x + 0.001f + 1e-5f);
    EXPECT_GE(at.z, slot.z - 1e-5f);
    EXPECT_LE(at.z, slot.z + 0.001f + 1e-5f);
    EXPECT_TRUE(second->getComponent<kestle::BoxCollider>()->enabled());
    machine->moneyDestroy(7);
    machine->moneyDestroy(3);
    machine->moneyDestroy(3);   // already free
    machine->moneyDestroy(500); // out of the list
    // Slot 7 was freed before slot 3, yet 3 is handed out first: the lowest free slot counts, not
    // the order of freeing. With both filled again, slots 0 to 25 are taken and 26 follows.
    EXPECT_EQ(machine->createMoney(1, 0)->moneyIdx, 3);
    EXPECT_EQ(machine->createMoney(1, 0)->moneyIdx, 7);
    EXPECT_EQ(machine->createMoney(1, 0)->moneyIdx, 26);
}

TEST_F(Machine, BillInFlightHasItsColliderOffAndLowersItsColourOnLanding) {
    // Starting the count at 2 shows that one landing lowers it by exactly one, without reaching
    // zero.
    stage->moneyEffectToRefCountDict["2"] = 2;
    auto* bill = machine->createMoney(1, 2);
    EXPECT_FALSE(bill->getComponent<kestle::BoxCollider>()->enabled());
    EXPECT_EQ(bill->transform().localPosition(), machine->lpMoneyBegin);
    kestle::sendTrigger(bill->gameObject(), *moneyCheck, kestle::ContactEvent::Enter);
    EXPECT_FALSE(bill->isHiting()); // not while in flight
    runFrames(60);
    EXPECT_EQ(stage->moneyEffectToRefCountDict["2"], 1);
    EXPECT_TRUE(bill->getComponent<kestle::BoxCollider>()->enabled());
}

TEST_F(Machine, BillIsPaidBelowMinusTwoOnly) {
    auto* bill = landedBill(3);
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->currItemMoney, (ItemMoney{25, ""}));
    // A kinematic body is not moved by gravity, so the bill stays at each height the test sets.
    // Setting bHiting directly replaces the trigger that would normally start the fall.
    bill->getComponent<kestle::RigidBody>()->setIsKinematic(true);
    bill->bHiting = true;
    const ItemMoney before = mgrGame::getPlayerItemMoney();
    const int slot = bill->moneyIdx;
    // The limit is strict: exactly -2 is not paid yet, and -2.01 below is.
    for (float y : {0.5f, -1.99f, -2.0f}) {
        glm::vec3 p = bill->transform().position();
        p.y = y;
        bill->transform().setPosition(p);
        runFrames(1);
        EXPECT_FALSE(bill->isEated()) << y;
    }
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), before);
    glm::vec3 p = bill->transform().position();
    p.y = -2.01f;
    bill->transform().setPosition(p);
    runFrames(1);
    EXPECT_TRUE(bill->isEated());
    // The balance is compared as a difference, so the test does not depend on the money the player
    // starts with.
    EXPECT_EQ(mgrGame::subItemMoneyPrice(mgrGame::getPlayerItemMoney(), before), (ItemMoney{25, ""}));
    EXPECT_EQ(shownText(), "+25");
    // Payment frees the slot, hides and detaches the bill, switches its collider off and puts its
    // object into the pool.
    EXPECT_FALSE(machine->listMoney[slot]);
    EXPECT_FALSE(bill->gameObject().activeSelf());
    EXPECT_EQ(bill->gameObject().parent(), nullptr);
    EXPECT_FALSE(bill->getComponent<kestle::BoxCollider>()->enabled());
    EXPECT_EQ(Pool::Inst().countByKey(POOL_KEY_TYPE::Money), 1u);
    // The pooled bill is used again with a fresh MoneyScript.
    auto* again = machine->createMoney(1, 0);
    EXPECT_EQ(&again->gameObject(), &bill->gameObject());
    EXPECT_FALSE(again->isEated());
    EXPECT_FALSE(again->isHiting());
}

TEST_F(Machine, SellPriceBuffDoublesBillsAndABillWithoutTextIsToasted) {
    // The buff must run before the bill is created, because the amount is already stored in the
    // bill when it is read here, before any payment. Type 3 is worth 25, doubled to 50.
    setBuff("703", true);
    auto* bill = landedBill(3);
    EXPECT_EQ(bill->currItemMoney, (ItemMoney{50, ""}));
    MessageLog msgs({"UI_SHOW_TIP"});
    // With its reserved text destroyed the bill has nothing to show the amount on, so the amount
    // goes out as a UI_SHOW_TIP message instead.
    if (auto* t = bill->moneyAddTextObject.get()) kestle::destroy(t);
    runFrames(1);
    bill->bHiting = true;
    bill->getComponent<kestle::RigidBody>()->setIsKinematic(true);
    bill->transform().setPosition({0, -3, 0});
    runFrames(1);
    ASSERT_EQ(msgs.count("UI_SHOW_TIP"), 1u);
    EXPECT_EQ(std::any_cast<std::string>(msgs.payloads[0]), "+50");
}

TEST_F(Machine, CollectingNeedsTheHolesMoneyCheckAndAMachineMayBeGone) {
    auto* bill = landedBill(2);
    auto* body = bill->getComponent<kestle::RigidBody>();
    // Another layer, or a money-check layer without the hole as parent: nothing.
    auto* stranger = GameObject::create("stranger")->addComponent<kestle::SphereCollider>();
    // Three colliders are turned down in turn: one on another layer, the same one on the right
    // layer but without a hole as parent, and the hole's own sphere, which is not the money check.
    kestle::sendTrigger(bill->gameObject(), *stranger, kestle::ContactEvent::Enter);
    stranger->gameObject().setLayer(gameplay::kLayerPlayerMoneyCheck);
    kestle::sendTrigger(bill->gameObject(), *stranger, kestle::ContactEvent::Enter);
    kestle::sendTrigger(bill->gameObject(), *holeCollider, kestle::ContactEvent::Enter);
    EXPECT_FALSE(bill->isHiting());
    EXPECT_TRUE(body->isKinematic());
    kestle::sendTrigger(bill->gameObject(), *moneyCheck, kestle::ContactEvent::Enter);
    EXPECT_TRUE(bill->isHiting());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
    // The machine goes (its view is destroyed) before the bill lands in the hole.
    kestle::Handle<MoneyMachineScript> gone(machine);
    // The bill is moved to the scene root first, so that destroying the machine's hierarchy does
    // not take it along.
    bill->gameObject().setParent(nullptr, true);
    kestle::destroy(machineRoot);
    const ItemMoney before = mgrGame::getPlayerItemMoney();
    // The bill falls by itself here; the loop allows it about two seconds and stops once it is
    // paid.
    for (int i = 0; i < 120 && !bill->isEated(); ++i) runFrames(1);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(bill->isEated());
    EXPECT_EQ(mgrGame::subItemMoneyPrice(mgrGame::getPlayerItemMoney(), before), (ItemMoney{5, ""}));
}

TEST_F(Machine, UnpaidBillsGiveTheirTextsBackWhenTheViewGoes) {
    for (int i = 0; i < 3; ++i) machine->createMoney(1, 0);
    runFrames(60);
    EXPECT_EQ(Pool::Inst().countByKey(POOL_KEY_TYPE::moneyAddText), 0u); // reserved by the bills
    // The machine sits under the view, so this destroys it with its three unpaid bills, and each
    // gives back the one text it had reserved.
    kestle::destroy(stage->currStageViewObject.get());
    runFrames(1);
    EXPECT_EQ(Pool::Inst().countByKey(POOL_KEY_TYPE::moneyAddText), 3u);
    // And they are used again.
    auto obj = Pool::Inst().getByKey<GameObject>(POOL_KEY_TYPE::moneyAddText);
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->getComponent<MoneyAddTextScript>());
}

TEST_F(Machine, TornadoBillJumpsIntoTheHole) {
    // The stage is chosen before the bill is made, so that the bill is created under the row for
    // which moneyConfig() sets bTornado.
    mgrGame::_debugSetCurrentStage(2, 0); // the tornado stage row
    auto* bill = landedBill(1);
    ASSERT_TRUE(bill->bTornado);
    kestle::sendTrigger(bill->gameObject(), *moneyCheck, kestle::ContactEvent::Enter);
    const ItemMoney before = mgrGame::getPlayerItemMoney();
    for (int i = 0; i < 120 && !bill->isEated(); ++i) runFrames(1);
    EXPECT_TRUE(bill->isEated());
    // Stage 2: type 1 is worth 25.
    EXPECT_EQ(mgrGame::subItemMoneyPrice(mgrGame::getPlayerItemMoney(), before), (ItemMoney{25, ""}));
}

TEST_F(Machine, SoldObjectsAreDestroyedAndTheSceneStaysFlatAcrossRounds) {
    // One round sells n objects, drops every resulting bill below the pay height and waits until
    // the texts are pooled again. It returns the object count at rest, so rounds can be compared.
    auto round = [this](int n) {
        loadHole(n, 1);
        runFrames(30);
        enter();
        for (int i = 0; i < 200 && !hole->eatedObjectList.empty(); ++i) runFrames(1);
        leave();
        runFrames(90); // the last jump and slide end
        // Freed slots stay in the list as empty handles and are skipped.
        for (auto& h : machine->listMoney)
            if (auto* bill = h.get()) {
                bill->bHiting = true;
                bill->getComponent<kestle::RigidBody>()->setIsKinematic(true);
                bill->transform().setPosition({0, -5, 0});
            }
        runFrames(60); // paid, the texts risen and back in their pool
        return sceneObjectCount();
    };
    const int empty = sceneObjectCount();
    const int first = round(10);
    // The first round fills the pools with ten bills and ten texts. The second takes them from
    // there, and a round of four leaves the pools just as large, so all three counts agree.
    EXPECT_EQ(first, round(10));
    EXPECT_EQ(round(4), first);
    // Nothing sold is left but the pooled bills and texts.
    EXPECT_LE(first - empty, 10 * 2 * 40);
    for (auto* root : kestle::SceneManager::activeScene()->rootObjects())
        EXPECT_FALSE(root->getComponent<EatableObjectScript>()) << root->name();
}

TEST_F(Machine, HoleWithoutItsOwnTextTemplateUsesTheStagesModel) {
    hole->moneyAddTextObject = nullptr;
    // In this mode the eaten object is paid as soon as its message is handled, with no machine
    // involved; type 2 gives 5.
    mgrGame::setUsingModeId(11);
    QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", swallowed(2));
    // The event is queued, so the text appears only after the dispatcher has been pumped.
    pump();
    EXPECT_EQ(shownText(), "+5");
}

// Replaces the payout popup with a callback that counts the openings and keeps the offered amount,
// with the offer enabled and a cooldown of 10 s.
class Payout : public Machine {
protected:
    void SetUp() override {
        Machine::SetUp();
        db::cop_db::b_show_output_extral_money_ui = 1;
        db::cop_db::cd_show_output_extral_money_ui = 10;
        ProgressPanels::registerPanel(MoneyMachineScript::PANEL_OUTPUT_MONEY, [this](std::any ctx) {
            ++opened;
            // The pointer form of any_cast gives null for another context type, so such an opening
            // is counted but leaves `offered` unset.
            if (auto* c = std::any_cast<PanelOutputMoneyContext>(&ctx)) offered = c->moneyItem;
        });
    }
    void TearDown() override {
        // The registered callback captures this fixture, so it is removed before the fixture is
        // torn down.
        ProgressPanels::reset();
        Machine::TearDown();
    }
    // A visit that sells one object, then leaves.
    void sellOneAndLeave() {
        loadHole(1);
        // Half a second outside the trigger uses up the 0.2 s wait, so the object is sold within
        // the two frames after entering.
        runFrames(30);
        enter();
        runFrames(2);
        leave();
    }
    int opened = 0;
    std::optional<ItemMoney> offered;
};

TEST_F(Payout, OfferedAfterASaleOnlyAndNotWithinTheCooldown) {
    runFrames(30);
    enter();
    runFrames(5);
    leave(); // nothing sold
    EXPECT_EQ(opened, 0);
    sellOneAndLeave();
    EXPECT_EQ(opened, 1);
    sellOneAndLeave(); // 0.5 s later
    EXPECT_EQ(opened, 1);
    runFrames(600); // 10 s more
    sellOneAndLeave();
    EXPECT_EQ(opened, 2);
    db::cop_db::b_show_output_extral_money_ui = 0;
    // 700 frames are more than 11 s, so the cooldown is over and only the switched-off setting
    // holds the offer back.
    runFrames(700);
    sellOneAndLeave();
    EXPECT_EQ(opened, 2);
}

TEST_F(Payout, ComparesTheCostsByValueUnitsIncluded) {
    mgrGame::_debugSetCurrentStage(2, 0); // type 1 price 25: level 0 costs 375, level 1 costs 1K
    // Only the scale level rises, so the three upgrade costs are 1K, 375 and 375, and the payout
    // is the largest of them.
    mgrGame::upgradeHoleScaleLevel(true, 1);
    ASSERT_EQ(mgrGame::getHoleRealScaleLevel(), 1);
    ASSERT_EQ(mgrGame::getHoleRealSpeedLevel(), 0);
    ASSERT_EQ(mgrGame::getHoleRealCapatictyLevel(), 0);
    // 1K is more than 375, though its mantissa is smaller.
    EXPECT_EQ(MoneyMachineScript::computePayout(), (ItemMoney{1, "K"}));
    mgrGame::upgradeHoleSpeedLevel(2); // speed level 2: 90 x 25 = 2.25K
    EXPECT_EQ(MoneyMachineScript::computePayout(), (ItemMoney{2.25f, "K"}));
    sellOneAndLeave();
    ASSERT_TRUE(offered);
    EXPECT_EQ(*offered, (ItemMoney{2.25f, "K"}));
}

// The cooldown follows the time that has run in the game, not the difference between two
// wall-clock readings. Both directions are tried, as a plain difference would end the wait early
// after a jump ahead and stretch it after a jump back.
TEST_F(Payout, CooldownSurvivesWallClockChanges) {
    sellOneAndLeave();
    ASSERT_EQ(opened, 1);
    // The clock jumps a day ahead: the offer does not come early.
    kestle::Clock::advance(std::chrono::hours(24));
    runFrames(60);
    sellOneAndLeave();
    EXPECT_EQ(opened, 1);
    // The clock goes back an hour: the offer is not blocked for that hour.
    kestle::Clock::advance(-std::chrono::hours(25));
    runFrames(600);
    sellOneAndLeave();
    EXPECT_EQ(opened, 2);
    // A stamp in the future made elsewhere (no mark of this process): the wait starts
    // again from now instead of lasting until the clock catches up.
    MoneyMachineScript::resetOfferClock();
    mgrGame::lastShowOutputMoneyExtralUiTime = Tools::nowSecond() + 86400;
    // This sale opens nothing but starts a fresh wait of 10 s, which the 600 frames after it use
    // up.
    sellOneAndLeave();
    EXPECT_EQ(opened, 2);
    runFrames(600);
    sellOneAndLeave();
    EXPECT_EQ(opened, 3);
}

TEST_F(Payout, AnUnbuiltPopupIsLoggedAndSkipped) {
    // Dropping the registration leaves the offer without a panel to open. The sale still has to
    // finish normally, leaving only a log entry with the panel's name.
    ProgressPanels::reset();
    sellOneAndLeave();
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(log().contains("PanelOutputMoney"));
}

} // namespace

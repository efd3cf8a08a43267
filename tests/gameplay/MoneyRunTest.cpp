// A round of the common mode with the real physics and the game's templates: the hole
// swallows props until it is full, drives into the money machine, the load is sold,
// the bills land on the grid, the hole drives back over them and the player's money
// grows by the sum of the prices.
#include "MoneyFixture.h"

#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/joystick/JoyStick.h"
#include "gameplay/money/MoneyMachineScript.h"
#include "gameplay/money/MoneyScript.h"
#include "gameplay/stage/PhysicsLayers.h"
#include "gameplay/stage/stageBase.h"

#include "platform/kestle/Template.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/RigidBody.h"

namespace {

using gameplay_test::MoneyFixture;
using kestle::GameObject;
using progress_test::MessageLog;

const bool kMoneyRunStateReset = (hole::test::registerStateReset([] { EatableActiveSet::reset(); }), true);

class MoneyRun : public MoneyFixture {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        MoneyFixture::SetUp();
        gameplay::setupPhysicsLayers();
    }
    EatableObjectScript* prop(GameObject* view, glm::vec3 pos, int type) {
        auto* o = GameObject::create("prop" + std::to_string(type), view);
        o->transform().setPosition(pos);
        o->addComponent<kestle::BoxCollider>()->setSize(glm::vec3(0.4f));
        auto* b = o->addComponent<kestle::RigidBody>();
        b->setIsKinematic(true);
        b->setUseGravity(false);
        auto* e = o->addComponent<EatableObjectScript>();
        e->iEatType = type;
        e->colorType = type;
        return e;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runFrames(1, kStep);
            pump();
        }
    }
    // Drives up (+z) or down (-z) the screen for n frames, then stops.
    void drive(bool up, int n) {
        JoyStick::startDir({0, 0});
        JoyStick::moveDir({0, up ? -40.0f : 40.0f});
        frames(n);
        JoyStick::endDir();
        frames(2);
    }
};

TEST_F(MoneyRun, SwallowUntilFullSellCollectTheBillsAndGetPaid) {
    auto* stageObj = instance("Assets/Game/res/stage/stage01");
    ASSERT_TRUE(stageObj);
    auto* stage = stageObj->getComponent<stageBase>();
    auto* hole = stage->holeReal();
    ASSERT_TRUE(hole);
    std::string error;
    hole->moneyAddTextObject = kestle::Template::load("Assets/Game/res/moneyAddText", &error);
    ASSERT_TRUE(hole->moneyAddTextObject) << error;
    auto* bill = instance("Assets/Game/res/Money", stageObj);
    bill->setActive(false);
    stage->moneyObject = kestle::Handle<GameObject>(bill);

    auto* view = GameObject::create("view");
    stage->currStageViewObject = kestle::Handle<GameObject>(view);
    std::vector<kestle::Handle<GameObject>> eaten;
    for (auto* e : {prop(view, {-0.3f, 0.2f, 3}, 1), prop(view, {0.3f, 0.2f, 3}, 2), prop(view, {0, 0.2f, 3.4f}, 3)})
        eaten.emplace_back(&e->gameObject());
    auto* late = prop(view, {0, 0.2f, 12}, 1); // on the way, met while full
    auto* machineRoot = instance("Assets/Game/res/MoneyMachine", view);
    machineRoot->transform().setPosition({0, 0, 16.25f}); // its trigger from z 15 to 17.5
    auto* machine = machineRoot->getComponentInChildren<MoneyMachineScript>();
    machine->stageRef = kestle::Handle<stageBase>(stage);
    const ItemMoney before = mgrGame::getPlayerItemMoney();
    frames(5);

    // Onto the three props (0.32 s at speed 10) and wait for them to fall in.
    drive(true, 16);
    frames(60);
    EXPECT_EQ(hole->eatedObjectList.size(), 3u);
    EXPECT_TRUE(hole->isCapacityFull());
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), before); // the common mode pays at the machine

    // On to the machine's trigger (z 15 to 17.5), past the late prop.
    drive(true, 65);
    EXPECT_FALSE(late->bHiting);
    EXPECT_TRUE(machine->bHitRole);
    EXPECT_TRUE(hole->bMoneyMachineHited);
    EXPECT_FALSE(hole->isCapacityFull()); // the doors open at once
    frames(120);
    EXPECT_TRUE(hole->eatedObjectList.empty());
    for (const auto& h : eaten) EXPECT_FALSE(h); // sold and gone
    int bills = 0;
    for (const auto& h : machine->listMoney)
        if (auto* m = h.get()) {
            ++bills;
            EXPECT_TRUE(m->getComponent<kestle::BoxCollider>()->enabled());
            EXPECT_LT(m->transform().position().z, 11.0f); // on the grid in front
        }
    EXPECT_EQ(bills, 3);
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), before);

    // Back down over the grid (z 6 to 10) and wait for the bills to fall below -2.
    drive(false, 62);
    frames(60);
    EXPECT_FALSE(machine->bHitRole);
    for (const auto& h : machine->listMoney) EXPECT_FALSE(h);
    // Stage 1 prices: 1 + 5 + 25.
    EXPECT_EQ(mgrGame::subItemMoneyPrice(mgrGame::getPlayerItemMoney(), before), (ItemMoney{31, ""}));
}

} // namespace

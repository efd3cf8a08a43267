// The hole's load: oldest-first removal, by type from the newest end, counts and points,
// and swallowed objects destroyed elsewhere are skipped; the full doors; breakable
// groups drop once.
#include "GameplayFixture.h"

#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/props/EatableBrokenObjectScript.h"
#include "gameplay/props/GrinderFloorObjectScript.h"

#include "platform/kestle/physics/SphereCollider.h"

#include "platform/kestle/physics/RigidBody.h"

namespace {

using gameplay_test::GameplayFixture;
using kestle::GameObject;
using progress_test::MessageLog;

// Tests the hole's list of swallowed objects, its eaten percentage and full doors, and two props,
// each on a fresh hole. The helper puts objects straight into the hole's lists, so no physics or
// swallowing has to run. The door and prop tests build just the child objects they need and link
// them through public handles. Delayed work needs frames to pass, and messages also need a
// dispatcher update before they can be counted.
class HoleLoad : public GameplayFixture {
protected:
    // Appends to both lists in call order, which the removal test reads as the order of
    // swallowing. The returned pointer is not owned by the caller and dangles once the object is
    // destroyed. currStageEatedCount is not raised here.
    EatableObjectScript* eaten(int type) {
        auto* o = GameObject::create("e" + std::to_string(++n));
        auto* e = o->addComponent<EatableObjectScript>();
        e->iEatType = type;
        hole->eatedObjectList.emplace_back(e);
        hole->fishBossEateObject.emplace_back(e);
        return e;
    }
    void SetUp() override {
        // The base part comes first, so that configuration, bag and game state exist when the hole
        // component is added.
        GameplayFixture::SetUp();
        hole = GameObject::create("hole")->addComponent<playerHoleRealScript>();
    }
    playerHoleRealScript* hole = nullptr;
    int n = 0;
};

TEST_F(HoleLoad, RemovalOrderCountsAndGoneObjectsSkipped) {
    auto* a = eaten(1);
    auto* b = eaten(2);
    auto* c = eaten(1);
    auto* d = eaten(2);
    EXPECT_EQ(hole->getEatedObjectCountByType(1), 2);
    // Types 1 and 2 are worth 1 and 2 points here: 1 + 2 + 1 + 2 = 6. Losing one object of type 1
    // leaves 5.
    EXPECT_EQ(hole->checkCurrStageMoney(), 6);
    // Destroyed elsewhere: skipped by counts and removals.
    kestle::destroyImmediate(&a->gameObject());
    EXPECT_EQ(hole->getEatedObjectCountByType(1), 1);
    EXPECT_EQ(hole->checkCurrStageMoney(), 5);
    EXPECT_EQ(hole->tryRemoveOneEatedObjectByType(2), d); // newest of that type
    // The destroyed object stood at the front of the list, so the removal has to step over it to
    // reach this one.
    EXPECT_EQ(hole->tryRemoveOneEatedObject(), b);        // oldest still there
    EXPECT_EQ(hole->tryRemoveOneEatedObject(), c);
    // With everything removed or gone, the answer is a null pointer, which callers must expect.
    EXPECT_EQ(hole->tryRemoveOneEatedObject(), nullptr);
    EXPECT_EQ(hole->tryRemoveOneEatedObjectByType(1), nullptr);
}

TEST_F(HoleLoad, StageTargetAndPercent) {
    hole->setStageTotalEatedCount(1);
    EXPECT_EQ(hole->getStageTotalEatCount(), 1);
    hole->setStageTotalEatedCount(40);
    hole->currStageEatedCount = 10;
    // 10 of 40 is 25 percent, on a scale of 0 to 100 and not 0 to 1.
    EXPECT_FLOAT_EQ(hole->getEatedPercent(), 25.0f);
    hole->currStageEatedCount = 50;
    // 50 of 40 would be 125 percent, so the result is capped at 100.
    EXPECT_FLOAT_EQ(hole->getEatedPercent(), 100.0f);
    hole->setStageTotalEatedCount(40);
    // Setting the target also clears the progress, even when the target stays at 40: the 50 from
    // above is gone.
    EXPECT_EQ(hole->getStageEatedCount(), 0);
}

TEST_F(HoleLoad, FullDoorsCloseAndOpen) {
    auto* root = &hole->gameObject();
    auto* full = GameObject::create("full", root);
    auto* left = GameObject::create("left", full);
    auto* right = GameObject::create("right", full);
    auto* rim = GameObject::create("rim", root);
    full->setActive(false);
    // Only the left door starts at the open position. The right one is left where it was created,
    // which matters for the last checks.
    left->transform().setLocalPosition({0.01f, -100, 0});
    hole->fullObjectContainer = kestle::Handle<GameObject>(full);
    hole->leftFullDoorObject = kestle::Handle<GameObject>(left);
    hole->rightFullDoorObject = kestle::Handle<GameObject>(right);
    hole->holeObject = kestle::Handle<GameObject>(rim);
    hole->changeHoleCapacityFullStatus(true);
    EXPECT_TRUE(hole->isCapacityFull());
    EXPECT_TRUE(full->activeSelf());
    runFrames(10);
    EXPECT_EQ(left->transform().localPosition(), glm::vec3(0.0f));
    // The sequence outlives the closing of the doors and goes on while the hole is full.
    ASSERT_TRUE(hole->seqHoleObject);
    hole->changeHoleCapacityFullStatus(false);
    // Checked before another frame runs: opening must drop the sequence and hide the container at
    // once.
    EXPECT_FALSE(hole->seqHoleObject);
    EXPECT_FALSE(full->activeSelf());
    runFrames(10);
    EXPECT_EQ(left->transform().localPosition(), glm::vec3(0.01f, -100, 0));
    // The right door never stood here before, so opening writes a fixed position to both doors and
    // does not restore a remembered one.
    EXPECT_EQ(right->transform().localPosition(), glm::vec3(0.01f, -100, 0));
    // The rim must be back at its plain scale, whatever the sequence had reached when it was
    // stopped.
    EXPECT_EQ(rim->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(HoleLoad, BrokenGroupDropsOnceAndSkipsTheSwallowed) {
    MessageLog msgs({"MSG_SHAKE_CAMERA", "MSG_PLAYER_SHAKE_BUMP_PARTICLE"});
    auto* group = GameObject::create("broken");
    auto* broken = group->addComponent<EatableBrokenObjectScript>();
    std::vector<kestle::RigidBody*> bodies;
    std::vector<EatableObjectScript*> parts;
    for (int i = 0; i < 3; ++i) {
        auto* p = GameObject::create("part" + std::to_string(i), group);
        auto* b = p->addComponent<kestle::RigidBody>();
        // Kinematic and without gravity, the parts hang in place until the group is broken.
        b->setIsKinematic(true);
        b->setUseGravity(false);
        bodies.push_back(b);
        parts.push_back(p->addComponent<EatableObjectScript>());
    }
    // Marks the middle part as swallowed, so the drop must leave its body alone.
    parts[1]->bEated = true;
    broken->enableChildrenGravity();
    // The second call comes while the first is still waiting, and must not queue a second drop.
    broken->enableChildrenGravity();
    runFrames(3); // before 0.1 s nothing has happened
    EXPECT_TRUE(bodies[0]->isKinematic());
    // At 60 frames a second, 3 frames are 0.05 s and 3 + 5 are about 0.13 s, just past the delay.
    runFrames(5);
    // Messages wait in the dispatcher until its update, so without this call the counts below
    // would still be 0.
    QKEventDispatcher::Update();
    EXPECT_FALSE(bodies[0]->isKinematic());
    EXPECT_TRUE(bodies[0]->useGravity());
    EXPECT_TRUE(bodies[1]->isKinematic()); // already swallowed
    EXPECT_FALSE(bodies[2]->isKinematic());
    EXPECT_EQ(msgs.count("MSG_SHAKE_CAMERA"), 1u);
    EXPECT_EQ(msgs.count("MSG_PLAYER_SHAKE_BUMP_PARTICLE"), 1u);
    // A second call, after the first has run, does nothing either.
    bodies[0]->setIsKinematic(true);
    broken->enableChildrenGravity();
    runFrames(10);
    QKEventDispatcher::Update();
    // The body was made kinematic again by hand, so a repeated drop would show here as false.
    EXPECT_TRUE(bodies[0]->isKinematic());
    EXPECT_EQ(msgs.count("MSG_SHAKE_CAMERA"), 1u);
}

TEST_F(HoleLoad, GrinderFloorSinksUnderTheHoleOnly) {
    auto* floorObj = GameObject::create("grinderFloor");
    auto* real = GameObject::create("real", floorObj);
    auto f = std::make_shared<GrinderFloorObjectScript>();
    // The handle is set before the script is attached, so anything the script runs on being added
    // finds it already there.
    f->realFloorObject = kestle::Handle<GameObject>(real);
    floorObj->addComponent(f);
    auto* holeCollider = hole->gameObject().addComponent<kestle::SphereCollider>();
    auto* other = GameObject::create("prop")->addComponent<kestle::SphereCollider>();
    // A collider of an object without the hole must not move the floor.
    kestle::sendTrigger(*floorObj, *other, kestle::ContactEvent::Enter);
    EXPECT_EQ(real->transform().localPosition(), glm::vec3(0.0f));
    kestle::sendTrigger(*floorObj, *holeCollider, kestle::ContactEvent::Enter);
    // Only the child sinks, by 0.1. The object that carries the script and receives the trigger
    // events stays where it is.
    EXPECT_EQ(real->transform().localPosition(), glm::vec3(0, -0.1f, 0));
    kestle::sendTrigger(*floorObj, *holeCollider, kestle::ContactEvent::Exit);
    EXPECT_EQ(real->transform().localPosition(), glm::vec3(0.0f));
}

} // namespace

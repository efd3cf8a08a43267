// Trigger and collision reports: begin / stay / end by comparing each step's pairs with
// the last, for every body kind, and the end of contacts whose collider goes away.
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/Physics.h"
#include "tests/platform/kestle/physics/PhysicsFixture.h"

using namespace kestle;
using namespace hole::test;

namespace {

struct PairCase {
    BodyKind trigger;
    BodyKind other;
    bool otherIsTrigger;
    bool reported;
};

class TriggerPairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The mover passes through the trigger on a fixed path set by code (as a tween would);
// both objects hear begin, stay every step while they overlap, and end.
TEST_P(TriggerPairs, BeginStayEndReachBothObjects) {
    const PairCase& p = GetParam();
    auto* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, p.trigger, true);
    auto* mover = box("Mover", {-3, 0, 0}, {1, 1, 1}, p.other, p.otherIsTrigger);
    auto* zoneLog = zone->addComponent<ContactLog>();
    auto* moverLog = mover->addComponent<ContactLog>();
    for (int i = 0; i < 30; ++i) {
        mover->transform().setPosition({-3.0f + 0.2f * i, 0, 0});
        steps(1);
    }
    if (!p.reported) {
        EXPECT_TRUE(zoneLog->seen.empty());
        EXPECT_TRUE(moverLog->seen.empty());
        return;
    }
    EXPECT_EQ(zoneLog->folded(), (std::vector<std::string>{"begin:Mover", "stay:Mover", "end:Mover"}));
    EXPECT_EQ(moverLog->folded(), (std::vector<std::string>{"begin:Zone", "stay:Zone", "end:Zone"}));
    // They overlap while |x| < 1.5: steps 8 to 22, a begin and then 14 stays.
    EXPECT_EQ(std::count(zoneLog->seen.begin(), zoneLog->seen.end(), "stay:Mover"), 14);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerPairs,
    ::testing::Values(PairCase{BodyKind::Static, BodyKind::Kinematic, false, true},
                      PairCase{BodyKind::Kinematic, BodyKind::Kinematic, false, true},
                      PairCase{BodyKind::Kinematic, BodyKind::Kinematic, true, true},
                      PairCase{BodyKind::Static, BodyKind::Dynamic, false, true},
                      PairCase{BodyKind::Kinematic, BodyKind::Static, false, true},
                      // Two colliders without bodies never meet, trigger or not.
                      PairCase{BodyKind::Static, BodyKind::Static, false, false}),
    [](const auto& info) {
        return std::string(kindName(info.param.trigger)) + "Trigger_" + kindName(info.param.other) +
               (info.param.otherIsTrigger ? "Trigger" : "Collider");
    });

class ContactEnds : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = box("Zone", {0, 0, 0}, {2, 2, 2}, BodyKind::Static, true);
        prop = box("Prop", {0, 0, 0}, {1, 1, 1}, BodyKind::Kinematic);
        zoneLog = zone->addComponent<ContactLog>();
        propLog = prop->addComponent<ContactLog>();
        steps(3);
        ASSERT_EQ(zoneLog->folded(), (std::vector<std::string>{"begin:Prop", "stay:Prop"}));
        zoneLog->seen.clear();
        propLog->seen.clear();
    }
    GameObject* zone = nullptr;
    GameObject* prop = nullptr;
    ContactLog* zoneLog = nullptr;
    ContactLog* propLog = nullptr;
};

TEST_F(ContactEnds, DestroyedColliderEndsItsContactsWithoutAnyCall) {
    destroy(prop);
    steps(5);
    EXPECT_TRUE(zoneLog->seen.empty());
}

TEST_F(ContactEnds, DestroyedMidStepFromAHookGetsNoFurtherCall) {
    // The zone destroys the prop from its own stay hook; the prop's side of that step and
    // every later step stay silent, and the zone is never handed the dead collider.
    struct Eater : Behaviour {
        void onContactStay(Collider& other) override { destroy(other.gameObjectPtr()); }
    };
    zone->addComponent<Eater>();
    auto keepPropLog = propLog->shared_from_this(); // read after the prop is gone
    steps(3);
    EXPECT_EQ(zoneLog->seen, (std::vector<std::string>{"stay:Prop"}));
    EXPECT_TRUE(propLog->seen.empty());
}

TEST_F(ContactEnds, DisabledColliderGetsItsEndOnBothSides) {
    prop->getComponent<BoxCollider>()->setEnabled(false);
    steps(3);
    EXPECT_EQ(zoneLog->seen, (std::vector<std::string>{"end:Prop"}));
    EXPECT_EQ(propLog->seen, (std::vector<std::string>{"end:Zone"}));
    // Enabled again: a new contact begins.
    prop->getComponent<BoxCollider>()->setEnabled(true);
    steps(1);
    EXPECT_EQ(zoneLog->seen.back(), "begin:Prop");
}

TEST_F(ContactEnds, DeactivatedObjectEndsTheContactOfTheOther) {
    prop->setActive(false);
    steps(3);
    EXPECT_EQ(zoneLog->seen, (std::vector<std::string>{"end:Prop"}));
    EXPECT_TRUE(propLog->seen.empty()); // an inactive object hears nothing
}

// A pooled object taken back into use: deactivated, moved, resized and activated again,
// it meets what is where it stands now, with the size it has now.
TEST_F(ContactEnds, ObjectActivatedAgainMeetsWhatIsWhereItStandsNow) {
    auto* far = box("Far", {10, 0, 0}, {2, 2, 2}, BodyKind::Static, true);
    auto* farLog = far->addComponent<ContactLog>();
    prop->setActive(false);
    steps(2);
    prop->transform().setPosition({10, 0, 0});
    prop->setActive(true);
    steps(2);
    EXPECT_EQ(zoneLog->seen, (std::vector<std::string>{"end:Prop"}));
    EXPECT_EQ(farLog->folded(), (std::vector<std::string>{"begin:Prop", "stay:Prop"}));
    EXPECT_EQ(propLog->folded(), (std::vector<std::string>{"begin:Far", "stay:Far"}));

    // Beside the zone: at its old size it would not reach it, at the new one it does.
    prop->setActive(false);
    prop->transform().setPosition({2.2f, 0, 0});
    steps(1);
    zoneLog->seen.clear();
    prop->setActive(true);
    steps(1);
    EXPECT_TRUE(zoneLog->seen.empty());
    prop->setActive(false);
    prop->getComponent<BoxCollider>()->setSize({3, 3, 3});
    prop->setActive(true);
    steps(1);
    EXPECT_EQ(zoneLog->seen, (std::vector<std::string>{"begin:Prop"}));
}

TEST_F(ContactEnds, CapsuleRadiusChangeKeepsTheContactGoing) {
    // A trigger capsule whose radius is set every step (to the same value, then a larger
    // one) keeps its contact: only stays, and it reaches a prop it did not reach before.
    auto* check = GameObject::create("Check");
    auto* cap = check->addComponent<CapsuleCollider>();
    cap->setIsTrigger(true);
    cap->setRadius(0.6f);
    cap->setHeight(2);
    auto* checkLog = check->addComponent<ContactLog>();
    box("Far", {2.2f, 0, 0}, {0.4f, 0.4f, 0.4f}, BodyKind::Kinematic);
    steps(2);
    for (int i = 0; i < 3; ++i) {
        cap->setRadius(0.6f);
        steps(1);
    }
    cap->setRadius(2.5f);
    steps(2);
    EXPECT_EQ(checkLog->folded(),
              (std::vector<std::string>{"begin:Prop", "stay:Prop", "begin:Far", "stay:Prop", "stay:Far"}));
}

TEST_F(PhysicsTest, DynamicBodyActivatedAgainFallsFromWhereItIsPut) {
    ground();
    auto* ball = box("Ball", {0, 2, 0}, {1, 1, 1}, BodyKind::Dynamic);
    ball->getComponent<RigidBody>()->setUseGravity(true);
    auto* log = ball->addComponent<ContactLog>();
    steps(60);
    ASSERT_EQ(log->folded().front(), "collide-begin:Ground");
    ball->setActive(false);
    steps(1);
    ball->transform().setPosition({5, 3, 0});
    ball->setActive(true);
    log->seen.clear();
    steps(1);
    EXPECT_NEAR(ball->transform().position().x, 5, 1e-4f);
    EXPECT_LT(ball->transform().position().y, 3);
    EXPECT_GT(ball->transform().position().y, 2.9f);
    steps(60);
    EXPECT_EQ(log->folded(), (std::vector<std::string>{"collide-begin:Ground", "collide-stay:Ground"}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, SolidContactsReportPointsAndEnd) {
    ground();
    auto* ball = box("Ball", {0, 2, 0}, {1, 1, 1}, BodyKind::Dynamic);
    ball->getComponent<RigidBody>()->setUseGravity(true);
    auto* log = ball->addComponent<ContactLog>();
    steps(60);
    ASSERT_FALSE(log->seen.empty());
    EXPECT_EQ(log->seen.front(), "collide-begin:Ground");
    EXPECT_EQ(log->seen.back(), "collide-stay:Ground");
    ASSERT_FALSE(log->last.contacts.empty());
    EXPECT_NEAR(log->last.contacts[0].normal.y, 1.0f, 1e-3f); // pushes the box up
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    // Lifted away by code: the contact ends.
    ball->getComponent<RigidBody>()->setUseGravity(false);
    ball->transform().setPosition({0, 5, 0});
    steps(2);
    EXPECT_EQ(log->seen.back(), "collide-end:Ground");
}

} // namespace

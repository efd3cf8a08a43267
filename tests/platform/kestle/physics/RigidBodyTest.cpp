// Rigid bodies: the force modes, drag, frozen axes, sleeping, and a body whose
// transform is moved by code.
#include "platform/kestle/physics/Physics.h"
#include "tests/platform/kestle/physics/PhysicsFixture.h"

using namespace kestle;
using namespace hole::test;

namespace {

TEST_F(PhysicsTest, ForceModesDragAndFrozenAxesChangeVelocityAsDefined) {
    struct Case {
        const char* what;
        ForceMode mode;
        float drag;
        int constraints;
        glm::vec3 expect; // velocity after one step of 0.02 s, for (10, 0, 0) on mass 2
    };
    // The same input of 10 gives 0.1 as a force (divided by mass 2, times 0.02 s), 0.2 as an
    // acceleration (mass left out), 5 as an impulse (mass only) and 10 as a velocity change. Drag
    // 1 then divides by 1 + 1 * 0.02, giving about 9.804.
    const Case cases[] = {
        {"force", ForceMode::Force, 0, FreezeNone, {10.0f / 2 * 0.02f, 0, 0}},
        {"acceleration", ForceMode::Acceleration, 0, FreezeNone, {10.0f * 0.02f, 0, 0}},
        {"impulse", ForceMode::Impulse, 0, FreezeNone, {10.0f / 2, 0, 0}},
        {"velocity change", ForceMode::VelocityChange, 0, FreezeNone, {10, 0, 0}},
        {"drag", ForceMode::VelocityChange, 1, FreezeNone, {10.0f / (1 + 0.02f), 0, 0}},
        {"frozen x", ForceMode::VelocityChange, 0, FreezePositionX, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto* o = box(c.what, {0, 10, 0}, {1, 1, 1}, BodyKind::Dynamic);
        auto* b = o->getComponent<RigidBody>();
        b->setMass(2);
        b->setDrag(c.drag);
        b->setConstraints(c.constraints);
        b->addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(b->velocity().x, c.expect.x, 1e-3f) << c.what;
        // Every case puts its box at the same place, so the old one must be gone before the next
        // is created, or the two would overlap and push each other.
        destroyImmediate(o);
    }
}

TEST_F(PhysicsTest, RestingBodySleepsAndAForceWakesIt) {
    ground();
    auto* o = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, BodyKind::Dynamic);
    auto* b = o->getComponent<RigidBody>();
    b->setUseGravity(true);
    // 200 steps are 4 seconds, enough for the crate, which starts exactly on the floor, to be put
    // to sleep.
    steps(200);
    EXPECT_TRUE(b->isSleeping());
    b->addForce({0, 8, 0}, ForceMode::VelocityChange);
    // This is checked before any step runs: adding the force wakes the body by itself.
    EXPECT_FALSE(b->isSleeping());
    steps(5);
    // In 0.1 s the crate rises 0.8 at 8 units a second and loses about 0.06 to gravity, ending
    // near 1.24, well clear of its resting height of 0.5.
    EXPECT_GT(o->transform().position().y, 0.8f);
}

TEST_F(PhysicsTest, TransformMovedByCodeTeleportsADynamicBody) {
    auto* o = box("Crate", {0, 0, 0}, {1, 1, 1}, BodyKind::Dynamic);
    auto* b = o->getComponent<RigidBody>();
    b->setVelocity({1, 0, 0});
    steps(10);
    EXPECT_NEAR(o->transform().position().x, 0.2f, 1e-4f);
    // Writing the transform moves the body too. If the body kept its own position, the next step
    // would put the object back near 0.2.
    o->transform().setPosition({5, 0, 0});
    steps(10);
    EXPECT_NEAR(o->transform().position().x, 5.2f, 1e-4f); // kept its velocity
    // A collider found by a query reports its object and body.
    RaycastHit hit;
    // The ray comes straight down at x = 5.2, so it also shows that the collider went along with
    // the teleport.
    ASSERT_TRUE(Physics::raycast({5.2f, 5, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.gameObject(), o);
    EXPECT_EQ(hit.rigidbody(), b);
}

} // namespace

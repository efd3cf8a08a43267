// The physics world: ground openings, the character controller, queries with masks,
// gravity and the layer matrix at run time, hinge joints, and repeatable runs.
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/HingeJoint.h"
#include "platform/kestle/physics/MeshCollider.h"
#include "platform/kestle/physics/Physics.h"
#include "tests/platform/kestle/physics/PhysicsFixture.h"

#include <array>

using namespace kestle;
using namespace hole::test;

namespace {

// The fixture's box() turns gravity off for any body it adds, so tests that need a fall switch it
// on here. The object must already have a RigidBody.
RigidBody* falling(GameObject* o) {
    auto* b = o->getComponent<RigidBody>();
    b->setUseGravity(true);
    return b;
}

TEST_F(PhysicsTest, GroundOpeningLetsBodiesThroughThereAndNowhereElse) {
    auto* g = ground();
    g->getComponent<BoxCollider>()->openings.push_back({{0, 0, 0}, 1.5f});
    auto* over = box("Over", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
    auto* beside = box("Beside", {4, 1, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
    // This box starts 1 unit outside the rim at 1.5, with its underside 0.01 above the floor, so
    // it has to cross the edge of the opening while touching the ground.
    auto* rolling = box("Rolling", {2.5f, 0.26f, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
    for (auto* o : {over, beside, rolling}) falling(o);
    rolling->getComponent<RigidBody>()->setVelocity({-3, 0, 0}); // slides over the rim
    steps(100);
    EXPECT_LT(over->transform().position().y, -3.0f);
    // Resting height is half the box's size, 0.25. The same 2 seconds that drop the other two past
    // -3 leave this one on the floor.
    EXPECT_NEAR(beside->transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(rolling->transform().position().y, -3.0f);
}

TEST_F(PhysicsTest, OpeningMovedWithTheHoleSwallowsWhereItNowIs) {
    auto* g = ground();
    // A reference is needed: the test edits the collider's own list, and a copy would leave the
    // ground unchanged.
    auto& holes = g->getComponent<BoxCollider>()->openings;
    // The opening starts far from the prop, so the first 30 steps show that the ground holds it
    // when the hole is elsewhere.
    holes.push_back({{10, 0, 10}, 1.0f});
    auto* prop = box("Prop", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
    falling(prop);
    steps(30);
    EXPECT_NEAR(prop->transform().position().y, 0.25f, 0.02f);
    // Only the centre is rewritten, with no call to tell the collider. The prop has been resting
    // for a while and must still lose its support.
    holes[0].centre = {0.2f, 0, 0}; // the hole drives under the prop
    steps(60);
    EXPECT_LT(prop->transform().position().y, -3.0f);
}

TEST_F(PhysicsTest, CharacterControllerSlidesAlongAWall) {
    ground();
    box("Wall", {2, 1, 0}, {0.5f, 2, 40}, BodyKind::Static); // faces x = 1.75
    auto* hole = GameObject::create("Hole");
    hole->transform().setPosition({0, 0, 0});
    auto* cc = hole->addComponent<CharacterController>();
    cc->setRadius(0.5f);
    cc->setHeight(1);
    cc->setCenter({0, 0.5f, 0});
    int flags = 0;
    for (int i = 0; i < 60; ++i) {
        // Each move reports its own contacts, so the flags are gathered over the whole drive. The
        // wall is met partway through, and the z part alone adds up to 60 * 0.1 = 6.
        flags |= cc->move(glm::vec3(1, 0, 1) * 0.1f);
        steps(1);
    }
    glm::vec3 p = hole->transform().position();
    EXPECT_LT(p.x, 1.75f - 0.5f + 1e-3f);  // held off by the wall
    EXPECT_GT(p.x, 1.75f - 0.5f - 0.05f);  // but right against it
    EXPECT_NEAR(p.z, 6.0f, 0.05f);         // the along-wall part of every move kept
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_TRUE(flags & CollidedSides);
    EXPECT_TRUE(cc->isGrounded());
    // A disabled controller does not move.
    cc->setEnabled(false);
    cc->move({0, 0, 5});
    // Exact equality is meant here: a disabled controller must leave the position untouched, not
    // merely close.
    EXPECT_EQ(hole->transform().position(), p);
}

TEST_F(PhysicsTest, CharacterControllerClimbsAStepBelowItsOffset) {
    ground();
    // The top of the step is at 0.1 + 0.1 = 0.2, below the step offset of 0.3 given to the
    // controller.
    box("Step", {3, 0.1f, 0}, {2, 0.2f, 4}, BodyKind::Static);
    box("Ledge", {6, 0.5f, 0}, {2, 1, 4}, BodyKind::Static);
    auto* hole = GameObject::create("Hole");
    auto* cc = hole->addComponent<CharacterController>();
    cc->setHeight(1);
    cc->setCenter({0, 0.5f, 0});
    cc->stepOffset = 0.3f;
    // No physics steps run here. A move acts on the colliders at once, so the position read after
    // the loop already includes the climb. The small downward part keeps the controller pressed to
    // the ground as it goes.
    for (int i = 0; i < 40; ++i) cc->move({0.1f, -0.05f, 0});
    glm::vec3 p = hole->transform().position();
    EXPECT_NEAR(p.y, 0.2f, 0.05f);     // on the low step
    EXPECT_LT(p.x, 5.0f - 0.5f + 1e-3f); // stopped by the 1 m ledge
}

TEST_F(PhysicsTest, QueriesHonourLayerMasksAndTriggerChoice) {
    LayerMask::setLayerName(8, "Props");
    LayerMask::setLayerName(9, "Units");
    auto* near = box("Near", {0, 0, 3}, {1, 1, 1}, BodyKind::Static);
    near->setLayer(8);
    auto* mid = box("Mid", {0, 0, 6}, {1, 1, 1}, BodyKind::Static, true);
    mid->setLayer(9);
    auto* far = box("Far", {0, 0, 9}, {1, 1, 1}, BodyKind::Static);
    far->setLayer(9);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.gameObject(), near);
    // Near is 1 deep and centred at z = 3, so its front face is at 2.5, and the normal there
    // points back towards the ray's start.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The mask hides Near from the ray. Mid is a trigger and is still hit, since queries include
    // triggers unless told to ignore them.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, LayerMask::getMask({"Units"})));
    EXPECT_EQ(hit.gameObject(), mid);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, LayerMask::getMask({"Units"}),
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), far);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, &hit, 2.0f)); // too short
    auto all = Physics::raycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].gameObject(), far);

    std::array<Collider*, 4> buf{};
    // The sphere covers z from 5.5 to 9.5, touching Mid and enclosing Far, while Near ends at 3.5.
    // The return value is the number of slots filled.
    EXPECT_EQ(Physics::overlapSphere({0, 0, 7.5f}, 2.0f, buf, LayerMask::getMask({"Units"})), 2);
    EXPECT_EQ(buf[0]->gameObjectPtr(), mid); // in the order they entered the world
    EXPECT_EQ(buf[1]->gameObjectPtr(), far);
    EXPECT_EQ(Physics::overlapSphere({0, 0, 7.5f}, 2.0f, buf, LayerMask::getMask({"Props"})), 0);
    std::array<Collider*, 1> one{};
    // This sphere reaches all three boxes, yet the result is 1: the count is what was written, not
    // how many colliders were found.
    EXPECT_EQ(Physics::overlapSphere({0, 0, 6}, 10.0f, one), 1); // never past the buffer
    EXPECT_EQ(Physics::overlapSphere({0, 0, 7.5f}, 2.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore),
              std::vector<Collider*>{far->getComponent<Collider>()});
    // A long thin box beside "Near" misses it, and reaches it once turned a quarter.
    EXPECT_TRUE(Physics::overlapBox({0, 0, 4.3f}, {1.0f, 0.4f, 0.05f}).empty());
    auto turned = Physics::overlapBox({0, 0, 4.3f}, {1.0f, 0.4f, 0.05f}, rotation::fromEuler({0, 90, 0}));
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0]->gameObjectPtr(), near);
}

TEST_F(PhysicsTest, MeshColliderCatchesRaysAndBodies) {
    auto* floor = GameObject::create("Floor");
    auto* mesh = floor->addComponent<MeshCollider>();
    auto m = std::make_shared<Mesh>();
    ASSERT_TRUE(m->setVertices({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}));
    // The winding makes both triangles face up, the side from which the ray and the ball arrive.
    ASSERT_TRUE(m->setTriangles({0, 2, 1, 0, 3, 2}));
    mesh->setSharedMesh(m);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 3, 1}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.gameObject(), floor);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    auto* ball = GameObject::create("Ball");
    ball->transform().setPosition({0, 2, 0});
    ball->addComponent<SphereCollider>()->setRadius(0.5f);
    // Unlike the bodies made by box(), this one keeps the default settings, which include gravity,
    // so it drops onto the mesh without further setup.
    ball->addComponent<RigidBody>();
    steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    // The mesh is a surface with no thickness: a sphere of radius 0.2 centred at 0.1 cuts it,
    // while one centred at 0.5 ends at 0.3 and misses. Both are 3 units off in x and z, away from
    // the ball.
    EXPECT_EQ(Physics::overlapSphere({3, 0.1f, 3}, 0.2f).size(), 1u);
    EXPECT_TRUE(Physics::overlapSphere({3, 0.5f, 3}, 0.2f).empty());
}

TEST_F(PhysicsTest, BodyCapsuleTakesANewRadiusInPlace) {
    ground();
    auto* log = GameObject::create("Log");
    log->transform().setPosition({0, 0.5f, 0});
    auto* cap = log->addComponent<CapsuleCollider>();
    cap->setDirection(0); // lying along x: it rests at the height of its radius
    cap->setRadius(0.5f);
    cap->setHeight(3);
    auto* body = log->addComponent<RigidBody>();
    auto* seen = log->addComponent<ContactLog>();
    steps(30);
    EXPECT_NEAR(log->transform().position().y, 0.5f, 0.03f);
    // The larger capsule is suddenly 0.5 deep in the ground, and the following steps have to push
    // it up to its new resting height of 1. The height of 3 still exceeds the new diameter of 2.
    cap->setRadius(1.0f);
    steps(60);
    EXPECT_NEAR(log->transform().position().y, 1.0f, 0.03f);
    // The body stayed in the world: its contact with the ground never ended.
    EXPECT_EQ(std::count(seen->seen.begin(), seen->seen.end(), "collide-end:Ground"), 0);
    // Folding reduces the many stays to one entry, so a contact that was dropped and made again
    // would show up as extra entries.
    EXPECT_EQ(seen->folded(), (std::vector<std::string>{"collide-begin:Ground", "collide-stay:Ground"}));
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(PhysicsTest, MeshColliderFollowsItsObjectsMeshFilter) {
    auto* crate = GameObject::create("Crate");
    crate->transform().setLocalScale({2, 2, 2});
    auto* filter = crate->addComponent<MeshFilter>();
    filter->sharedMesh = Mesh::primitive(PrimitiveType::Box); // a unit cube, scaled to 2
    auto* mesh = crate->addComponent<MeshCollider>();
    mesh->setConvex(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, &hit));
    // The scaled cube reaches up to y = 1, so a ray from 5 travels 4.
    EXPECT_NEAR(hit.distance, 4.0f, 0.05f);
    // The filter takes a flat quad: the collider follows at the next step.
    auto quad = std::make_shared<Mesh>();
    ASSERT_TRUE(quad->setVertices({{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}));
    ASSERT_TRUE(quad->setTriangles({0, 2, 1, 0, 3, 2}));
    // Only the filter is changed, and nothing is called on the collider. The single step below is
    // what lets it pick up the new mesh.
    filter->sharedMesh = quad;
    steps(1);
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, &hit));
    // The quad lies at -1 in the mesh and at -2 once scaled by 2, so the ray from 5 now travels 7.
    EXPECT_NEAR(hit.distance, 7.0f, 0.05f);
}

TEST_F(PhysicsTest, GravityChangedAtRunTimeActsFromTheNextStep) {
    auto* o = box("Body", {0, 100, 0}, {1, 1, 1}, BodyKind::Dynamic);
    auto* b = falling(o);
    steps(10);
    // Ten steps are 0.2 s, giving about -1.96 with the default gravity.
    EXPECT_NEAR(b->velocity().y, -9.81f * 0.2f, 1e-3f);
    Physics::setGravity({0, -88, 0});
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -88, 0));
    // The speed gained so far is kept, so only the difference is compared: 5 steps are 0.1 s,
    // adding -8.8 under the new gravity.
    float before = b->velocity().y;
    steps(5);
    EXPECT_NEAR(b->velocity().y - before, -88.0f * 0.1f, 1e-3f);
    b->setUseGravity(false);
    before = b->velocity().y;
    steps(5);
    // Turning gravity off stops the acceleration but does not stop the body; it keeps the speed it
    // had.
    EXPECT_NEAR(b->velocity().y, before, 1e-4f);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhatTouches) {
    LayerMask::setLayerName(8, "Props");
    ground();
    auto* prop = box("Prop", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
    prop->setLayer(8);
    falling(prop);
    steps(50);
    EXPECT_NEAR(prop->transform().position().y, 0.25f, 0.02f);
    // The ground was never given a layer, so it is on layer 0. The pair is set while the prop
    // already rests on it, so the existing contact must end too. One second of free fall then
    // covers about 4.9 units.
    Physics::ignoreLayerCollision(8, 0);
    // The pair is asked for in the opposite order, since the matrix is symmetric.
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(0, 8));
    steps(50);
    EXPECT_LT(prop->transform().position().y, -3.0f);
}

TEST_F(PhysicsTest, HingeJointHoldsUntilRemoved) {
    auto* bob = box("Bob", {1, 5, 0}, {0.2f, 0.2f, 0.2f}, BodyKind::Dynamic);
    falling(bob);
    auto* joint = bob->addComponent<HingeJoint>();
    joint->anchor = {-1, 0, 0}; // the pivot at (0, 5, 0), turning about z
    joint->axis = {0, 0, 1};
    for (int i = 0; i < 100; ++i) {
        steps(1);
        // The distance is checked after every step, so a joint that stretches in mid-swing and
        // recovers later still fails.
        EXPECT_NEAR(glm::length(bob->transform().position() - glm::vec3(0, 5, 0)), 1.0f, 0.05f);
    }
    EXPECT_LT(bob->transform().position().y, 5.0f); // it swung down
    destroy(joint);
    // With the joint gone, 120 steps are 2.4 s of free fall. While it held, the bob could not get
    // lower than about 4.
    steps(120);
    EXPECT_LT(bob->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, HingeJointLosingItsConnectedBodyHangsOnTheWorld) {
    auto* post = box("Post", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, BodyKind::Kinematic);
    auto* door = box("Door", {1, 5, 0}, {0.2f, 0.2f, 0.2f}, BodyKind::Dynamic);
    falling(door);
    auto* joint = door->addComponent<HingeJoint>();
    joint->anchor = {-1, 0, 0};
    joint->axis = {0, 0, 1};
    joint->connectedBody = Handle<RigidBody>(post->getComponent<RigidBody>());
    steps(20);
    post->transform().setPosition({0, 8, 0}); // the post carries the door up
    steps(30);
    // The pivot is now at height 8 and the door hangs 1 unit from it, so it cannot be lower than
    // about 7 if it was carried along.
    EXPECT_GT(door->transform().position().y, 6.5f);
    joint->connectedBody.reset(); // now hangs where the anchor is
    // The pivot is taken after the reset and before the next step, while the door is still where
    // it was let go. Taken later, a door that had drifted would be measured against its own drift.
    glm::vec3 pivot = door->transform().transformPoint(joint->anchor);
    steps(50);
    EXPECT_NEAR(glm::length(door->transform().position() - pivot), 1.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyMovedByCodeCarriesAndMovePositionApplies) {
    auto* lift = box("Lift", {0, 0, 0}, {2, 0.2f, 2}, BodyKind::Kinematic);
    auto* rider = box("Rider", {0, 0.35f, 0}, {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
    falling(rider);
    auto* body = lift->getComponent<RigidBody>();
    for (int i = 1; i <= 50; ++i) {
        // The target rises 0.04 a step, which is 2 units a second, and reaches 2.0 on the last
        // round. The position is applied by the step, so each call is paired with one.
        body->movePosition({0, 0.04f * i, 0});
        steps(1);
    }
    EXPECT_NEAR(lift->transform().position().y, 2.0f, 1e-4f);
    // The rider's centre sits 0.1 + 0.25 = 0.35 above the lift's centre, so it should end at 2.35
    // without sinking in or being thrown off.
    EXPECT_NEAR(rider->transform().position().y, 2.35f, 0.05f);
}

// The same seed and clock give the same positions, bit for bit.
std::vector<glm::vec3> pileUp() {
    // Seeding comes before the first draw, and the draws must keep their order and number, or the
    // two runs would build different piles.
    Random::seed(7);
    auto* g = GameObject::create("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<BoxCollider>()->setSize({40, 1, 40});
    g->getComponent<BoxCollider>()->openings.push_back({{0, 0, 0}, 1.0f});
    std::vector<GameObject*> props;
    for (int i = 0; i < 25; ++i) {
        auto* o = GameObject::create("p" + std::to_string(i));
        // Values in braces are evaluated from left to right, so x is always drawn before z.
        // Heights run from 1 to 1 + 24 * 0.3 = 8.2, so the props land one after another and pile
        // up.
        o->transform().setPosition({Random::range(-3.0f, 3.0f), 1 + i * 0.3f, Random::range(-3.0f, 3.0f)});
        o->transform().setEulerAngles({0, Random::range(0.0f, 360.0f), 0});
        o->addComponent<BoxCollider>()->setSize({0.6f, 0.6f, 0.6f});
        o->addComponent<RigidBody>();
        props.push_back(o);
    }
    Engine::current()->runFrames(150, 1.0f / 60.0f);
    // Positions are copied out as plain values, because the caller restarts the engine before
    // comparing them.
    std::vector<glm::vec3> out;
    for (auto* o : props) out.push_back(o->transform().position());
    return out;
}

TEST_F(PhysicsTest, TwoRunsWithTheSameSeedGiveTheSamePositions) {
    auto first = pileUp();
    // The restart gives the second run an empty world; without it the first run's ground and props
    // would still be there to collide with.
    restartEngine();
    auto second = pileUp();
    ASSERT_EQ(first.size(), second.size());
    // The comparison is exact, with no tolerance: a difference in the last bit means that
    // something in the step depends on more than the seed and the clock.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "prop " << i;
    int fell = 0;
    for (auto& p : first) fell += p.y < -3.0f;
    EXPECT_GT(fell, 0); // some went through the opening: the run did something
}

} // namespace

// Bodies at rest are left alone by the step until something moves them: a prop that has
// sat still for a long while is met by a trigger that comes to it, follows its parent
// when only the parent moves, and a kinematic body moved once has the velocity of that
// move for that step and none after it.
TEST_F(PhysicsTest, PropsLongAtRestStillMeetTriggersAndFollowTheirParent) {
    auto* view = GameObject::create("View");
    auto* prop = box("Prop", {0, 0.5f, 0}, {1, 1, 1}, BodyKind::Kinematic);
    prop->setParent(view, true);
    // The zone covers x from -7 to -5 and the prop -0.5 to 0.5, so nothing may be logged during
    // the long wait.
    auto* zone = box("Zone", {-6, 0.5f, 0}, {2, 2, 2}, BodyKind::Kinematic, true);
    auto* log = zone->addComponent<ContactLog>();
    steps(200);
    EXPECT_TRUE(log->seen.empty());
    zone->transform().setPosition({0, 0.5f, 0});
    // Two steps are needed to see both events: the first reports the begin and the second the
    // stay.
    steps(2);
    EXPECT_EQ(log->folded(), (std::vector<std::string>{"begin:Prop", "stay:Prop"}));
    log->seen.clear();
    // Only the parent is written to. The prop's world position becomes x = 6, outside the zone,
    // which now covers -1 to 1, so the contact has to end.
    view->transform().setPosition({6, 0, 0}); // the prop goes with it
    steps(2);
    EXPECT_EQ(log->folded(), (std::vector<std::string>{"end:Prop"}));
    EXPECT_NEAR(prop->transform().position().x, 6.0f, 1e-5f);

    auto* body = prop->getComponent<RigidBody>();
    // A second long rest, so that the velocity check also starts from a body the step has been
    // leaving alone.
    steps(100);
    view->transform().setPosition({7, 0, 0});
    steps(1);
    // One unit covered in a single step of 0.02 s is a speed of 50.
    EXPECT_NEAR(body->velocity().x, 1.0f / kStep, 1e-2f);
    steps(1);
    // Exactly zero is required: a leftover speed would make a prop that no longer moves act on
    // others as if it did.
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
}

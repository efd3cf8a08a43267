// Transform maths: Euler order, look rotation, directions and points.
#include "platform/kestle/GameObject.h"
#include "tests/support/EngineTest.h"

using hole::test::EngineTest;
using namespace kestle;

namespace {
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Rotation, EulerRoundTripsInZeroTo360) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 200}, {89, 270, 0}, {0, 180, 90}};
    for (auto e : cases) {
        auto back = rotation::toEuler(rotation::fromEuler(e));
        // Same rotation either way (angles can come back as an equivalent triple).
        auto q1 = rotation::fromEuler(e), q2 = rotation::fromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    expectNear(rotation::toEuler(rotation::fromEuler({30, 45, 60})), {30, 45, 60});
}

TEST(Rotation, YawTurnsForwardTowardsRightAndPitchDown) {
    expectNear(rotation::fromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Positive pitch about +X tips forward downwards.
    expectNear(rotation::fromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    expectNear(rotation::look({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    expectNear(rotation::look({0, 0, -1}) * glm::vec3(0, 1, 0), {0, 1, 0});
    expectNear(rotation::look({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0}); // up parallel to forward
    EXPECT_EQ(rotation::look({0, 0, 0}), glm::quat(1, 0, 0, 0));
}

TEST_F(EngineTest, TransformPointsAndDirectionsThroughParents) {
    auto* p = GameObject::create("P");
    p->transform().setPosition({0, 0, 5});
    p->transform().setLocalScale({2, 2, 2});
    auto* c = GameObject::create("C", p);
    c->transform().setLocalPosition({0, 1, 0});
    expectNear(c->transform().position(), {0, 2, 5});
    expectNear(p->transform().inverseTransformPoint({0, 2, 5}), {0, 1, 0});
    c->transform().lookAt({0, 2, 10});
    expectNear(c->transform().forward(), {0, 0, 1});
    c->transform().lookAt({10, 2, 5});
    expectNear(c->transform().forward(), {1, 0, 0});
    expectNear(c->transform().right(), {0, 0, -1});
    c->transform().setPosition({1, 1, 1});
    expectNear(c->transform().position(), {1, 1, 1});
}

// World values are kept between reads: every way a parent's or the object's own place
// changes must show in the next read, down to grandchildren, and the world version must
// tell a reader that kept it whether anything moved.
TEST_F(EngineTest, KeptWorldValuesFollowEveryChangeUpTheTree) {
    auto* a = GameObject::create("A");
    auto* b = GameObject::create("B", a);
    auto* c = GameObject::create("C", b);
    c->transform().setLocalPosition({1, 0, 0});
    expectNear(c->transform().position(), {1, 0, 0});
    const uint32_t seen = c->transform().worldVersion();
    expectNear(c->transform().position(), {1, 0, 0});
    b->transform().setLocalPosition({0, 0, 0}); // the same value: nothing moved
    EXPECT_EQ(c->transform().worldVersion(), seen);

    a->transform().setPosition({0, 5, 0});
    EXPECT_NE(c->transform().worldVersion(), seen);
    expectNear(c->transform().position(), {1, 5, 0});
    a->transform().setLocalEulerAngles({0, 90, 0}); // +X turns to -Z
    expectNear(c->transform().position(), {0, 5, -1});
    expectNear(c->transform().forward(), {1, 0, 0});
    b->transform().setLocalScale({3, 3, 3});
    expectNear(c->transform().position(), {0, 5, -3});
    expectNear(c->transform().lossyScale(), {3, 3, 3});
    a->transform().rotate({0, -90, 0});
    expectNear(c->transform().position(), {3, 5, 0});

    // A new parent, keeping the local values: the world ones come through it.
    auto* d = GameObject::create("D");
    d->transform().setPosition({10, 0, 0});
    expectNear(d->transform().position(), {10, 0, 0});
    b->setParent(d, false);
    expectNear(c->transform().position(), {13, 0, 0});
    // Keeping the world values instead, then back at the root.
    b->setParent(a, true);
    expectNear(c->transform().position(), {13, 0, 0});
    a->transform().translate({0, 1, 0});
    expectNear(c->transform().position(), {13, 1, 0});
    c->setParent(nullptr, false);
    expectNear(c->transform().position(), {1, 0, 0});
    expectNear(glm::vec3(c->transform().localToWorldMatrix() * glm::vec4(0, 0, 0, 1)), {1, 0, 0});
}

// Tweens of engine transforms on the shared engine fixture.
#include "platform/kestle/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

#include <cmath>

using hole::test::EngineTest;

namespace {
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST_F(EngineTest, TransformTweensReachWorldAndLocalTargets) {
    auto* parent = kestle::GameObject::create("Parent");
    parent->transform().setPosition({10, 0, 0});
    auto* child = kestle::GameObject::create("Child", parent);
    auto& t = child->transform();

    tween::localMove(t, {0, -5, 0}, 0.5f)->setEase(tween::Ease::Linear);
    tween::scale(t, 2.0f, 0.5f);
    tween::localRotate(t, {0, 90, 0}, 0.5f);
    runFrames(15);
    expectNear(t.localPosition(), {0, -2.5f, 0});
    runFrames(16);
    expectNear(t.localPosition(), {0, -5, 0});
    expectNear(t.position(), {10, -5, 0});
    expectNear(t.localScale(), glm::vec3(2));
    expectNear(t.localEulerAngles(), {0, 90, 0}, 0.05f);

    tween::move(t, {0, 0, 0}, 0.25f);
    tween::rotate(t, {0, 0, 720}, 0.5f, tween::RotateMode::Beyond360)->setEase(tween::Ease::Linear);
    runFrames(8);
    // A turn to 720 runs the angle round instead of staying put (the short way).
    EXPECT_NEAR(t.eulerAngles().z, 8 / 30.0f * 720, 1.0f);
    runFrames(8);
    expectNear(t.position(), {0, 0, 0});
    runFrames(15);
    EXPECT_NEAR(std::fmod(t.eulerAngles().z + 1, 360.0f), 1, 1.0f);
}

TEST_F(EngineTest, TransformTweensStopWhenTheObjectIsDestroyed) {
    auto* obj = kestle::GameObject::create("Prop");
    auto& t = obj->transform();
    int done = 0;
    tween::localMove(t, {5, 0, 0}, 1)->onComplete([&] { ++done; });
    auto seq = tween::sequence();
    seq->append(tween::punchScale(t, {0.5f, -0.4f, 0}, 1, 5, 1))->onComplete([&] { ++done; });
    runFrames(10);
    kestle::destroy(obj);
    runFrames(90); // the object is unlinked at the end of its frame; nothing touches it
    EXPECT_EQ(done, 1); // the sequence finished (its dead child skipped); the move never did
    EXPECT_EQ(tween::Manager::inst().activeCount(), 0u);
}

TEST_F(EngineTest, KillByTransformAndPathsThroughPoints) {
    auto* obj = kestle::GameObject::create("Soldier");
    auto& t = obj->transform();
    auto jumpIn = tween::localPath(t, {{1, 3, 0}, {2, 0, 0}}, 1, tween::PathType::CatmullRom);
    jumpIn->setEase(tween::Ease::Linear);
    runFrames(30);
    EXPECT_GT(t.localPosition().y, 2.5f); // over the raised middle point
    runFrames(31);
    expectNear(t.localPosition(), {2, 0, 0});

    tween::localJump(t, {2, 0, 5}, 1, 1, 1);
    tween::shakePosition(t, 1, glm::vec3(0.5f));
    runFrames(5);
    EXPECT_EQ(tween::kill(t), 2);
    glm::vec3 at = t.localPosition();
    runFrames(10);
    expectNear(t.localPosition(), at);
}

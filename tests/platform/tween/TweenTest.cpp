// The tween engine on a fixed clock: easing values, sequences, loops, targets.
#include "platform/tween/Effects.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tween;

namespace {
// An engine object the test can destroy.
struct Prop : kestle::Object {
    float v = 0;
    // Only marks the object dead; the memory stays with whoever holds the shared_ptr. A test can
    // therefore destroy the target while raw pointers captured by tween callbacks still point at
    // live storage.
    void destroy() { markDestroyed(); }
};

// gtest builds a new fixture for each TEST_F, so every test here starts with its own engine, and
// the tweens made in the test body advance only when that body calls frames.
struct TweenFixture : ::testing::Test {
    kestle::Engine engine;
    // The default step of 0.1 s makes frame counts easy to read as time: frames(5) is half a
    // second. Tests that need exact sums pass a power of two such as 0.125 instead.
    void frames(int n, float dt = 0.1f) { engine.runFrames(n, dt); }
};
} // namespace

// Each expected value follows from the curve's formula. InOutQuad at 0.25 is 2 * 0.25 * 0.25 =
// 0.125, and InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375. The Back and Elastic curves leave the 0
// to 1 range on purpose, so evaluate must not clamp its result.
TEST(Ease, KnownValues) {
    struct Case { Ease e; float t, want; };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InSine, 0.5f, 0.292893f},    {Ease::OutSine, 0.5f, 0.707107f},  {Ease::InOutSine, 0.25f, 0.146447f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.133975f},    {Ease::OutCirc, 0.5f, 0.866025f},  {Ease::InOutCirc, 0.25f, 0.066987f},
        {Ease::InBack, 0.5f, -0.087698f},   {Ease::OutBack, 0.5f, 1.087698f},  {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f},{Ease::OutElastic, 0.5f, 1.015625f},{Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InBounce, 0.5f, 0.234375f},  {Ease::OutBounce, 0.5f, 0.765625f},{Ease::InOutBounce, 0.25f, 0.117188f},
    };
    for (const auto& c : cases) EXPECT_NEAR(evaluate(c.e, c.t), c.want, 1e-4f) << static_cast<int>(c.e) << " at " << c.t;
    // Walks the enum by number up to InOutBounce, so a curve added after that enumerator would not
    // be covered. The ends must be exact: a plain 2^(10(t-1)) gives about 0.00098 at t = 0, which
    // this comparison rejects.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(evaluate(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_FLOAT_EQ(evaluate(static_cast<Ease>(e), 1), 1) << e;
    }
}

// The direction may stand before or after the curve's name, and dots, underscores and letter case
// make no difference.
TEST(Ease, NamesParseInEveryWriting) {
    EXPECT_EQ(easeFromName("quadOut"), Ease::OutQuad);
    EXPECT_EQ(easeFromName("Back.Out"), Ease::OutBack);
    EXPECT_EQ(easeFromName("InOutSine"), Ease::InOutSine);
    EXPECT_EQ(easeFromName("bounce_in"), Ease::InBounce);
    EXPECT_EQ(easeFromName("Linear"), Ease::Linear);
    // An unknown name yields the second argument.
    EXPECT_EQ(easeFromName("wobbly", Ease::Linear), Ease::Linear);
}

// The delay comes before the tween's own duration, so this one ends at 0.5 + 1.0 = 1.5 s.
TEST_F(TweenFixture, DelayThenValueThenCompletion) {
    float v = 0;
    int done = 0;
    to<float>([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
        ->setEase(Ease::Linear)->setDelay(0.5f)->onComplete([&] { ++done; });
    frames(5); // delay only
    EXPECT_FLOAT_EQ(v, 0);
    // Reaches 1.0 s: half of the one-second run after the delay, hence 5 of 10 with a linear ease.
    frames(5);
    EXPECT_NEAR(v, 5.0f, 1e-3f);
    // Only five frames remain; the sixth makes up for rounding in the summed 0.1 steps and shows
    // that running past the end stops exactly on 10 and completes once.
    frames(6);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(done, 1);
    // A finished tween leaves the manager by itself, since auto-kill was not switched off.
    EXPECT_EQ(Manager::inst().activeCount(), 0u);
}

TEST_F(TweenFixture, ScaledAndUnscaledClocks) {
    kestle::Time::setTimeScale(0.5f);
    float a = 0, b = 0;
    to<float>([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f)->setEase(Ease::Linear);
    to<float>([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f)->setEase(Ease::Linear)->setIgnoreTimeScale(true);
    // Half a second of real time is 0.25 s on the scaled clock, so the first tween is a quarter
    // done while the one that ignores the scale is half done.
    frames(5);
    EXPECT_NEAR(a, 0.25f, 1e-4f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    // The scale is set through a static call, so it is put back here. The checks above are EXPECT
    // and not ASSERT, which lets this line run even when one of them fails.
    kestle::Time::setTimeScale(1);
}

TEST_F(TweenFixture, LoopsRestartAndYoyo) {
    float r = 0, y = 0;
    int steps = 0;
    // setLoops without a type restarts each pass from the beginning, and onStepComplete fires at
    // the end of every pass, the last one included.
    to<float>([&] { return r; }, [&](float x) { r = x; }, 1.0f, 1.0f)->setEase(Ease::Linear)->setLoops(2)
        ->onStepComplete([&] { ++steps; });
    to<float>([&] { return y; }, [&](float x) { y = x; }, 1.0f, 1.0f)->setEase(Ease::Linear)->setLoops(-1, LoopType::Yoyo);
    // Twelve steps of 0.125 are exactly 1.5 s, because 0.125 has no rounding error in binary. Both
    // tweens then read 0.5, one going up again and the other coming down.
    frames(12, 0.125f);
    EXPECT_NEAR(r, 0.5f, 1e-3f); // second pass from the start
    EXPECT_NEAR(y, 0.5f, 1e-3f); // on the way back
    frames(4, 0.125f);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(y, 0.0f, 1e-3f); // endless yoyo is back at the start after two passes
    // Only the endless yoyo is left; the two-pass tween has completed and gone.
    EXPECT_EQ(Manager::inst().activeCount(), 1u);
}

TEST_F(TweenFixture, SequenceCallbacksRunInTimeOrder) {
    std::vector<std::string> log;
    float a = 0, b = 0;
    auto ta = to<float>([&] { return a; }, [&](float x) { a = x; }, 1.0f, 0.3f)->onComplete([&] { log.push_back("a"); });
    auto tb = to<float>([&] { return b; }, [&](float x) { b = x; }, 1.0f, 0.2f)->onComplete([&] { log.push_back("b"); });
    auto s = sequence();
    s->appendCallback([&] { log.push_back("start"); })
        ->append(ta)
        ->appendCallback([&] { log.push_back("after a"); })
        ->appendInterval(0.5f)
        ->append(tb)
        ->insertCallback(0.1f, [&] { log.push_back("at 0.1"); })
        ->appendCallback([&] { log.push_back("end"); });
    // The sequence's own completion comes after a callback placed at its very end, so "done" must
    // follow "end" although both fall at 1.0 s.
    s->onComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s->duration(), 1.0f);
    // At 0.5 s the sequence is inside the gap. The inserted callback was added late but runs at
    // its time, and a child's onComplete runs before a callback appended behind it at the same
    // moment.
    frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "at 0.1", "a", "after a"}));
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "at 0.1", "a", "after a", "b", "end", "done"}));
}

// join starts its tween together with the one appended before it, here at 0. One pass is 0.4 s up,
// 0.4 s down and a 0.2 s pause, with the pass counter at 1.0 s.
TEST_F(TweenFixture, JoinRunsAlongsideAndEndlessSequenceRewinds) {
    float s = 1, alpha = 0;
    int passes = 0;
    auto seq = sequence();
    seq->append(to<float>([&] { return s; }, [&](float x) { s = x; }, 2.0f, 0.4f)->setEase(Ease::Linear))
        ->join(to<float>([&] { return alpha; }, [&](float x) { alpha = x; }, 1.0f, 0.2f)->setEase(Ease::Linear))
        ->append(to<float>([&] { return s; }, [&](float x) { s = x; }, 1.0f, 0.4f)->setEase(Ease::Linear))
        ->appendInterval(0.2f)
        ->appendCallback([&] { ++passes; });
    seq->setLoops(-1);
    frames(2);
    EXPECT_NEAR(s, 1.5f, 1e-4f);
    EXPECT_NEAR(alpha, 1.0f, 1e-4f);
    // At 0.6 s the second scale tween is half done, from 2 towards 1. Its start has to be the
    // value the first tween left behind, not the 1 that was there when it was created.
    frames(4);
    EXPECT_NEAR(s, 1.5f, 1e-4f); // on the way back down
    frames(5); // 1.1 s: second pass, 0.1 s in
    EXPECT_EQ(passes, 1);
    EXPECT_NEAR(s, 1.25f, 1e-4f);
    // This value shows the rewind: it ended the first pass at 1, so it can be 0.5 now only if the
    // new pass began again from its recorded start of 0.
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
}

TEST_F(TweenFixture, DestroyedTargetStopsWithoutWrites) {
    // Held until the test ends, so a write after destroy() would raise the counter and fail the
    // check instead of touching freed memory.
    auto prop = std::make_shared<Prop>();
    int writes = 0, done = 0;
    auto t = to<float>([p = prop.get()] { return p->v; },
                       [p = prop.get(), &writes](float x) { p->v = x; ++writes; }, 1.0f, 1.0f)
                 ->setTarget(kestle::Handle<kestle::Object>(prop))
                 ->onComplete([&] { ++done; });
    // The same target inside a sequence: the sequence goes on, its dead child is skipped.
    float other = 0;
    auto seq = sequence();
    seq->append(to<float>([p = prop.get()] { return p->v; }, [p = prop.get(), &writes](float x) { p->v = x; ++writes; },
                          5.0f, 0.5f)->setTarget(kestle::Handle<kestle::Object>(prop)))
        ->join(to<float>([&] { return other; }, [&](float x) { other = x; }, 1.0f, 0.5f));
    frames(2);
    int before = writes;
    prop->destroy();
    // Two seconds is well past the end of both the single tween and the sequence, so any late
    // write or completion would have shown by now.
    frames(20);
    EXPECT_EQ(writes, before);
    // Losing the target kills the tween without completing it, so onComplete must not run.
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(t->isKilled());
    EXPECT_FLOAT_EQ(other, 1.0f);
    EXPECT_TRUE(seq->isKilled()); // completed and auto-killed
}

TEST_F(TweenFixture, KillByTargetAndIdAndComplete) {
    auto prop = std::make_shared<Prop>();
    float a = 0, b = 0;
    int doneA = 0;
    to<float>([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f)
        ->setTarget(kestle::Handle<kestle::Object>(prop))->onComplete([&] { ++doneA; });
    to<float>([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f)->setId("pulse");
    frames(1);
    EXPECT_TRUE(isTweening(prop.get()));
    // Passing true completes before killing: the value jumps to its end and onComplete runs. The
    // return value is the number of tweens killed.
    EXPECT_EQ(killTarget(prop.get(), true), 1);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_EQ(doneA, 1);
    // Without that flag the tween stops where it is. The value reached after one frame depends on
    // the default ease, so it is recorded below rather than written as a number.
    EXPECT_EQ(killId("pulse"), 1);
    float bAtKill = b;
    frames(5);
    EXPECT_FLOAT_EQ(b, bAtKill);
    EXPECT_EQ(Manager::inst().activeCount(), 0u);
}

TEST_F(TweenFixture, KeptTweenRestartsFromItsStart) {
    float y = 0;
    int done = 0;
    auto seq = sequence();
    seq->append(to<float>([&] { return y; }, [&](float x) { y = x; }, -88.0f, 0.2f)->setEase(Ease::Linear))
        ->appendCallback([&] { ++done; });
    // Must be set before the sequence ends; otherwise it would be killed on completion and there
    // would be nothing to restart.
    seq->setAutoKill(false);
    frames(3);
    EXPECT_FLOAT_EQ(y, -88.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(seq->isKilled());
    // The restart writes the start value at once, before any frame runs. One frame later half of
    // the 0.2 s is over, which gives -44.
    seq->restart();
    EXPECT_FLOAT_EQ(y, 0.0f);
    frames(1);
    EXPECT_NEAR(y, -44.0f, 1e-3f);
    // The second pass ends here too, and the appended callback counts again because the restart
    // re-armed it.
    frames(2);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenFixture, PathPassesThroughPointsAtConstantSpeed) {
    glm::vec3 p(0);
    // The value's current position is the path's first point, so the legs run from (0,0,0) to
    // (3,0,0) to (3,1,0), 3 and 1 units long. Time is shared by length: giving each leg half would
    // put x at 3 after half a second, not 2.
    auto t = path([&] { return p; }, [&](const glm::vec3& v) { p = v; },
                  {glm::vec3(3, 0, 0), glm::vec3(3, 1, 0)}, 1.0f);
    t->setEase(Ease::Linear);
    frames(5); // half of a length-4 path: 2 units along the first leg
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    frames(5);
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);

    glm::vec3 c(0);
    // The three points mirror each other around x = 1, so half of the curve's length falls on the
    // middle point. The wider tolerance suits a curve better than the straight legs above.
    auto curve = path([&] { return c; }, [&](const glm::vec3& v) { c = v; },
                      {glm::vec3(1, 1, 0), glm::vec3(2, 0, 0)}, 1.0f, PathType::CatmullRom);
    curve->setEase(Ease::Linear);
    frames(5);
    EXPECT_NEAR(c.x, 1.0f, 0.05f); // the middle point is on the curve
    EXPECT_NEAR(c.y, 1.0f, 0.05f);
}

TEST_F(TweenFixture, ThrowingCallbackIsLogged) {
    kestle::LogCapture log;
    // The setter may be null, which turns the tween into a plain timer. The exception has to be
    // caught inside the engine's frame; if it escaped from runFrames the test would fail.
    value(0, 1, 0.1f, nullptr)->onComplete([] { throw std::runtime_error("bad end"); });
    frames(2);
    EXPECT_TRUE(log.contains("bad end", kestle::LogLevel::Error));
}

// Uses no fixture because it needs two engines one after the other, while the tween manager is a
// single instance reached through inst().
TEST(TweenManager, DropsTweensOfAFinishedEngine) {
    float v = 0;
    {
        kestle::Engine first;
        // Lasts 10 s, so it is still running when its engine goes. The variable it writes lives
        // outside the block, which keeps the captured reference valid.
        value(0, 1, 10, [&](float x) { v = x; });
        first.runFrames(1, 0.1f);
        EXPECT_EQ(Manager::inst().activeCount(), 1u);
    }
    kestle::Engine second;
    EXPECT_EQ(Manager::inst().activeCount(), 0u);
    float before = v;
    second.runFrames(3, 0.1f);
    EXPECT_FLOAT_EQ(v, before);
}

TEST_F(TweenFixture, PunchShakeAndJumpEndWhereTheyShould) {
    // A fixed seed makes the shake's random offsets the same on every run.
    kestle::Random::seed(7);
    glm::vec3 p(1, 2, 3), s(1), j(0);
    float peak = 0;
    punch([&] { return s; }, [&](const glm::vec3& v) { s = v; peak = std::max(peak, v.x); }, {0.5f, -0.4f, 0}, 1.0f, 5, 1);
    shake([&] { return p; }, [&](const glm::vec3& v) { p = v; }, 0.5f, glm::vec3(2), 10);
    float top = 0;
    jump([&] { return j; }, [&](const glm::vec3& v) { j = v; top = std::max(top, v.y); }, {0, 0, -5}, 1, 1, 1.0f);
    frames(2);
    EXPECT_NE(p, glm::vec3(1, 2, 3)); // shaking
    // Brings the time to 1.1 s, past the longest effect. The comparisons below are exact, so each
    // effect's last write must be the final value itself and not a sum with a small leftover.
    frames(9);
    EXPECT_EQ(s, glm::vec3(1));
    EXPECT_GT(peak, 1.2f);
    EXPECT_EQ(p, glm::vec3(1, 2, 3));
    EXPECT_EQ(j, glm::vec3(0, 0, -5));
    // The fifth frame lands on the middle of the one-second hop, so the highest sampled point is
    // the real top.
    EXPECT_NEAR(top, 1.0f, 1e-3f); // one hop of height 1, highest halfway
}

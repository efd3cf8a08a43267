// Timer on the UI library's timer service, driven by the fixed-clock frame driver.
#include "framework/timer/Timer.h"

#include <gtest/gtest.h>

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"

namespace {

// Exercises Timer while the test itself steps the engine, so a firing can be tied to a frame
// count. Factories such as callLater and callLoop give back a handle that can query, stop or
// restart the timer, while the service does the ticking. A timer can be bound to an owner object;
// once that owner is marked destroyed, the next tick invalidates the timer and start no longer
// revives it.
struct Owner : kestle::Object {
    void kill() { markDestroyed(); }
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { wexa::Timers::inst(); }
    kestle::Engine engine;
};

TEST_F(TimerTest, CallLaterFiresOnceThenLeavesTheService) {
    int n = 0;
    Timer t = Timer::callLater(0.5f, [&] { ++n; });
    // If the scale of 4 applied, the timer would fire after about 8 frames; none by frame 29
    // (0.483 s) shows that unscaled time is counted.
    kestle::Time::setTimeScale(4);
    engine.runFrames(29, 1.0f / 60);
    EXPECT_EQ(n, 0);
    engine.runFrames(2, 1.0f / 60);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(t.isRunning());
    engine.runFrames(60, 1.0f / 60);
    EXPECT_EQ(n, 1);
    kestle::Time::setTimeScale(1);
}

TEST_F(TimerTest, FiresAtMostOncePerFrameAndCarriesOnlySmallRemainders) {
    int loops = 0;
    Timer::callLoop(0.05f, [&] { ++loops; });
    // A 0.2 s frame spans four intervals but gives one firing, so five frames make 5 and not 20.
    engine.runFrames(5, 0.2f);
    EXPECT_EQ(loops, 5);

    // Binary-exact steps: 0.265625 over an interval of 0.25 keeps 0.015625, so the
    // next firing needs only 0.234375 more.
    int a = 0, b = 0;
    Timer::callLoop(0.25f, [&] { ++a; });
    engine.step(0.265625f);
    engine.step(0.234375f);
    EXPECT_EQ(a, 2);
    // 0.3125 over 0.25 drops the 0.0625 remainder: 0.234375 more is not enough.
    Timer::callLoop(0.25f, [&] { ++b; });
    engine.step(0.3125f);
    engine.step(0.234375f);
    // Had the 0.0625 been carried, the total of 0.296875 would have reached a second firing.
    EXPECT_EQ(b, 1);
}

TEST_F(TimerTest, RepeatCountAndLoopFrame) {
    std::vector<int> frames;
    int perFrame = 0;
    Timer::callLoop(1.0f, 3, [&](Timer&) { frames.push_back(kestle::Time::frameCount()); });
    Timer::callLoopFrame([&] { ++perFrame; });
    // Five seconds leave room for five firings, so the stop at three comes from the repeat count.
    engine.runFrames(50, 0.1f);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NEAR(frames[1] - frames[0], 10, 1);
    EXPECT_NEAR(frames[2] - frames[1], 10, 1);
    EXPECT_EQ(perFrame, 50);
}

TEST_F(TimerTest, CallbackCanStopItsOwnTimerAndStartCountsFromZero) {
    int n = 0;
    Timer t = Timer::callLoop(0.1f, [&](Timer& self) { if (++n == 2) self.stop(); });
    engine.runFrames(10, 0.1f);
    EXPECT_EQ(n, 2);
    // Stopping through self shows on t as well, so both stand for the same timer.
    EXPECT_FALSE(t.isRunning());
    t.start();
    t.start(); // already running: not restarted
    engine.runFrames(1, 0.1f);
    EXPECT_EQ(n, 3);
}

TEST_F(TimerTest, TimerBoundToDestroyedOwnerStopsWithoutCallingBack) {
    kestle::LogCapture log;
    auto owner = std::make_shared<Owner>();
    int n = 0;
    Timer t = Timer::callLoop(0.1f, [&] { ++n; }, Timer::Owner(owner));
    engine.runFrames(2, 0.1f);
    EXPECT_EQ(n, 2);
    owner->kill();
    EXPECT_FALSE(t.isInvalidated()); // invalidated at its next tick, not at destruction
    engine.runFrames(3, 0.1f);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(t.isInvalidated());
    EXPECT_FALSE(t.isRunning());
    t.start();
    EXPECT_TRUE(log.contains("Timer已失效", kestle::LogLevel::Warning));
    engine.runFrames(3, 0.1f);
    EXPECT_EQ(n, 2);
}

TEST_F(TimerTest, NotAutoStartedTimerIdlesUntilStarted) {
    int n = 0;
    // The empty braces give no owner and the false keeps it idle until start; with a count of 1 it
    // then fires once.
    Timer t(0.1f, 1, [&] { ++n; }, {}, false);
    engine.runFrames(3, 0.1f);
    EXPECT_EQ(n, 0);
    t.start();
    engine.runFrames(3, 0.1f);
    EXPECT_EQ(n, 1);
}

} // namespace

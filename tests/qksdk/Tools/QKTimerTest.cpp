// SDK timers on the fixed-clock frame driver: counts, restarts, owners, separation from
// the game's timer service.
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include "platform/wexa/Timers.h"
#include "qksdk/Tools/QKTimer.h"

using QKSDK::Tools::QKTimer;

namespace {

struct Owner : kestle::Object {
    // Marks the object destroyed while the shared_ptr still holds its memory, so tests can end an
    // owner's life without leaving a dangling pointer.
    void kill() { markDestroyed(); }
};

struct QKTimerTest : sdktest::SdkTest {
    // Fixed steps of 1/60 s turn frame counts into times: 30 frames are 0.5 s, 60 are 1 s.
    void frames(int n) { engine->runFrames(n, 1.0f / 60.0f); }
};

TEST_F(QKTimerTest, CountedLoopRunsItsCountThenLeavesAndRestartsFromZero) {
    int runs = 0;
    auto t = QKTimer::callLoop(0.1f, 3, [&] { ++runs; });
    frames(5); // 0.083 s
    EXPECT_EQ(runs, 0);
    // One second would hold about ten intervals of 0.1 s, so stopping at 3 comes from the count
    // and not from lack of time.
    frames(60);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(t.isRunning());
    // A finished timer can be started again and gets its full count anew: 3 + 3 = 6.
    t.start();
    frames(60);
    EXPECT_EQ(runs, 6);
}

TEST_F(QKTimerTest, StartTwiceRegistersOnceAndStopHalts) {
    int runs = 0;
    QKTimer t(0.5f, 0, [&](QKTimer&) { ++runs; });
    t.start();
    t.start();
    // 31 frames are about 0.517 s, enough for one interval. Had the second start registered the
    // timer again, runs would be 2.
    frames(31); // just past 0.5 s
    EXPECT_EQ(runs, 1);
    t.stop();
    frames(120);
    EXPECT_EQ(runs, 1);
}

TEST_F(QKTimerTest, TimerDiesWithItsOwner) {
    auto owner = std::make_shared<Owner>();
    int runs = 0;
    auto t = QKTimer::callLater(2.0f, [&] { ++runs; }, owner.get());
    frames(60);
    // Killed after 1 s of the 2 s delay; the 120 frames that follow go past the due time.
    owner->kill();
    frames(120);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(t.isDead());

    kestle::LogCapture log;
    // Starting a timer whose owner is gone logs a warning and has no other effect; it does not
    // throw or revive the timer.
    t.start();
    EXPECT_TRUE(log.contains("Timer已失效", kestle::LogLevel::Warning));
    frames(180);
    EXPECT_EQ(runs, 0);
}

TEST_F(QKTimerTest, LoopWithLiveOwnerKeepsRunningAndCallbackGetsItsTimer) {
    auto owner = std::make_shared<Owner>();
    int runs = 0;
    QKTimer::callLoopFrame([&](QKTimer& self) {
        // Stopping from inside the callback takes effect at once: 30 frames pass but the tenth run
        // is the last.
        if (++runs == 10) self.stop();
    }, owner.get());
    frames(30);
    EXPECT_EQ(runs, 10);
}

TEST_F(QKTimerTest, OwnerGoneBeforeTheTimerIsBuiltNeverRuns) {
    auto owner = std::make_shared<Owner>();
    owner->kill();
    int runs = 0;
    auto t = QKTimer::callLoop(0.1f, [&] { ++runs; }, owner.get());
    frames(60);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(t.isDead());
}

TEST_F(QKTimerTest, SdkTimersAreSeparateFromTheGameTimers) {
    int runs = 0;
    // The returned handle is dropped on purpose of the check below: the service keeps the timer
    // running without it.
    QKTimer::callLoop(0.1f, [&] { ++runs; });
    wexa::Timers::inst().clear();
    frames(30);
    EXPECT_GT(runs, 0);
    EXPECT_NE(&QKTimer::service(), &wexa::Timers::inst());
}

} // namespace

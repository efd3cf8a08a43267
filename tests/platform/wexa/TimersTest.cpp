// The timer service: firing rules on a fixed clock, ids, instances.
#include "platform/wexa/Timers.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using wexa::Timers;

TEST(Timers, LoopShorterThanFrameFiresOncePerFrame) {
    Timers t;
    int fired = 0;
    t.add(0.05f, 0, [&] { ++fired; });
    // Each 0.2 s frame spans four 0.05 s intervals, yet five frames give 5 firings, not 20: one
    // advance call runs an entry at most once.
    for (int i = 0; i < 5; ++i) t.advance(0.2f);
    EXPECT_EQ(fired, 5);
}

TEST(Timers, RemainderIsKeptUpToThirtyMilliseconds) {
    struct Case { float first, second; bool firesAgain; };
    // interval 0.5: the first frame overshoots by first-0.5; the second frame fires only
    // when that overshoot was carried.
    const Case cases[] = {
        {0.52f, 0.49f, true},  // 0.02 carried: 0.51 >= 0.5
        {0.55f, 0.49f, false}, // 0.05 dropped: 0.49 < 0.5
        {0.50f, 0.49f, false}, // nothing to carry
        {0.52f, 0.47f, false}, // carried, still short
    };
    for (const auto& c : cases) {
        // A new service per row keeps time carried over in one case out of the next.
        Timers t;
        int fired = 0;
        t.add(0.5f, 0, [&] { ++fired; });
        t.advance(c.first);
        // Stops here on failure, because the second frame's result means nothing unless the first
        // frame fired exactly once.
        ASSERT_EQ(fired, 1) << c.first;
        t.advance(c.second);
        EXPECT_EQ(fired, c.firesAgain ? 2 : 1) << c.first << " then " << c.second;
    }
}

TEST(Timers, RepeatCountEndsEntryAndParameterReachesCallback) {
    Timers t;
    std::vector<int> seen;
    // The trailing 7 is the parameter stored with the entry. It arrives as std::any, and
    // any_cast<int> throws unless the stored type is exactly int.
    auto id = t.add(1.0f, 3, [&](const std::any& p) { seen.push_back(std::any_cast<int>(p)); }, 7);
    // Ten half-second frames are 5 s, room for five firings at a 1 s interval, so only the repeat
    // count of 3 can stop it there.
    for (int i = 0; i < 10; ++i) t.advance(0.5f);
    EXPECT_EQ(seen, (std::vector<int>{7, 7, 7}));
    EXPECT_FALSE(t.exists(id));
    EXPECT_EQ(t.count(), 0u);
}

TEST(Timers, ReAddingActiveEntryResetsIt) {
    Timers t;
    int a = 0, b = 0;
    auto id = t.add(1.0f, 0, [&](const std::any&) { ++a; });
    t.advance(0.9f);
    // Using the same id replaces callback, interval and repeat count in one go. Had the old 0.9 s
    // survived, the next frame would reach 1.8 s and fire.
    t.add(id, 1.0f, 1, [&](const std::any&) { ++b; });
    t.advance(0.9f); // time restarted at 0, so not yet
    EXPECT_EQ(a + b, 0);
    t.advance(0.2f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(t.exists(id)); // the new repeat count of 1 ran out
    EXPECT_EQ(t.count(), 0u);
}

TEST(Timers, RemoveAndExistsAlsoFromInsideCallbacks) {
    Timers t;
    int a = 0, b = 0;
    Timers::Id idB = 0;
    // idB is captured by reference because it gets its value only on the next line. Adding this
    // entry first matters too: it runs first and removes the other before that one's turn.
    t.add(0.1f, 0, [&] { ++a; t.remove(idB); });
    idB = t.add(0.1f, 0, [&] { ++b; });
    EXPECT_TRUE(t.exists(idB)); // pending entries exist
    t.advance(0.1f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0); // removed before its turn in the same frame
    EXPECT_FALSE(t.exists(idB));
    t.remove(12345); // unknown ids are ignored
}

TEST(Timers, OneShotCanRestartItselfFromItsCallback) {
    Timers t;
    int fired = 0;
    // The id is reserved up front so that the callback can name its own entry when it adds it
    // again.
    Timers::Id id = t.newId();
    std::function<void(const std::any&)> cb = [&](const std::any&) {
        if (++fired < 3) t.add(id, 0.1f, 1, cb);
    };
    t.add(id, 0.1f, 1, cb);
    // Three firings need three frames; the other three would expose a restart that went on too
    // long.
    for (int i = 0; i < 6; ++i) t.advance(0.1f);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(t.exists(id));
}

TEST(Timers, EntryAddedByCallbackJoinsNextFrame) {
    Timers t;
    int inner = 0;
    t.add(0.0f, 1, [&] { t.add(0.0f, 1, [&] { ++inner; }); });
    // An interval of 0 is due on the next advance. The inner entry is created during this pass and
    // has to wait for the following one.
    t.advance(0.016f);
    EXPECT_EQ(inner, 0);
    t.advance(0.016f);
    EXPECT_EQ(inner, 1);
}

TEST(Timers, ThrowingCallbackIsLoggedAndOthersStillRun) {
    kestle::LogCapture log;
    Timers t;
    int other = 0;
    t.add(0.1f, 0, [] { throw std::runtime_error("boom"); });
    t.add(0.1f, 0, [&] { ++other; });
    // The exception has to be caught inside advance; if it escaped, the test would end here and
    // the second entry would not run.
    t.advance(0.1f);
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(log.contains("boom", kestle::LogLevel::Error));
}

TEST(Timers, LibraryInstanceRunsInEngineFrameOnUnscaledTime) {
    kestle::Engine engine;
    kestle::Time::setTimeScale(0.1f);
    auto& t = Timers::inst();
    int fired = 0;
    t.add(0.5f, 1, [&] { ++fired; });
    // 29 frames are 0.483 s and 31 are 0.517 s, either side of the 0.5 s interval without relying
    // on rounding at exactly 30. On scaled time all 31 frames would amount to only about 0.05 s.
    engine.runFrames(29, 1.0f / 60);
    EXPECT_EQ(fired, 0);
    engine.runFrames(2, 1.0f / 60);
    EXPECT_EQ(fired, 1);
    // The time scale is static and outlives this engine, so it is put back for later tests.
    kestle::Time::setTimeScale(1.0f);
}

TEST(Timers, LibraryInstanceDropsEntriesOfFinishedEngine) {
    Timers::Id id;
    {
        kestle::Engine first;
        id = Timers::inst().add(1.0f, 0, [] {});
        EXPECT_TRUE(Timers::inst().exists(id));
    }
    kestle::Engine second;
    // The id was issued while the first engine lived; the shared instance must not carry its entry
    // into the second engine, but must accept new ones.
    EXPECT_FALSE(Timers::inst().exists(id));
    int fired = 0;
    Timers::inst().add(0.0f, 1, [&] { ++fired; });
    second.step(0.016f);
    EXPECT_EQ(fired, 1);
}

TEST(Timers, SeparateInstancesAreIndependent) {
    kestle::Engine engine;
    Timers own;
    // A separately built service gets no frames until it is attached to an engine, and gets none
    // after detach.
    own.attach(engine);
    int lib = 0, mine = 0;
    auto libId = Timers::inst().add(0.0f, 0, [&] { ++lib; });
    own.add(0.0f, 0, [&] { ++mine; });
    Timers::inst().remove(libId);
    engine.runFrames(3, 0.016f);
    EXPECT_EQ(lib, 0);
    EXPECT_EQ(mine, 3);
    own.detach();
    engine.runFrames(1, 0.016f);
    EXPECT_EQ(mine, 3);
}

// Routines: each kind of wait, nesting, stopping, and the end with the owner.
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Time.h"
#include "tests/support/EngineTest.h"

using hole::test::EngineTest;
using namespace kestle;

namespace {
// Drives coroutines frame by frame and compares what they leave in a trace. Host has a small
// routine for each kind of wait, and note stamps each entry with the frame number, so "b@1" gives
// both order and timing. A test hands a routine to startRoutine, which runs it at once up to its
// first suspension, then moves on with step or runFrames and compares the trace. Failures and
// refused starts are read from the log.
struct Host : Behaviour {
    std::vector<std::string> trace;
    bool flag = false;
    bool lateSeen = false;
    void onAfterFrame() override { lateSeen = true; }
    void note(const std::string& s) { trace.push_back(s + "@" + std::to_string(Time::frameCount())); }

    Routine frames() {
        note("a");
        co_await nextFrame();
        note("b");
        co_await nextFrame();
        note("c");
    }
    Routine seconds(float s) {
        co_await wait(s);
        note("waited");
    }
    Routine realtime(float s) {
        co_await waitRealtime(s);
        note("real");
    }
    Routine eof() {
        // Cleared here so that only an onAfterFrame call made after this point can set it again
        // before the routine resumes.
        lateSeen = false;
        co_await endOfFrame();
        note(lateSeen ? "eof-after-late" : "eof-before-late");
        // This wait begins at the end of a frame and must last until the end of the next one, not
        // complete at once.
        co_await endOfFrame();
        note("eof2");
    }
    Routine untilFlag() {
        co_await until([this] { return flag; });
        note("until");
    }
    Routine whileFlag() {
        co_await whileTrue([this] { return flag; });
        note("while");
    }
    Routine inner() {
        note("inner-start");
        co_await nextFrame();
        note("inner-end");
    }
    Routine outer() {
        note("outer-start");
        co_await inner();
        note("outer-end");
    }
    Routine failing() {
        co_await nextFrame();
        throw std::runtime_error("routine boom");
    }
    Routine catching() {
        try {
            co_await failing();
        } catch (const std::exception& e) {
            note(std::string("caught ") + e.what());
        }
    }
    Routine forever() {
        for (;;) {
            // Each round must suspend, or the loop would never hand control back to the frame.
            co_await nextFrame();
            note("tick");
        }
    }
};

class Routines : public EngineTest {
protected:
    // Created in SetUp with no frame run yet, so entries made before a test's first step carry @0.
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::create("Host")->addComponent<Host>();
    }
    using V = std::vector<std::string>;
};
} // namespace

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    host->startRoutine(host->frames());
    EXPECT_EQ(host->trace, V{"a@0"}) << "runs at once up to the first wait";
    runFrames(3);
    EXPECT_EQ(host->trace, (V{"a@0", "b@1", "c@2"}));
}

TEST_F(Routines, WaitCountsScaledTimeAndRealtimeIgnoresTheScale) {
    // Each 0.125 s frame adds only 0.0625 s of scaled time, so the scaled second takes 16 frames
    // where the real one takes 8.
    Time::setTimeScale(0.5f);
    host->startRoutine(host->seconds(1.0f));
    host->startRoutine(host->realtime(1.0f));
    runFrames(8, 0.125f); // 1 s real, 0.5 s scaled (exact in binary)
    EXPECT_EQ(host->trace, V{"real@8"});
    runFrames(8, 0.125f);
    EXPECT_EQ(host->trace, (V{"real@8", "waited@16"}));
}

TEST_F(Routines, WaitOfZeroStillYieldsAFrame) {
    host->startRoutine(host->seconds(0.0f));
    EXPECT_TRUE(host->trace.empty());
    step();
    EXPECT_EQ(host->trace, V{"waited@1"});
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    step(); // host started
    struct Kick : Behaviour {
        Host* h = nullptr;
        bool done = false;
        void onFrame() override {
            if (!done) {
                done = true;
                // Started from onFrame in frame 2, before that frame's onAfterFrame. The routine
                // must therefore resume in frame 2 with lateSeen already set.
                h->startRoutine(h->eof());
            }
        }
    };
    GameObject::create("Kick")->addComponent<Kick>()->h = host;
    runFrames(3);
    EXPECT_EQ(host->trace, (V{"eof-after-late@2", "eof2@3"}));
}

TEST_F(Routines, UntilAndWhileTestTheirConditionEachFrame) {
    host->startRoutine(host->untilFlag());
    host->flag = true;
    // The flag was false when the until routine started and is true now, so both routines suspend.
    // Frame 1 releases the first; the second holds until the flag is cleared before frame 3.
    host->startRoutine(host->whileFlag());
    runFrames(2);
    EXPECT_EQ(host->trace, V{"until@1"});
    host->flag = false;
    step();
    EXPECT_EQ(host->trace, (V{"until@1", "while@3"}));
    // Already satisfied: no suspension at all.
    host->trace.clear();
    host->startRoutine(host->whileFlag());
    EXPECT_EQ(host->trace, V{"while@3"});
}

TEST_F(Routines, AwaitingAnotherRoutineRunsItNestedAndFailuresReachTheCaller) {
    // When inner ends in frame 1, outer goes on in the same frame; nesting costs no extra frame.
    host->startRoutine(host->outer());
    runFrames(2);
    EXPECT_EQ(host->trace, (V{"outer-start@0", "inner-start@0", "inner-end@1", "outer-end@1"}));

    host->trace.clear();
    // Two frames have passed, so failing() throws in frame 3 and the exception surfaces at the
    // co_await inside the try block.
    host->startRoutine(host->catching());
    step();
    EXPECT_EQ(host->trace, V{"caught routine boom@3"});

    // With no awaiting routine to catch it, the exception ends the routine and goes to the log,
    // and step returns normally.
    auto h = host->startRoutine(host->failing());
    step();
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(log().contains("routine boom", LogLevel::Error));
}

TEST_F(Routines, AwaitingAStartedRoutineWaitsForItsEnd) {
    auto h = host->startRoutine(host->frames());
    struct Waiter : Behaviour {
        RoutineHandle other;
        int doneAt = -1;
        Routine run() {
            co_await other;
            doneAt = Time::frameCount();
        }
    };
    auto* w = GameObject::create("W")->addComponent<Waiter>();
    // Must be set before startRoutine, which runs at once up to the co_await that reads it.
    w->other = h;
    w->startRoutine(w->run());
    runFrames(4);
    EXPECT_FALSE(h.running());
    // The awaited routine ends in frame 2. The check leaves open whether the waiter resumes in
    // that frame or a later one.
    EXPECT_GE(w->doneAt, 2);
}

TEST_F(Routines, StoppedOneByOneAllAtOnceAndWithTheirOwner) {
    auto a = host->startRoutine(host->forever());
    auto b = host->startRoutine(host->forever());
    step();
    // One tick from each routine. With a stopped, the next step adds only b's, giving 3, and after
    // stopAllRoutines the count stays there.
    EXPECT_EQ(host->trace.size(), 2u);
    host->stopRoutine(a);
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
    step();
    EXPECT_EQ(host->trace.size(), 3u);
    host->stopAllRoutines();
    step();
    EXPECT_EQ(host->trace.size(), 3u);
    EXPECT_FALSE(b.running());

    // The owner's object deactivated: stopped, and not back on activation.
    auto c = host->startRoutine(host->forever());
    host->gameObject().setActive(false);
    EXPECT_FALSE(c.running());
    host->gameObject().setActive(true);
    runFrames(2);
    EXPECT_EQ(host->trace.size(), 3u);

    // The owner destroyed: stopped at once, never resumed.
    auto d = host->startRoutine(host->forever());
    // Holds the component's memory past destroy, so that its trace can still be read below.
    auto keep = host->shared_from_this();
    destroy(&host->gameObject());
    EXPECT_FALSE(d.running());
    runFrames(2);
    EXPECT_EQ(host->trace.size(), 3u);
}

TEST_F(Routines, DisablingTheBehaviourKeepsItsRoutinesAndInactiveOwnersStartNone) {
    auto a = host->startRoutine(host->forever());
    // Disabling the component is weaker than deactivating its object: the routine keeps ticking
    // here, but none can be started once the object is inactive.
    host->setEnabled(false);
    step();
    EXPECT_TRUE(a.running());
    EXPECT_EQ(host->trace.size(), 1u);
    host->gameObject().setActive(false);
    auto b = host->startRoutine(host->forever());
    EXPECT_FALSE(b.running());
    EXPECT_TRUE(log().contains("inactive or destroyed", LogLevel::Warning));
}

TEST_F(Routines, ARoutineThatStopsItselfEndsSafely) {
    struct Self : Behaviour {
        int after = 0;
        Routine run() {
            co_await nextFrame();
            // Called while this coroutine is itself executing, so its frame must stay alive until
            // it next suspends. The counter therefore ends at 1, not 0 or 2.
            stopAllRoutines();
            ++after; // runs to the next suspension point, then never again
            co_await nextFrame();
            ++after;
        }
    };
    auto* s = GameObject::create("S")->addComponent<Self>();
    auto h = s->startRoutine(s->run());
    runFrames(3);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(s->after, 1);
}

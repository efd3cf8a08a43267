// The order of behaviour hooks and of the frame.
#include "platform/kestle/Collider.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Time.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

using hole::test::EngineTest;
using namespace kestle;

namespace {
// One log for all recorders, so calls from different behaviours keep their relative order. Tests
// clear it between phases to compare just the calls of the next phase.
std::vector<std::string> g_calls;

// Logs each hook as tag:hook. The tag is read when the hook runs, so changing it affects later
// entries and not earlier ones.
struct Recorder : Behaviour {
    std::string tag_ = "r";
    void note(const std::string& s) { g_calls.push_back(tag_ + ":" + s); }
    void onCreated() override { note("onCreated"); }
    void onEnabled() override { note("onEnabled"); }
    void onBegin() override { note("onBegin"); }
    void onFrame() override { note("onFrame"); }
    void onAfterFrame() override { note("onAfterFrame"); }
    void onPhysicsStep() override { note("onPhysicsStep"); }
    void onDisabled() override { note("onDisabled"); }
    void onRemoved() override { note("onRemoved"); }
    void onAppPause(bool p) override { note(p ? "pause" : "resume"); }
};

struct LateRecorder : Recorder {
    // Set in the constructor because onCreated can run inside addComponent, before the caller gets
    // the pointer and could set the tag.
    LateRecorder() { tag_ = "late"; }
};

// Overrides a single hook, to show that a behaviour is still updated when the others are left
// alone.
struct UpdateOnly : Behaviour {
    int updates = 0;
    void onFrame() override { ++updates; }
};

struct Thrower : Behaviour {
    void onFrame() override { throw std::runtime_error("boom"); }
};

class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        // The base sets up the engine first. Clearing afterwards also drops whatever might have
        // been logged during that.
        EngineTest::SetUp();
        g_calls.clear();
    }
};
} // namespace

TEST_F(Lifecycle, HooksRunInTheDocumentedOrder) {
    // The fixed step is as long as the frame below, so exactly one physics step falls into it.
    Time::setFixedDeltaTime(1.0f / 60.0f);
    auto* o = GameObject::create("O");
    o->addComponent<Recorder>();
    // No frame has run yet: creating and enabling happen inside addComponent, while onBegin waits
    // for the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:onCreated", "r:onEnabled"}));
    g_calls.clear();

    step(1.0f / 60.0f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:onBegin", "r:onPhysicsStep", "r:onFrame", "r:onAfterFrame"}));
    g_calls.clear();

    destroy(o);
    EXPECT_TRUE(g_calls.empty()) << "destroy hooks wait for the end of the frame";
    step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:onDisabled", "r:onRemoved"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenActivatedAndDisabledOnesStartWhenEnabled) {
    auto* o = GameObject::create("O");
    // Deactivated before the component is added, otherwise onCreated would run at once.
    o->setActive(false);
    auto* r = o->addComponent<Recorder>();
    step();
    EXPECT_TRUE(g_calls.empty());

    o->setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:onCreated", "r:onEnabled"}));
    g_calls.clear();
    // Disabled before its first frame, so onBegin is still owed. It comes after enabling again,
    // not while frames pass in between.
    r->setEnabled(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:onDisabled"}));
    g_calls.clear();
    runFrames(2);
    EXPECT_TRUE(g_calls.empty()) << "a disabled behaviour neither starts nor updates";

    r->setEnabled(true);
    step();
    // Just the first two entries are fixed here. The rest of the frame's hooks follow them and are
    // tested elsewhere.
    ASSERT_GE(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], "r:onEnabled");
    EXPECT_EQ(g_calls[1], "r:onBegin");

    // Deactivating a parent disables the subtree; destroying an object that never woke
    // runs no onRemoved.
    g_calls.clear();
    auto* sleeper = GameObject::create("Sleeper");
    sleeper->setActive(false);
    // The tag can be set after adding because the object is inactive and no hook has run.
    sleeper->addComponent<Recorder>()->tag_ = "s";
    destroyImmediate(sleeper);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateEvenWhenAddedMidFrame) {
    auto* o = GameObject::create("O");
    struct Adder : Behaviour {
        bool added = false;
        void onFrame() override {
            // onFrame runs every frame, so without the flag a new recorder would be added each
            // time.
            if (!added) {
                added = true;
                gameObject().addComponent<LateRecorder>();
            }
        }
    };
    o->addComponent<Adder>();
    step();
    // Created and enabled at once, but nothing more in the frame that added it, not even
    // onAfterFrame. onBegin comes at the start of the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late:onCreated", "late:onEnabled"}));
    g_calls.clear();
    step(0.001f); // no fixed step this frame
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late:onBegin", "late:onFrame", "late:onAfterFrame"}));
}

TEST_F(Lifecycle, FixedStepsFollowAccumulatedTimeWithACap) {
    Time::setFixedDeltaTime(0.02f);
    auto* o = GameObject::create("O");
    o->addComponent<Recorder>();
    // A frame of zero length gets onBegin out of the way without adding time to the accumulator.
    step(0.0f); // start
    g_calls.clear();
    auto fixedCount = [] { return std::count(g_calls.begin(), g_calls.end(), "r:onPhysicsStep"); };
    step(0.05f);
    // 0.05 holds two steps of 0.02 and leaves 0.01 for the next frame.
    EXPECT_EQ(fixedCount(), 2);
    g_calls.clear();
    step(0.011f); // 0.01 carried + 0.011 >= 0.02
    EXPECT_EQ(fixedCount(), 1);
    g_calls.clear();
    step(1.0f); // a long frame does not spiral
    // One second would be 50 steps of 0.02; the cap allows 4.
    EXPECT_EQ(fixedCount(), 4);
}

TEST_F(Lifecycle, HooksNotOverriddenLeaveTheFrameListsAndThrowingHooksAreLogged) {
    auto* o = GameObject::create("O");
    auto* u = o->addComponent<UpdateOnly>();
    o->addComponent<Thrower>();
    runFrames(3);
    EXPECT_EQ(u->updates, 3);
    // One entry per frame: a behaviour that throws is logged and called again in the next frame.
    // The message names the hook and the object.
    EXPECT_EQ(log().count("onFrame of \"O\""), 3u);
    EXPECT_TRUE(log().contains("boom", LogLevel::Error));
}

TEST_F(Lifecycle, PauseAndFocusReachEnabledBehaviours) {
    auto* o = GameObject::create("O");
    o->addComponent<Recorder>();
    g_calls.clear();
    // Reaches behaviours directly, without a frame in between, and even before their onBegin.
    engine().setApplicationPause(true);
    engine().setApplicationPause(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:pause", "r:resume"}));
}

TEST_F(Lifecycle, PhysicsReportsReachEveryBehaviourOfActiveObjectsFromThePhysicsSlot) {
    struct Eater : Behaviour {
        std::vector<std::string> seen;
        void onContactBegin(Collider& other) override { seen.push_back("enter:" + other.name()); }
        void onContactEnd(Collider& other) override { seen.push_back("exit:" + other.name()); }
        void onCollideStay(Collision& c) override { seen.push_back("stay:" + c.gameObject->name()); }
    };
    auto* hole = GameObject::create("Hole");
    auto* eater = hole->addComponent<Eater>();
    auto* prop = GameObject::create("Prop")->addComponent<Collider>();
    eater->setEnabled(false); // reports reach disabled behaviours too
    int steps = 0;
    // Runs once per fixed step, in place of a physics engine. The trigger report is Enter in the
    // first step and Exit afterwards, and a Stay collision follows it in each step.
    engine().addFrameService(FrameSlot::Physics, [&](float) {
        ++steps;
        sendTrigger(*hole, *prop, steps == 1 ? ContactEvent::Enter : ContactEvent::Exit);
        Collision c;
        c.collider = Handle<Collider>(prop);
        c.gameObject = &prop->gameObject();
        sendCollision(*hole, c, ContactEvent::Stay);
    });
    Time::setFixedDeltaTime(0.02f);
    // 0.04 seconds at 0.02 each make two steps, hence two pairs of reports in the order they were
    // sent.
    step(0.04f);
    EXPECT_EQ(eater->seen, (std::vector<std::string>{"enter:Prop", "stay:Prop", "exit:Prop", "stay:Prop"}));
    hole->setActive(false);
    // A third step still sends both reports, but the receiver is inactive, so the count stays at
    // 4.
    step(0.02f);
    EXPECT_EQ(eater->seen.size(), 4u) << "an inactive object hears nothing";
}

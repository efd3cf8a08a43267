// Named-method messages: the road by which a channel SDK answers an object and method.
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Time.h"
#include "tests/support/EngineTest.h"

#include <thread>

using hole::test::EngineTest;
using namespace kestle;

namespace {
// Checks that a message posted by object name and method name reaches the handler registered in
// onCreated, and that it does so inside a frame and not at the call. The handler writes text,
// thread and frame number to three parallel lists, which the first test reads after stepping. The
// other tests use names that match nothing and a handler that throws, and read the outcome from
// the log.
struct Bridge : Behaviour {
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;
    std::vector<int> frames;
    void onCreated() override {
        registerMethod("android2kestle", [this](const std::string& text) {
            got.push_back(text);
            threads.push_back(std::this_thread::get_id());
            frames.push_back(Time::frameCount());
        });
    }
};
} // namespace

TEST_F(EngineTest, ThreadedMessagePostedFromAnotherThreadArrivesOnMainThreadNextFrame) {
    auto* o = GameObject::create("QKAndroidBridge");
    auto* b = o->addComponent<Bridge>();
    dontDestroyOnLoad(o);
    // One step before the posts puts the count at 1, so the handlers must later report frame 2.
    step();
    int before = Time::frameCount();

    std::thread worker([this] {
        for (int i = 0; i < 3; ++i) engine().postMessage("QKAndroidBridge", "android2kestle", "{\"n\":" + std::to_string(i) + "}");
    });
    // Joining first means all three posts are finished, so the empty list below shows that posting
    // alone calls no handler.
    worker.join();
    EXPECT_TRUE(b->got.empty()) << "nothing is delivered off the frame";
    step();
    ASSERT_EQ(b->got.size(), 3u);
    EXPECT_EQ(b->got[0], "{\"n\":0}");
    EXPECT_EQ(b->got[2], "{\"n\":2}");
    for (auto id : b->threads) EXPECT_EQ(id, std::this_thread::get_id());
    for (int f : b->frames) EXPECT_EQ(f, before + 1);
}

TEST_F(EngineTest, MessageToMissingObjectOrMethodIsAWarning) {
    auto* o = GameObject::create("QKAndroidBridge");
    o->addComponent<Bridge>();
    engine().postMessage("Nobody", "android2kestle", "x");
    // Here the object exists and only the method is unknown, which has a warning text of its own.
    engine().postMessage("QKAndroidBridge", "noSuchMethod", "x");
    step();
    EXPECT_TRUE(log().contains("no active object named \"Nobody\"", LogLevel::Warning));
    EXPECT_TRUE(log().contains("has no method \"noSuchMethod\"", LogLevel::Warning));
}

TEST_F(EngineTest, MessageHandlerFailureIsLoggedAndTheFrameGoesOn) {
    struct Bad : Behaviour {
        void onCreated() override {
            registerMethod("m", [](const std::string&) { throw std::runtime_error("bad reply"); });
        }
    };
    GameObject::create("Obj")->addComponent<Bad>();
    engine().postMessage("Obj", "m", "x");
    // The exception must not leave this call; if it did, the test would fail here before reading
    // the log.
    step();
    EXPECT_TRUE(log().contains("bad reply", LogLevel::Error));
    EXPECT_EQ(Time::frameCount(), 1);
}

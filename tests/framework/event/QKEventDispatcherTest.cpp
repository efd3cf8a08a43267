// The message bus: delivery timing, order, removal, invalid listeners, throwing handlers.
#include "framework/event/QKEventDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

#include "framework/event/BASE_MSG.h"
#include "platform/kestle/Log.h"

namespace {

// Clearing valid stands for an owner that has been disposed but is still in memory; destroying the
// object is the other case the bus has to notice.
struct Listener : IEventListener {
    bool valid = true;
    bool isListenerValid() override { return valid; }
};

class QKEventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { QKEventDispatcher::reset(); }
    // The handlers hold references to this fixture and to locals of the test, so they must be
    // dropped before another test sends a message.
    void TearDown() override { QKEventDispatcher::reset(); }
    std::vector<std::string> calls;
    // The tag is captured by value because the handler runs long after this function has returned.
    auto record(std::string tag) {
        return [this, tag](const std::any&) { calls.push_back(tag); };
    }
};

TEST_F(QKEventDispatcherTest, PostedMessageWaitsForPumpImmediateDoesNot) {
    Listener a;
    float got = -1;
    QKEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_PROGRESS, &a, [&](const std::any& d) { got = std::any_cast<float>(d); });
    // The payload travels in a std::any, and the handler must cast to the exact type that was
    // sent: 0.5 without the f would be a double, and any_cast<float> would throw.
    QKEventDispatcher::DispatchEvent(BASE_MSG::RES_LOAD_PROGRESS, 0.5f);
    EXPECT_EQ(got, -1);
    QKEventDispatcher::Update();
    EXPECT_EQ(got, 0.5f);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, 1.0f);
    EXPECT_EQ(got, 1.0f);
}

TEST_F(QKEventDispatcherTest, PostDuringPumpGoesToNextPumpImmDuringHandlerIsNested) {
    Listener a;
    QKEventDispatcher::RegisterEvent("outer", &a, [&](const std::any&) {
        calls.push_back("outer-begin");
        // A message posted by a handler waits for the next Update, so a handler that posts its own
        // message again cannot keep one pump running for ever.
        QKEventDispatcher::DispatchEvent("later", {});
        // The immediate message is delivered in full before this call returns, which is why
        // "inner" stands between the two outer marks.
        QKEventDispatcher::DispatchEventImm("inner", {});
        calls.push_back("outer-end");
    });
    QKEventDispatcher::RegisterEvent("inner", &a, record("inner"));
    QKEventDispatcher::RegisterEvent("later", &a, record("later"));
    QKEventDispatcher::DispatchEvent("outer", {});
    QKEventDispatcher::Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
    QKEventDispatcher::Update();
    EXPECT_EQ(calls.back(), "later");
}

// A name is read for its own characters (a view into a longer text is not the longer
// name) and a posted one is kept by the bus, so the caller's text may change or die
// before the pump.
TEST_F(QKEventDispatcherTest, NamesFromViewsAndTemporariesAreDeliveredByTheirOwnText) {
    Listener a;
    // The number sent is recorded with the tag, so the final list shows which post reached which
    // listener.
    auto tagged = [this](std::string tag) {
        return [this, tag](const std::any& d) { calls.push_back(tag + ":" + std::to_string(std::any_cast<int>(d))); };
    };
    QKEventDispatcher::RegisterEvent("AB_MSG", &a, tagged("AB_MSG"));
    QKEventDispatcher::RegisterEvent("AB_MSGxyz", &a, tagged("AB_MSGxyz"));
    const std::string longer = "AB_MSGxyz";
    // The view covers 6 characters, with no terminating zero after them. Reading on to the end of
    // the text would find "AB_MSGxyz" and call the wrong listener.
    const std::string_view shorter = std::string_view(longer).substr(0, 6);

    QKEventDispatcher::DispatchEvent(shorter, 1);
    {
        std::string temp = longer;
        QKEventDispatcher::DispatchEvent(temp, 2);
        temp = "overwritten before the pump";
    }
    QKEventDispatcher::DispatchEvent(shorter, 3); // a name posted before
    QKEventDispatcher::DispatchEventImm(shorter, 4);
    // The posts 1, 2 and 3 are waiting; number 4 was delivered at once and never entered the
    // queue, so it also comes first in the list below.
    EXPECT_EQ(QKEventDispatcher::dispatcher().pendingCount(), 3);
    QKEventDispatcher::Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"AB_MSG:4", "AB_MSG:1", "AB_MSGxyz:2", "AB_MSG:3"}));
}

TEST_F(QKEventDispatcherTest, RegistrationOrderAndDuplicatesAndNodesAddedDuringWalk) {
    Listener a, b;
    QKEventDispatcher::RegisterEvent("m", &a, record("a1"));
    QKEventDispatcher::RegisterEvent("m", &b, [&](const std::any&) {
        calls.push_back("b");
        // When b runs, calls holds a1 and b, so its size is 2 and one handler is added. It goes to
        // the end of the list and the walk in progress still reaches it. The limit stops further
        // additions.
        if (calls.size() < 3) QKEventDispatcher::RegisterEvent("m", &b, record("added"));
    });
    QKEventDispatcher::RegisterEvent("m", &a, record("a2"));
    QKEventDispatcher::DispatchEventImm("m");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b", "a2", "added"}));
}

TEST_F(QKEventDispatcherTest, RemoveEventMarksOnlyFirstRegistrationPerMessage) {
    Listener a;
    QKEventDispatcher::RegisterEvent("m", &a, record("first"));
    QKEventDispatcher::RegisterEvent("m", &a, record("second"));
    QKEventDispatcher::RegisterEvent("n", &a, record("n"));
    // One call covers all messages the listener is registered for, but takes only the first
    // registration from each: "first" and "n" go, while "second" stays until a further removal or
    // until the listener turns invalid.
    QKEventDispatcher::RemoveEvent(&a);
    QKEventDispatcher::DispatchEventImm("m");
    QKEventDispatcher::DispatchEventImm("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    a.valid = false;
    QKEventDispatcher::DispatchEventImm("m");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(QKEventDispatcherTest, RemoveDuringDeliveryPreventsLaterListenersCall) {
    Listener a, b;
    QKEventDispatcher::RegisterEvent("m", &a, [&](const std::any&) {
        calls.push_back("a");
        // The walk is standing on a's registration and b's comes next, so the removal has to take
        // effect during this delivery and not only from the next one.
        QKEventDispatcher::RemoveEvent(&b);
    });
    QKEventDispatcher::RegisterEvent("m", &b, record("b"));
    QKEventDispatcher::DispatchEventImm("m");
    QKEventDispatcher::DispatchEventImm("m");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
}

TEST_F(QKEventDispatcherTest, InvalidOrFreedListenersAreDroppedWithoutBeingCalled) {
    Listener a;
    auto gone = std::make_unique<Listener>();
    QKEventDispatcher::RegisterEvent("m", &a, record("a"));
    QKEventDispatcher::RegisterEvent("m", gone.get(), record("gone"));
    QKEventDispatcher::DispatchEvent("m");
    a.valid = false;  // disposed between post and pump
    // The bus still holds a registration for this listener, so it must find out that the object is
    // gone without calling into the freed memory.
    gone.reset();     // freed without unregistering
    QKEventDispatcher::Update();
    EXPECT_TRUE(calls.empty());
    a.valid = true;   // an unlinked registration does not come back
    QKEventDispatcher::DispatchEventImm("m");
    EXPECT_TRUE(calls.empty());
}

TEST_F(QKEventDispatcherTest, ThrowingHandlerIsLoggedAndOthersStillCalled) {
    kestle::LogCapture log;
    Listener a;
    QKEventDispatcher::RegisterEvent("reward", &a, record("before"));
    QKEventDispatcher::RegisterEvent("reward", &a, [](const std::any&) { throw std::runtime_error("boom"); });
    QKEventDispatcher::RegisterEvent("reward", &a, record("after"));
    QKEventDispatcher::RegisterEvent("next", &a, record("next"));
    QKEventDispatcher::DispatchEvent("reward");
    QKEventDispatcher::DispatchEvent("next");
    // The exception is caught around each handler, so it leaves neither Update nor the current
    // message early: "after" still runs, and so does the handler of the next message.
    QKEventDispatcher::Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after", "next"}));
    EXPECT_TRUE(log.contains("std::runtime_error: boom", kestle::LogLevel::Error));
    // The throwing registration stays in place.
    calls.clear();
    QKEventDispatcher::DispatchEventImm("reward");
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    // The text is logged once per delivery, and the second entry shows that the throwing handler
    // was called again.
    EXPECT_EQ(log.count("boom"), 2u);
}

TEST_F(QKEventDispatcherTest, NestedDeliveryOfSameMessageWhileListenerDies) {
    Listener a, b;
    int depth = 0;
    QKEventDispatcher::RegisterEvent("m", &a, [&](const std::any&) {
        calls.push_back("a");
        // Only the first call sends the message again, which keeps the handler from recursing
        // without end. By then both listeners are invalid, so the nested walk calls nobody, and
        // the outer walk must still be able to go on to b's node and skip it.
        if (depth++ == 0) {
            a.valid = false;
            b.valid = false;
            QKEventDispatcher::DispatchEventImm("m"); // unlinks must not pull nodes from the outer walk
        }
    });
    QKEventDispatcher::RegisterEvent("m", &b, record("b"));
    QKEventDispatcher::DispatchEventImm("m");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(QKEventDispatcherTest, CommonEventsLiveWithoutOwner) {
    QKEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [&](const std::any& d) { calls.push_back(std::any_cast<std::string>(d)); });
    // The std::string is spelled out because a bare literal would be stored as const char*, and
    // the handler's cast to std::string would throw.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_TIP, std::string("请稍后"));
    QKEventDispatcher::RemoveCommonEvent();
    QKEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_TIP, std::string("x"));
    EXPECT_EQ(calls, (std::vector<std::string>{"请稍后"}));
}

// The bus matches messages by their text, so these strings are the real identities: a leading
// space counts, and two constants with the same text would share their listeners.
TEST(BaseMsgTest, ValuesAreNamesExceptTheDocumentedOnes) {
    EXPECT_STREQ(BASE_MSG::RES_LOAD_END, "RES_LOAD_END");
    EXPECT_STREQ(BASE_MSG::SYS_RIGHT_MOUSE_UP, "SYS_MOUSE_UP");
    EXPECT_STREQ(BASE_MSG::MSG_FISH_BOSS_COUNTRESULTMONEY, " MSG_FISH_BOSS_COUNTRESULTMONEY");
    // A hide must not reach the listeners of the show (and a banner event the close).
    EXPECT_STRNE(BASE_MSG::MSG_FISH_BOSS_HIDE_ATTACK_UI, BASE_MSG::MSG_FISH_BOSS_SHOW_ATTACK_UI);
    EXPECT_STRNE(BASE_MSG::ADV_NATIVE_BANNER, BASE_MSG::ADV_CLOSE_NATIVE_BANNER);
}

TEST(QKEventDispatcherThreaded, LockingDispatcherTakesPostsFromOtherThreads) {
    // This is a separate dispatcher, not the shared one behind the static functions, so the
    // fixture's reset is not needed.
    QKEventDispatcher::Dispatcher d(false);
    Listener a;
    int n = 0;
    d.RegisterEvent("m", &a, [&](const std::any&) { ++n; });
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t)
        ts.emplace_back([&] { for (int i = 0; i < 250; ++i) d.DispatchEvent("m"); });
    // All threads must have ended before Update. Then the 4 * 250 = 1000 posts are in the queue,
    // and the plain int n is changed by this thread alone, because handlers run inside Update and
    // not in the posting threads.
    for (auto& t : ts) t.join();
    d.Update();
    EXPECT_EQ(n, 1000);
}

} // namespace

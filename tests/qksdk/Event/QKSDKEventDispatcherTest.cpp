/*
 * Checks the rules of the event bus: who may register, in which order listeners run, what ends a
 * dispatch early and what remains registered afterwards. Most tests register recorder() listeners,
 * dispatch an event and compare the names gathered in `order` with the expected sequence. Refusals
 * and failures are also read from the captured log. The bus, the engine log and the SDK log are
 * shared by the whole process, so the fixture resets them around each test.
 */
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Tools/QKLog.h"

#include "platform/kestle/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QKSDK::Event;
using QKSDK::Tools::QKLog;

namespace {

class QKSDKEventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus().reset();
        kestle::Log::reset();
        kestle::Log::setConsole(false);
        QKLog::reset();
        QKLog::setDebug(true);
    }
    void TearDown() override {
        bus().reset();
        QKLog::reset();
        kestle::Log::reset();
    }
    static QKSDKEventDispatcher& bus() { return QKSDKEventDispatcher::getInstance(); }
    // The name is recorded before `extra` runs, so a listener that stops the dispatch or throws
    // still appears in `order`. Each call builds a new wrapper, which matters because the bus
    // tells listeners apart by wrapper.
    QKEvent::CallBackPtr recorder(std::string name, std::function<void(QKEvent&)> extra = nullptr) {
        return QKEvent::makeCallBack([this, name, extra](QKEvent& e) {
            order.push_back(name);
            if (extra) extra(e);
        });
    }
    std::vector<std::string> order;
};

TEST_F(QKSDKEventDispatcherTest, HigherPriorityFirstEqualInRegistrationOrder) {
    bus().addEventListener("e", 1, recorder("first1"));
    bus().addEventListener("e", 1000, recorder("p1000"));
    bus().addEventListener("e", 1, recorder("second1"));
    bus().addEventListener("e", 2, recorder("p2"));
    EXPECT_TRUE(bus().dispatchEvent("e"));
    EXPECT_EQ(order, (std::vector<std::string>{"p1000", "p2", "first1", "second1"}));
}

TEST_F(QKSDKEventDispatcherTest, RefusedRegistrations) {
    kestle::LogCapture cap;
    EXPECT_FALSE(bus().addEventListener("e", 0, recorder("a")));
    // PRIORITY_NONE is -1, as the logged text below shows; zero is refused just like a negative
    // value.
    EXPECT_FALSE(bus().addEventListener("e", QKEvent::PRIORITY_NONE, recorder("a")));
    // A refused registration must not leave an empty entry under the event's name.
    EXPECT_FALSE(bus().hasEvent("e"));
    EXPECT_TRUE(cap.contains("事件优先级必须为大于0的整数,e优先级-1不符合规范,事件将无法注册。", kestle::LogLevel::Warning));

    auto cb = recorder("a");
    EXPECT_TRUE(bus().addEventListener("e", 1, cb));
    EXPECT_FALSE(bus().addEventListener("e", 5, cb)); // the same wrapper, even at another priority
    EXPECT_TRUE(cap.contains("相同事件e，不重复注册"));
    EXPECT_TRUE(bus().addEventListener("other", 1, cb)); // another name is another registration
    auto twin = recorder("a");                            // another wrapper around the same work
    EXPECT_TRUE(bus().addEventListener("e", 1, twin));
    bus().dispatchEvent("e");
    // Two calls, from cb and twin. The refused second registration of cb adds none.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a"}));
}

TEST_F(QKSDKEventDispatcherTest, StopFlagAndOneShotListeners) {
    bus().addEventListener("cmd", 1, recorder("sdk"));
    bus().addEventListener("cmd", 1000, recorder("demo", [](QKEvent& e) { e.stopDispatch(); }));
    // Still true: a dispatch counts as taken once a listener has run, even if that listener kept
    // the others from running.
    EXPECT_TRUE(bus().dispatchEvent("cmd"));
    EXPECT_EQ(order, std::vector<std::string>{"demo"});

    order.clear();
    bus().addOnceEventListener("once", 1, recorder("o"));
    EXPECT_TRUE(bus().dispatchEvent("once"));
    EXPECT_FALSE(bus().hasEvent("once"));
    EXPECT_FALSE(bus().dispatchEvent("once"));
    EXPECT_EQ(order, std::vector<std::string>{"o"});

    // A one-shot listener is pruned even when a listener before it... stops after it.
    order.clear();
    // The first dispatch runs once5 and stops there, then drops it. The second finds keep1 alone,
    // which gives one entry from each.
    bus().addOnceEventListener("mix", 5, recorder("once5", [](QKEvent& e) { e.stopDispatch(); }));
    bus().addEventListener("mix", 1, recorder("keep1"));
    bus().dispatchEvent("mix");
    bus().dispatchEvent("mix");
    EXPECT_EQ(order, (std::vector<std::string>{"once5", "keep1"}));

    // A preset stop flag is only tested after a listener has run.
    order.clear();
    QKEvent pre("mix");
    pre.stopDispatch();
    bus().addEventListener("mix", 9, recorder("p9"));
    // p9 runs in spite of the preset flag, and the test of the flag after it keeps keep1 from
    // running.
    EXPECT_TRUE(bus().dispatchEvent(pre));
    EXPECT_EQ(order, std::vector<std::string>{"p9"});
}

TEST_F(QKSDKEventDispatcherTest, ListenerAddedDuringDispatchRunsInTheSameDispatch) {
    auto late = recorder("late");
    // The new listener has a lower priority than the running one, so it is placed behind it and is
    // reached by the same pass.
    bus().addEventListener("e", 5, recorder("adder", [&](QKEvent&) { bus().addEventListener("e", 1, late); }));
    bus().dispatchEvent("e");
    EXPECT_EQ(order, (std::vector<std::string>{"adder", "late"}));
}

TEST_F(QKSDKEventDispatcherTest, NoListenersAndReturnValues) {
    EXPECT_FALSE(bus().dispatchEvent("nobody"));
    // No listener gives an empty optional, which callers can tell from a listener that ran without
    // setting a value.
    EXPECT_FALSE(bus().dispatchWithReturn("nobody").has_value());

    bus().addEventListener("ask", 2, recorder("answer", [](QKEvent& e) {
        e.setReturnValue(QKEvent::Object{}); // empty: ignored, no stop
        EXPECT_FALSE(e.isStopDispacth);
        e.setReturnValue(std::string("v:") + e.param()["x"].get<std::string>());
    }));
    bus().addEventListener("ask", 1, recorder("after"));
    auto r = bus().dispatchWithReturn("ask", {{"x", "1"}});
    ASSERT_TRUE(r && r->has_value());
    EXPECT_EQ(std::any_cast<std::string>(*r), "v:1");
    EXPECT_EQ(order, std::vector<std::string>{"answer"}); // a return value stops the dispatch

    QKEvent keepGoing("ask2");
    // The second argument keeps the dispatch going although a value has been set.
    keepGoing.setReturnValue(1, true);
    EXPECT_FALSE(keepGoing.isStopDispacth);
}

TEST_F(QKSDKEventDispatcherTest, RemoveListenerRecordsAndEvents) {
    bus().addEventListener("e", 1, recorder("a"));
    bus().addEventListener("e", 1, recorder("b"));
    auto records = bus().listeners("e");
    ASSERT_EQ(records.size(), 2u);
    // Records come in dispatch order, so the first belongs to "a". Removal returns false only when
    // the event's name is unknown; a record that has already gone still gives true.
    EXPECT_TRUE(bus().removeEventListener("e", records[0]));
    EXPECT_TRUE(bus().removeEventListener("e", records[0])); // not in the list any more: still true
    EXPECT_FALSE(bus().removeEventListener("none", records[1]));
    bus().dispatchEvent("e");
    EXPECT_EQ(order, std::vector<std::string>{"b"});
    EXPECT_TRUE(bus().removeEvent("e"));
    EXPECT_FALSE(bus().removeEvent("e"));
    EXPECT_FALSE(bus().hasEvent("e"));
}

TEST_F(QKSDKEventDispatcherTest, ThrowingListenerIsLoggedAndTheRestStillRun) {
    // The one-shot listener has the highest priority and has already run when the next one throws.
    // Its removal must still take place, or it would fire again on the next dispatch.
    bus().addOnceEventListener("e", 3, recorder("once"));
    bus().addEventListener("e", 2, recorder("thrower", [](QKEvent&) { throw std::runtime_error("boom"); }));
    bus().addEventListener("e", 1, recorder("after"));
    kestle::LogCapture cap;
    bool taken = false;
    EXPECT_NO_THROW(taken = bus().dispatchEvent("e"));
    EXPECT_TRUE(taken);
    EXPECT_EQ(order, (std::vector<std::string>{"once", "thrower", "after"}));
    EXPECT_TRUE(cap.contains("QKSDK/QKSDKEventDispatcher: listener of e failed: boom", kestle::LogLevel::Error));
    EXPECT_EQ(bus().listeners("e").size(), 2u); // the one-shot listener was pruned as usual
}

} // namespace

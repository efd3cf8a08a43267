// A subscription takes exactly its own listeners off the bus when it ends.
#include "qksdk/Event/QKEventSubscription.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace QKSDK::Event;

namespace {

// The bus is one object for the whole process, so it is emptied before and after each test; a
// leftover listener would change the results of dispatchEvent.
struct QKEventSubscriptionTest : ::testing::Test {
    void SetUp() override { bus().reset(); }
    void TearDown() override { bus().reset(); }
    static QKSDKEventDispatcher& bus() { return QKSDKEventDispatcher::getInstance(); }
};

TEST_F(QKEventSubscriptionTest, EndingRemovesOnlyItsOwnListeners) {
    std::vector<std::string> calls;
    bus().addEventListener("a", 1, QKEvent::makeCallBack([&](QKEvent&) { calls.push_back("other"); }));
    {
        QKEventSubscription subs;
        EXPECT_TRUE(subs.add("a", 2, [&](QKEvent&) { calls.push_back("mine-a"); }));
        EXPECT_TRUE(subs.add("b", 1, [&](QKEvent&) { calls.push_back("mine-b"); }));
        // The bus refuses priority 0, and add passes that result on.
        EXPECT_FALSE(subs.add("b", 0, [&](QKEvent&) { calls.push_back("refused"); }));
        bus().dispatchEvent("a");
        bus().dispatchEvent("b");
        // "mine-a" has priority 2 and runs before "other", although "other" was registered first.
        EXPECT_EQ(calls, (std::vector<std::string>{"mine-a", "other", "mine-b"}));
    }
    calls.clear();
    EXPECT_TRUE(bus().dispatchEvent("a"));
    // "b" had no listener but the subscription's own, so nobody is left to take the event.
    EXPECT_FALSE(bus().dispatchEvent("b"));
    EXPECT_EQ(calls, std::vector<std::string>{"other"});
}

TEST_F(QKEventSubscriptionTest, ClearDuringItsOwnDispatchStopsTheRest) {
    std::optional<QKEventSubscription> subs;
    subs.emplace();
    int later = 0;
    // The listener removes itself while it is running, along with the next one in line, which the
    // dispatch in progress must then skip.
    subs->add("e", 2, [&](QKEvent&) { subs->clear(); });
    subs->add("e", 1, [&](QKEvent&) { ++later; });
    bus().dispatchEvent("e");
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(bus().hasEvent("e"));
}

} // namespace

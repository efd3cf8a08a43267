// GQueue ring buffer and the two walk-from-the-end lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/event/ForeachContainer.h"
#include "framework/event/ForeachList.h"
#include "framework/event/GQueue.h"
#include "platform/kestle/Log.h"

namespace {

// A growing queue enlarges itself when only one slot is free. With 128 slots the first 127 values
// fit, and the next one makes it 128 * 1.5 = 192.
TEST(GQueueTest, GrowingQueueHolds127BeforeGrowingTo192AndKeepsOrder) {
    GQueue<int> q;
    for (int i = 0; i < 127; ++i) ASSERT_TRUE(q.enqueue(i));
    EXPECT_EQ(q.max(), 128);
    ASSERT_TRUE(q.enqueue(127));
    EXPECT_EQ(q.max(), 192);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(q.dequeue(), i);
    EXPECT_EQ(q.size(), 0);
    EXPECT_EQ(q.dequeue(), 0); // empty value
}

TEST(GQueueTest, GrowthAfterWrapCopiesBothRunsInOrder) {
    GQueue<int> q(4, true);
    q.enqueue(1); q.enqueue(2); q.enqueue(3);
    q.dequeue(); q.dequeue();           // head = 2
    // The 4 goes into slot 3 and the 5 wraps round to slot 0, so growing has to copy slots 2 to 3
    // first and then slot 0 to keep the order.
    q.enqueue(4); q.enqueue(5);          // wraps: tail 1 < head 2, count 3
    EXPECT_EQ(q.max(), 4);
    q.enqueue(6);                        // grows to 6 first, copying both runs
    EXPECT_EQ(q.max(), 6);
    // indexOf takes a position counted from the head and returns the value there, or the empty
    // value when the position is outside the four held.
    EXPECT_EQ(q.indexOf(0), 3);
    EXPECT_EQ(q.indexOf(3), 6);
    EXPECT_EQ(q.indexOf(4), 0);
    EXPECT_EQ(q.indexOf(-1), 0);
    for (int v : {3, 4, 5, 6}) EXPECT_EQ(q.dequeue(), v);
}

// A fixed queue uses all four slots, unlike the growing one, and refuses the fifth value without
// dropping an old one.
TEST(GQueueTest, FixedQueueRefusesWhenFullAndClearKeepsCapacity) {
    GQueue<std::string> q(4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(q.enqueue(std::to_string(i)));
    EXPECT_FALSE(q.enqueue("5th"));
    EXPECT_EQ(q.peek(), "0");
    q.clear();
    EXPECT_EQ(q.size(), 0);
    EXPECT_EQ(q.max(), 4);
    EXPECT_EQ(q.peek(), "");
    EXPECT_TRUE(q.enqueue("again"));
}

struct Item : IAutoRemove {
    explicit Item(std::string n) : name(std::move(n)) {}
    std::string name;
};
using ItemPtr = std::shared_ptr<Item>;

TEST(ForeachContainerTest, AutoRemovedItemsLeaveDuringWalkLastTakesTheirPlace) {
    std::vector<std::string> seen, removed;
    ForeachContainer<ItemPtr> c([&](ItemPtr i) { seen.push_back(i->name); },
                                [&](ItemPtr i) { removed.push_back(i->name); });
    auto a = std::make_shared<Item>("a"), b = std::make_shared<Item>("b"), d = std::make_shared<Item>("d");
    c.Add(a); c.Add(b); c.Add(d);
    // The walk runs d, b, a. When b is taken out, d moves into its slot, which the walk has
    // already passed, so d is not called twice.
    b->autoRemove = true;
    c.DoForeach();
    EXPECT_EQ(seen, (std::vector<std::string>{"d", "a"}));
    EXPECT_EQ(removed, (std::vector<std::string>{"b"}));
    EXPECT_EQ(c.Count(), 2);
    seen.clear();
    c.Foreach([&](ItemPtr i) { seen.push_back(i->name); });
    EXPECT_EQ(seen, (std::vector<std::string>{"d", "a"})); // d moved into b's place
}

TEST(ForeachContainerTest, RemoveAndRemoveAllAreRefusedWhileWalking) {
    kestle::LogCapture log;
    std::vector<std::string> removed;
    // The callback needs the container it is being built into, so it goes through this pointer,
    // which must be set before DoForeach.
    ForeachContainer<ItemPtr>* self = nullptr;
    ForeachContainer<ItemPtr> c([&](ItemPtr i) { self->Remove(i); self->RemoveAll(); },
                                [&](ItemPtr i) { removed.push_back(i->name); });
    self = &c;
    c.Add(std::make_shared<Item>("a"));
    c.DoForeach();
    EXPECT_EQ(c.Count(), 1);
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(log.contains("正在遍历，无法移除对象", kestle::LogLevel::Error));
    EXPECT_TRUE(log.contains("正在遍历，无法清理容器", kestle::LogLevel::Error));
    c.Add(std::make_shared<Item>("b"));
    c.RemoveAll();
    EXPECT_EQ(removed, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(c.Count(), 0);
}

// Walking from the end lets neighbours such as 4 and 6 both go, since a removal only shifts items
// already visited.
TEST(ForeachListTest, RemovesItemsWhoseCallbackSaysTrue) {
    ForeachList<int> l([](int v) { return v % 2 == 0; });
    for (int v : {1, 2, 3, 4, 6}) l.push_back(v);
    l.DoForeach();
    EXPECT_EQ(l, (std::vector<int>{1, 3}));
}

} // namespace

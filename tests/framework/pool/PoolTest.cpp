// The object pool (by class and key) and the configurable PoolManager.
#include "framework/pool/Pool.h"

#include <gtest/gtest.h>

#include "framework/pool/PoolManager.h"

namespace {

struct Rec {
    int v = 0;
};

// Lets a test mark an object destroyed while a shared_ptr still keeps its memory, which is a
// different state from an expired pointer.
struct EngineThing : kestle::Object {
    void kill() { markDestroyed(); }
};

class PoolTest : public ::testing::Test {
protected:
    // Both pools are singletons reached through Inst(), so objects left by one test would
    // otherwise be handed out in the next.
    void SetUp() override { Pool::reset(); PoolManager::reset(); }
    void TearDown() override { Pool::reset(); PoolManager::reset(); }
};

TEST_F(PoolTest, GetByKeyCreatesOnlyWhenAskedAndReturnsLastPutFirst) {
    auto& pool = Pool::Inst();
    EXPECT_EQ(pool.getByKey<Rec>("k", false), nullptr);
    auto a = pool.getByKey<Rec>("k", true), b = pool.getByKey<Rec>("k", true);
    ASSERT_TRUE(a && b);
    // The first object is still out when the second is asked for, so the pool has to create
    // another.
    EXPECT_NE(a, b);
    pool.putByKey("k", a);
    pool.putByKey("k", b);
    EXPECT_EQ(pool.getByKey<Rec>("k"), b);
    EXPECT_EQ(pool.getByKey<Rec>("k"), a);
    EXPECT_EQ(pool.get<Rec>(), nullptr); // class stacks and key stacks never meet
}

TEST_F(PoolTest, EmptyKeyIsIgnored) {
    auto& pool = Pool::Inst();
    auto a = std::make_shared<Rec>();
    pool.putByKey("", a);
    EXPECT_EQ(pool.getByKey<Rec>(""), nullptr);
    EXPECT_EQ(pool.countByKey(""), 0u);
}

TEST_F(PoolTest, ObjectPutBackTwiceIsHandedOutOnce) {
    auto& pool = Pool::Inst();
    auto a = std::make_shared<Rec>();
    pool.put(a);
    // Handing the same object out twice would give two users one shared state, so the repeated put
    // must not add a second turn.
    pool.put(a);
    EXPECT_EQ(pool.get<Rec>(), a);
    EXPECT_EQ(pool.get<Rec>(), nullptr);
}

TEST_F(PoolTest, DestroyedEngineObjectsAreSkippedAndNotKeptAlive) {
    auto& pool = Pool::Inst();
    auto live = std::make_shared<EngineThing>(), dead = std::make_shared<EngineThing>();
    pool.putByKey("Money", live);
    // From the bottom, the stack becomes live, dead, gone. The first get works from the top past
    // gone, which has expired, and dead, which is marked destroyed, and reaches live; the next
    // finds nothing.
    pool.putByKey("Money", dead);
    dead->kill();
    std::weak_ptr<EngineThing> freed;
    {
        auto gone = std::make_shared<EngineThing>();
        freed = gone;
        pool.putByKey("Money", gone);
    }
    EXPECT_TRUE(freed.expired()); // the scene owns engine objects, not the pool
    EXPECT_EQ(pool.getByKey<EngineThing>("Money"), live);
    EXPECT_EQ(pool.getByKey<EngineThing>("Money"), nullptr);
}

TEST_F(PoolTest, ClearPopsMostRecentFirst) {
    auto& pool = Pool::Inst();
    auto a = std::make_shared<Rec>(Rec{1}), b = std::make_shared<Rec>(Rec{2});
    pool.put(a);
    pool.put(b);
    std::vector<int> order;
    // The callback receives each object as it is popped, so values put in as 1, 2 arrive as 2, 1
    // and the class stack ends empty.
    pool.clear<Rec>([&](std::shared_ptr<Rec> r) { order.push_back(r->v); });
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_EQ(pool.count<Rec>(), 0u);
}

// Counts the manager's hook calls: init on creation, unuse on put, and reuse when a stored object
// is handed out again.
struct Node : ReuseImp {
    int inits = 0, reuses = 0, unuses = 0;
    void init() override { ++inits; }
    void reuse() override { ++reuses; }
    void unuse() override { ++unuses; }
};

TEST_F(PoolTest, PoolManagerHandsOutOldestFirstAndRefusesDoublePut) {
    kestle::LogCapture log;
    auto& pm = PoolManager::Inst();
    // An id that was never registered still works: the manager logs a message and creates the
    // objects.
    auto a = pm.get<Node>("fx"), b = pm.get<Node>("fx");
    EXPECT_TRUE(log.contains("PoolManager.get class is not register. poolId:fx"));
    EXPECT_TRUE(pm.put(a));
    EXPECT_FALSE(pm.put(a));
    EXPECT_TRUE(log.contains("PoolManager.put obj is already in pool![fx] key:[__default_pool_key__]", kestle::LogLevel::Warning));
    EXPECT_TRUE(pm.put(b));
    // a was put first and comes back first, the opposite of Pool, which returns the last one put.
    auto first = pm.get<Node>("fx");
    EXPECT_EQ(first, a);
    EXPECT_EQ(a->reuses, 1);
    // Still 1 after two put calls, so the refused put did not run the hook again.
    EXPECT_EQ(a->unuses, 1);
    EXPECT_EQ(a->inits, 1);
    // Two objects went out, two puts were accepted and one get followed: 2 - 2 + 1 = 1. The
    // refused put does not count.
    EXPECT_EQ(pm.findStack("fx", PoolManager::DEFAULT_POOL_KEY)->referenceCount(), 1);
}

TEST_F(PoolTest, PoolManagerLimitsAndFullStacks) {
    kestle::LogCapture log;
    auto& pm = PoolManager::Inst();
    pm.register_("small", 1, false);
    // The second registration is refused and the first stays in force, as the null result below
    // shows: limit 1 with no overload, not 5 with it.
    pm.register_("small", 5, true);
    EXPECT_TRUE(log.contains("poolId已存在:small", kestle::LogLevel::Error));
    auto a = pm.get<Node>("small");
    EXPECT_EQ(pm.get<Node>("small"), nullptr); // no overload past maxCount
    pm.register_("one", 1, true);
    auto x = pm.get<Node>("one"), y = pm.get<Node>("one");
    ASSERT_TRUE(x && y);
    EXPECT_TRUE(pm.put(x));
    // The single place is taken by x, so y is disposed instead of stored, yet put still returns
    // true.
    EXPECT_TRUE(pm.put(y));
    EXPECT_TRUE(y->isDisposed);
    EXPECT_TRUE(log.contains("PoolManager.put pool:[one] key:[__default_pool_key__] is full!"));
    // Cleaning disposes what the pool still stores, here x.
    pm.clean("one");
    EXPECT_TRUE(x->isDisposed);
    EXPECT_FALSE(pm.put(nullptr));
}

} // namespace

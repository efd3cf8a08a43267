// Singleton creation: once under concurrent first reads, re-entry from Init, and an
// Init that throws leaving no instance behind.
#include "qksdk/Tools/QKSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using QKSDK::Tools::QKSingleton;

namespace {

struct Counted : QKSingleton<Counted> {
    // Static, so they count across instances, and atomic because several threads may construct or
    // initialise at once if creation is not guarded.
    static inline std::atomic<int> constructed{0}, inits{0};
    Counted() { ++constructed; }
    void Init() override {
        ++inits;
        // Code run by Init that reads the instance gets the object being built.
        selfSeen = &Instance() == this;
        // Gives other threads a chance to run between construction and ready = true; an instance
        // published too early would then be seen with ready still false.
        std::this_thread::yield();
        ready = true;
    }
    bool selfSeen = false;
    bool ready = false;
};

struct Flaky : QKSingleton<Flaky> {
    // Static so that the count survives the instance thrown away after the first failure; the
    // second attempt then succeeds and sets value to 7.
    static inline int attempts = 0;
    void Init() override {
        if (++attempts == 1) throw std::runtime_error("first Init fails");
        value = 7;
    }
    int value = 0;
};

TEST(QKSingletonThreaded, ConcurrentFirstReadsCreateOneInstanceInitialisedOnce) {
    Counted::ResetInstanceForTests();
    Counted::constructed = 0;
    Counted::inits = 0;
    // Start gate: the threads spin until all eight exist, which makes their first reads overlap
    // instead of running one after another.
    std::atomic<bool> go{false};
    std::vector<Counted*> seen(8);
    // char, not bool: vector<bool> packs its elements into shared words, so threads writing
    // neighbouring entries would race.
    std::vector<char> readyAtRead(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            Counted& c = Counted::Instance();
            seen[i] = &c;
            readyAtRead[i] = c.ready;
        });
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counted::constructed.load(), 1);
    EXPECT_EQ(Counted::inits.load(), 1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_TRUE(readyAtRead[i]) << "thread " << i << " got the instance before Init finished";
    }
    EXPECT_TRUE(Counted::Instance().selfSeen);
}

TEST(QKSingleton, InitThatThrowsLeavesNoHalfMadeInstance) {
    Flaky::ResetInstanceForTests();
    Flaky::attempts = 0;
    EXPECT_THROW(Flaky::Instance(), std::runtime_error);
    // The exception has to discard the object. If it stayed, the next Instance() would return one
    // whose value is still 0 and attempts would stop at 1.
    EXPECT_FALSE(Flaky::HasInstance());
    EXPECT_EQ(Flaky::Instance().value, 7); // the next read builds it again
    EXPECT_EQ(Flaky::attempts, 2);
    EXPECT_EQ(&Flaky::Instance(), &Flaky::Instance());
    EXPECT_EQ(Flaky::attempts, 2);
}

} // namespace

// The work queues run their items on pool threads and hand results to the main
// thread through the engine's inbox.
#include "qksdk/Tools/QKAsyncQueue.h"
#include "qksdk/Tools/QKWorkQueue.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace QKSDK::Tools;

namespace {

// Frames until `done()`; the work itself runs on the pool, so real time passes.
template <class Pred>
bool pumpUntil(kestle::Engine& engine, Pred done, double maxSeconds = 5.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine.step(1.0f / 60.0f);
        std::this_thread::yield();
    }
    return true;
}

struct QKWorkQueueThreaded : ::testing::Test {
    kestle::Engine engine;
    const std::thread::id mainId = std::this_thread::get_id();
};

TEST_F(QKWorkQueueThreaded, ItemsRunOnPoolThreadsAndResultsArriveOnTheMainThread) {
    for (bool sequential : {true, false}) {
        std::mutex mu;
        std::set<std::thread::id> workerIds;
        std::vector<int> results; // main thread only
        bool resultsOnMain = true;
        {
            QKWorkQueue<int> q(4);
            q.WorkSequential(sequential);
            q.addUserWork([&](QKWorkQueue<int>& sender, const QKWorkQueue<int>::QKEnqueueEventArgs& e) {
                {
                    std::lock_guard lk(mu);
                    workerIds.insert(std::this_thread::get_id());
                }
                int r = e.Item * 10;
                sender.postToMain([&, r] {
                    resultsOnMain = resultsOnMain && std::this_thread::get_id() == mainId;
                    results.push_back(r);
                });
            });
            for (int i = 1; i <= 20; ++i) q.EnqueueItem(i);
            ASSERT_TRUE(pumpUntil(engine, [&] { return results.size() == 20; })) << "sequential=" << sequential;
            EXPECT_TRUE(q.IsEmpty());
        }
        EXPECT_TRUE(resultsOnMain);
        EXPECT_FALSE(workerIds.count(mainId));
        if (sequential) {
            // One drain job runs the items one after another, in order.
            std::vector<int> expected;
            for (int i = 1; i <= 20; ++i) expected.push_back(i * 10);
            EXPECT_EQ(results, expected);
        }
    }
}

TEST_F(QKWorkQueueThreaded, ThrowingHandlerEndsTheDrainAndTheNextEnqueueResumes) {
    kestle::LogCapture log;
    std::atomic<int> ran{0};
    QKWorkQueue<int> q;
    q.WorkSequential(true);
    q.addUserWork([&](auto&, const auto& e) {
        ++ran;
        if (e.Item == 1) throw std::runtime_error("bad item");
    });
    q.EnqueueItem(1);
    ASSERT_TRUE(pumpUntil(engine, [&] { return ran == 1 && log.contains("bad item"); }));
    q.EnqueueItem(2);
    q.EnqueueItem(3);
    ASSERT_TRUE(pumpUntil(engine, [&] { return ran == 3; }));
}

TEST_F(QKWorkQueueThreaded, AsyncQueueRunsAtMostMaxAtOnceInOrderOfAddition) {
    // Each handler holds its slot until its partner has started beside it (or a generous
    // time-out passes), so the overlap does not depend on how fast the pool starts
    // threads. Two handlers that run side by side may record their starts in either
    // order; what the queue promises is that a later pair never starts before an
    // earlier one has.
    std::mutex mu;
    std::condition_variable cv;
    std::vector<int> starts;
    int running = 0, maxRunning = 0;
    std::atomic<int> finished{0};
    {
        QKAsyncQueue q(2);
        for (int i = 0; i < 4; ++i)
            q.addAsyncTask([&, i] {
                std::unique_lock lk(mu);
                starts.push_back(i);
                const size_t partnerStarted = (starts.size() + 1) / 2 * 2; // starts come in pairs
                maxRunning = std::max(maxRunning, ++running);
                cv.notify_all();
                cv.wait_for(lk, std::chrono::seconds(5), [&] { return starts.size() >= partnerStarted; });
                --running;
                lk.unlock();
                ++finished;
            });
        ASSERT_TRUE(pumpUntil(engine, [&] { return finished == 4; }, 30.0));
    }
    EXPECT_EQ(maxRunning, 2);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ((std::set<int>{starts[0], starts[1]}), (std::set<int>{0, 1}));
    EXPECT_EQ((std::set<int>{starts[2], starts[3]}), (std::set<int>{2, 3}));
}

TEST_F(QKWorkQueueThreaded, AsyncQueueOfOneStartsItsHandlersInOrderOfAddition) {
    std::mutex mu;
    std::vector<int> starts;
    std::atomic<int> finished{0};
    {
        QKAsyncQueue q(1);
        for (int i = 0; i < 5; ++i)
            q.addAsyncTask([&, i] {
                {
                    std::lock_guard lk(mu);
                    starts.push_back(i);
                }
                ++finished;
            });
        ASSERT_TRUE(pumpUntil(engine, [&] { return finished == 5; }, 30.0));
    }
    EXPECT_EQ(starts, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(QKWorkQueueThreaded, AsyncQueueThrowingHandlerIsLoggedAndReleasesItsSlot) {
    kestle::LogCapture log;
    std::atomic<int> ok{0};
    QKAsyncQueue q(1);
    q.addAsyncTask([] { throw std::runtime_error("handler broke"); });
    q.addAsyncTask([&] { ++ok; });
    ASSERT_TRUE(pumpUntil(engine, [&] { return ok == 1; }));
    EXPECT_TRUE(log.contains("hanler run 发生错误handler broke", kestle::LogLevel::Error));
}

} // namespace

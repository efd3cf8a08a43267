/*
 * Runs submitted jobs on a fixed set of worker threads fed from one locked queue. The pool starts
 * at the first submit or workerCount call; its destructor lets the workers empty the queue, then
 * joins them.
 */
#include "qksdk/Tools/QKThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace QKSDK::Tools {

namespace {

class Pool {
public:
    Pool() {
        // hardware_concurrency may return 0 when unknown: 0 gives 4 workers, 6 gives 6, 16 gives
        // 8.
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 4u, 8u);
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { loop(); });
    }
    ~Pool() {
        {
            std::lock_guard lk(mu_);
            stopping_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void submit(std::function<void()> job) {
        {
            std::lock_guard lk(mu_);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_one();
    }
    int size() const { return static_cast<int>(threads_.size()); }

private:
    void loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lk(mu_);
                cv_.wait(lk, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return; // stopping, and nothing left to run
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs without the lock, so other workers go on and a job may submit more. An
            // exception leaving it would end the process.
            job();
        }
    }

    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    // Declared last, so the lock and queue exist before the threads start.
    std::vector<std::thread> threads_;
};

Pool& pool() {
    static Pool p;
    return p;
}

} // namespace

void QKThreadPool::submit(std::function<void()> job) { pool().submit(std::move(job)); }
int QKThreadPool::workerCount() { return pool().size(); }

} // namespace QKSDK::Tools

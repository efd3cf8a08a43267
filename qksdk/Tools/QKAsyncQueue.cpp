/*
 * Each added handler waits in a deque until a worker slot is free; run() moves it to the thread
 * pool, and work() calls it, frees the slot and calls run() again, so a finished handler pulls in
 * the next. IsWorkingNum counts the slots in use, while active_ counts the pool jobs that may
 * still touch this object, which is what the destructor waits on.
 */
#include "qksdk/Tools/QKAsyncQueue.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "qksdk/Tools/QKThreadPool.h"

namespace QKSDK::Tools {

QKAsyncQueue::QKAsyncQueue(int maxRunThreadNum)
    : maxRunThreadNum(maxRunThreadNum < 1 ? 1 : maxRunThreadNum), engine_(kestle::Engine::current()) {}

QKAsyncQueue::~QKAsyncQueue() {
    {
        std::lock_guard lk(lockObj);
        queue.clear();
    }
    std::unique_lock lk(activeMu_);
    closing_ = true;
    activeCv_.wait(lk, [this] { return active_ == 0; });
}

void QKAsyncQueue::addAsyncTask(QKAsyncQueueEventHandler handler) {
    {
        std::lock_guard lk(lockObj);
        queue.push_back(std::move(handler));
    }
    std::lock_guard wk(lockIsWorking);
    if (IsWorkingNum < maxRunThreadNum) run();
}

bool QKAsyncQueue::IsEmpty() const {
    std::lock_guard lk(lockObj);
    return queue.empty();
}

void QKAsyncQueue::run() {
    std::lock_guard wk(lockIsWorking);
    while (IsWorkingNum < maxRunThreadNum) {
        QKAsyncQueueEventHandler next;
        {
            std::lock_guard lk(lockObj);
            if (queue.empty()) return;
            next = std::move(queue.front());
            queue.pop_front();
        }
        {
            std::lock_guard lk(activeMu_);
            // Once the destructor has set closing_, a handler already popped is dropped here
            // instead of raising active_ behind its wait.
            if (closing_) return;
            ++active_;
        }
        ++IsWorkingNum;
        QKThreadPool::submit([this, h = std::move(next)]() mutable { work(std::move(h)); });
    }
}

void QKAsyncQueue::work(QKAsyncQueueEventHandler handler) {
    try {
        if (handler) handler();
    } catch (const std::exception& e) {
        kestle::Log::error("QKSDK/" + TAG + ": hanler run 发生错误" + e.what());
    } catch (...) {
        kestle::Log::error("QKSDK/" + TAG + ": hanler run 发生错误");
    }
    {
        std::lock_guard wk(lockIsWorking);
        --IsWorkingNum;
        run();
    }
    // Lowered after the slot is freed and run() is done, since the destructor may go on once
    // active_ is 0.
    std::lock_guard lk(activeMu_);
    --active_;
    activeCv_.notify_all();
}

void QKAsyncQueue::postToMain(std::function<void()> fn) {
    if (engine_) engine_->post(std::move(fn));
}

} // namespace QKSDK::Tools

// QKWorkQueue<T>: a first-in first-out queue whose items are handed to the UserWork
// handlers on the SDK's thread pool. One drain job runs while items are waiting; with
// WorkSequential the drain job runs the handlers itself, one item after another,
// otherwise each item becomes its own pool job and items run in parallel.
//
//   QKWorkQueue<std::string> q;
//   q.addUserWork([&](auto& sender, const auto& e) {
//       auto result = work(e.Item);                      // on a pool thread
//       sender.postToMain([result] { use(result); });    // back on the main thread
//   });
//   q.EnqueueItem("job");
//
// Locks: the working-flag lock is always taken before the queue lock, never the
// reverse. A throwing handler ends the drain (logged); the remaining items start
// with the next EnqueueItem. The destructor drops items that have not started and
// waits for the handlers that are running. The engine current at construction must
// outlive the queue (postToMain delivers through it).
#pragma once
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "qksdk/Tools/QKThreadPool.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace QKSDK::Tools {

namespace detail {
template <class T> struct IsNullable : std::is_pointer<T> {};
template <class U> struct IsNullable<std::shared_ptr<U>> : std::true_type {};
template <class U> struct IsNullable<std::unique_ptr<U>> : std::true_type {};
template <class U> struct IsNullable<std::function<U>> : std::true_type {};
} // namespace detail

template <class T>
class QKWorkQueue {
public:
    struct QKEnqueueEventArgs {
        const T& Item;
    };
    using UserWorkHandler = std::function<void(QKWorkQueue& sender, const QKEnqueueEventArgs& e)>;

    QKWorkQueue() : engine_(kestle::Engine::current()) {}
    explicit QKWorkQueue(std::size_t /*capacity: the deque grows as needed*/) : QKWorkQueue() {}
    QKWorkQueue(const QKWorkQueue&) = delete;
    QKWorkQueue& operator=(const QKWorkQueue&) = delete;

    ~QKWorkQueue() {
        {
            std::lock_guard lk(lockObj);
            queue.clear();
        }
        std::unique_lock lk(activeMu_);
        closing_ = true;
        activeCv_.wait(lk, [this] { return active_ == 0; });
    }

    void EnqueueItem(T item) {
        {
            std::lock_guard lk(lockObj);
            queue.push_back(std::move(item));
        }
        std::lock_guard wk(lockIsWorking);
        if (!IsWorking && startJob([this] { drain(); })) IsWorking = true;
    }

    bool IsEmpty() const {
        std::lock_guard lk(lockObj);
        return queue.empty();
    }

    bool WorkSequential() const {
        std::lock_guard lk(handlersMu_);
        return isOneThread;
    }
    void WorkSequential(bool on) {
        std::lock_guard lk(handlersMu_);
        isOneThread = on;
    }

    // The UserWork event: add returns an id for remove.
    int addUserWork(UserWorkHandler h) {
        std::lock_guard lk(handlersMu_);
        UserWork.push_back({nextHandler_, std::move(h)});
        return nextHandler_++;
    }
    void removeUserWork(int id) {
        std::lock_guard lk(handlersMu_);
        std::erase_if(UserWork, [id](auto& e) { return e.first == id; });
    }

    // Thread-safe: runs `fn` on the main thread at the start of the next frame.
    void postToMain(std::function<void()> fn) {
        if (engine_) engine_->post(std::move(fn));
    }

private:
    // Counts the job so the destructor can wait for it; false while closing.
    bool startJob(std::function<void()> job) {
        {
            std::lock_guard lk(activeMu_);
            if (closing_) return false;
            ++active_;
        }
        QKThreadPool::submit([this, job = std::move(job)] {
            job();
            std::lock_guard lk(activeMu_);
            --active_;
            activeCv_.notify_all();
        });
        return true;
    }

    void drain() {
        for (;;) {
            T item;
            {
                // Taking the last item and clearing the flag happen under both locks, so
                // an item enqueued in between always finds the flag clear and starts a drain.
                std::lock_guard wk(lockIsWorking);
                std::lock_guard lk(lockObj);
                if (queue.empty()) {
                    IsWorking = false;
                    return;
                }
                item = std::move(queue.front());
                queue.pop_front();
            }
            if constexpr (detail::IsNullable<T>::value) {
                if (!item) continue; // absent items are skipped
            }
            if (WorkSequential()) {
                if (auto err = raise(item); !err.empty()) {
                    {
                        std::lock_guard wk(lockIsWorking);
                        IsWorking = false;
                    }
                    logFailure(err); // after the flag is clear: the next EnqueueItem resumes
                    return;
                }
            } else {
                auto shared = std::make_shared<T>(std::move(item));
                if (!startJob([this, shared] {
                        if (auto err = raise(*shared); !err.empty()) logFailure(err);
                    })) {
                    std::lock_guard wk(lockIsWorking);
                    IsWorking = false;
                    return;
                }
            }
        }
    }

    static void logFailure(const std::string& what) {
        kestle::Log::error("QKSDK/Tools/QKWorkQueue: UserWork 发生错误 " + what);
    }

    // Runs every handler for one item; the failure's text when one threw, else "".
    std::string raise(const T& item) {
        std::vector<UserWorkHandler> handlers;
        {
            std::lock_guard lk(handlersMu_);
            for (auto& [id, h] : UserWork) handlers.push_back(h);
        }
        QKEnqueueEventArgs args{item};
        try {
            for (auto& h : handlers) h(*this, args);
        } catch (const std::exception& e) {
            return std::string(e.what()).empty() ? "unknown" : e.what();
        } catch (...) {
            return "unknown";
        }
        return "";
    }

    bool IsWorking = false;
    std::mutex lockIsWorking;
    std::deque<T> queue;
    mutable std::mutex lockObj;
    std::vector<std::pair<int, UserWorkHandler>> UserWork;
    bool isOneThread = false;
    mutable std::mutex handlersMu_;
    int nextHandler_ = 1;

    kestle::Engine* engine_;
    std::mutex activeMu_;
    std::condition_variable activeCv_;
    int active_ = 0;
    bool closing_ = false;
};

} // namespace QKSDK::Tools

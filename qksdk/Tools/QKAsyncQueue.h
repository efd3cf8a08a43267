// QKAsyncQueue: runs argument-less handlers on the SDK's thread pool, at most
// maxRunThreadNum at once, starting them in the order in which they were added.
//
//   QKAsyncQueue q(2);
//   q.addAsyncTask([&] { auto r = work(); q.postToMain([r] { use(r); }); });
//
// A handler that throws is logged ("hanler run 发生错误" + its text) and its slot is
// released, so the queue goes on. Locks: the worker-count lock (recursive: run() is
// called while it is held) before the queue lock, never the reverse. The destructor
// drops handlers that have not started and waits for those that run. The engine
// current at construction must outlive the queue.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace kestle { class Engine; }

namespace QKSDK::Tools {

class QKAsyncQueue {
public:
    using QKAsyncQueueEventHandler = std::function<void()>;
    static inline const std::string TAG = "Tools/QKAsyncQueue";

    explicit QKAsyncQueue(int maxRunThreadNum);
    ~QKAsyncQueue();
    QKAsyncQueue(const QKAsyncQueue&) = delete;
    QKAsyncQueue& operator=(const QKAsyncQueue&) = delete;

    void addAsyncTask(QKAsyncQueueEventHandler handler);
    bool IsEmpty() const;
    // Starts queued handlers while fewer than maxRunThreadNum run.
    void run();

    // Thread-safe: runs `fn` on the main thread at the start of the next frame.
    void postToMain(std::function<void()> fn);

private:
    void work(QKAsyncQueueEventHandler handler);

    int maxRunThreadNum;
    mutable std::mutex lockObj;
    std::deque<QKAsyncQueueEventHandler> queue;
    std::recursive_mutex lockIsWorking;
    int IsWorkingNum = 0;

    kestle::Engine* engine_;
    std::mutex activeMu_;
    std::condition_variable activeCv_;
    int active_ = 0;
    bool closing_ = false;
};

} // namespace QKSDK::Tools

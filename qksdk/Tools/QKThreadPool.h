// The thread pool behind the SDK's work queues: a fixed set of worker threads that
// run submitted jobs first in, first out. Created on first use, joined at exit.
// Jobs must not throw (the queues catch their handlers' exceptions themselves).
#pragma once
#include <functional>

namespace QKSDK::Tools {

class QKThreadPool {
public:
    // Thread-safe.
    static void submit(std::function<void()> job);
    static int workerCount();
};

} // namespace QKSDK::Tools

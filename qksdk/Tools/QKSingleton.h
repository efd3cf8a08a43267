// QKSingleton<T>: the lazily created, process-wide instance of an SDK manager.
//
//   class QKConfig : public QKSDK::Tools::QKSingleton<QKConfig> { void Init() override; ... };
//   QKConfig::Instance().getStringValue(...);
//
// The first read of Instance() creates T under a lock and runs its Init once. Code run
// by Init on the creating thread that reads Instance() gets the object being built;
// other threads wait until Init has finished, so nobody sees a half-made instance.
// When Init throws, the new object is dropped and the exception reaches the caller:
// the next read tries again rather than handing out an object whose Init never
// completed.
//
// All singletons share one creation lock: managers create each other from their Init
// (the configuration reads the remote configuration and the other way round), and a
// lock per class would be taken in both orders.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>

namespace QKSDK::Tools {

namespace detail {
inline std::recursive_mutex& singletonLock() {
    static std::recursive_mutex m;
    return m;
}
} // namespace detail

template <class T>
class QKSingleton {
public:
    virtual ~QKSingleton() = default;

    static T& Instance() {
        if (T* p = _instance.load(std::memory_order_acquire)) return *p;
        std::lock_guard lock(syslock());
        if (T* p = _instance.load(std::memory_order_relaxed)) return *p;
        // Re-entry from Init on the creating thread (the lock is recursive).
        if (creating_) return *creating_;

        auto obj = std::unique_ptr<T>(new T());
        creating_ = obj.get();
        try {
            static_cast<QKSingleton<T>*>(obj.get())->Init();
        } catch (...) {
            creating_ = nullptr;
            throw;
        }
        creating_ = nullptr;
        storage_ = std::move(obj);
        _instance.store(storage_.get(), std::memory_order_release);
        return *storage_;
    }

    static bool HasInstance() { return _instance.load(std::memory_order_acquire) != nullptr; }

    // For test fixtures only: the program never releases a singleton. Must not race
    // with any use of the instance.
    static void ResetInstanceForTests() {
        std::lock_guard lock(syslock());
        _instance.store(nullptr, std::memory_order_release);
        storage_.reset();
    }

protected:
    QKSingleton() = default;
    // Runs once after construction; the base does nothing.
    virtual void Init() {}

private:
    static std::recursive_mutex& syslock() { return detail::singletonLock(); }
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::unique_ptr<T> storage_;
    static inline T* creating_ = nullptr; // guarded by syslock
};

} // namespace QKSDK::Tools

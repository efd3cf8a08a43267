// Base of everything the engine and the UI library own (engine objects, components,
// UI nodes), and the weak handle every other holder uses.
//
// Owners keep std::shared_ptr; everyone else keeps a Handle<T>. A handle reads false
// as soon as its object is marked destroyed, even while the memory is still held, so
// timers, listeners, pools, routines and tweens can tell that their owner is gone.
#pragma once
#include <memory>

namespace kestle {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    bool isDestroyed() const { return destroyed_; }

protected:
    // Called by the owner's destroy path only.
    void markDestroyed() { destroyed_ = true; }
    friend class Engine;
    friend class GameObject;
    friend struct EngineAccess;

private:
    bool destroyed_ = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(const std::shared_ptr<T>& p) : ptr_(p) {}
    Handle(T* raw) {
        if (raw) ptr_ = std::static_pointer_cast<T>(raw->shared_from_this());
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : ptr_(o.lock()) {}

    // The object, or null when it is gone or marked destroyed.
    std::shared_ptr<T> lock() const {
        auto p = ptr_.lock();
        if (p && static_cast<const Object*>(p.get())->isDestroyed()) return nullptr;
        return p;
    }
    T* get() const { return lock().get(); }
    explicit operator bool() const { return lock() != nullptr; }
    bool alive() const { return static_cast<bool>(*this); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // Identity compare, valid even after the object is gone.
    bool sameAs(const Handle& o) const { return !ptr_.owner_before(o.ptr_) && !o.ptr_.owner_before(ptr_); }
    void reset() { ptr_.reset(); }

private:
    std::weak_ptr<T> ptr_;
};

} // namespace kestle

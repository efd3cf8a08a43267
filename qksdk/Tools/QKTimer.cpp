/*
 * Timers here are handles on a shared Impl, and the real scheduling is done by one wexa::Timers
 * service shared by the whole SDK. The constructors fill the Impl through build(), and start()
 * registers a closure under the Impl's id. Each firing of that closure checks the owner first and
 * only then calls the user's callback. start(), stop() and isRunning() reach the service through
 * service(), which also notices a change of engine, so nothing should keep using a service state
 * it saw under an earlier engine.
 */
#include "qksdk/Tools/QKTimer.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Timers.h"

namespace QKSDK::Tools {

struct QKTimer::Impl : std::enable_shared_from_this<QKTimer::Impl> {
    float interval = 0;
    int repeat = 0;
    // May be empty, in which case firings do nothing. Cleared when the timer dies, which releases
    // whatever the callback captured.
    TimerCallback user;
    // Tells a timer built without an owner, which runs unbounded, from one whose owner was
    // destroyed; the handle alone tests false in both cases.
    bool hasOwner = false;
    kestle::Handle<kestle::Object> owner;
    bool dead = false; // the _callback of the timer is gone
    std::uint64_t id = 0;
};

namespace {

kestle::Engine* attachedEngine = nullptr;

void build(QKTimer::Impl& impl, float interval, int repeat, QKTimer::TimerCallback cb, kestle::Object* caller) {
    impl.interval = interval;
    impl.repeat = repeat;
    impl.user = std::move(cb);
    if (caller) {
        impl.hasOwner = true;
        impl.owner = kestle::Handle<kestle::Object>(caller);
    }
    impl.id = QKTimer::service().newId();
}

} // namespace

wexa::Timers& QKTimer::service() {
    // Never destroyed: SDK singletons stop their timers from their destructors at exit,
    // which may run after this function's statics are gone.
    static auto& timers = *new wexa::Timers();
    auto* engine = kestle::Engine::current();
    if (!timers.attached() || engine != attachedEngine) {
        // A new run: what was registered under the previous engine is dropped.
        timers.detach();
        // Timers dropped here are not marked dead, so a later start() can register them again
        // under the same id.
        timers.clear();
        attachedEngine = engine;
        if (engine) timers.attach(*engine);
    }
    return timers;
}

QKTimer::QKTimer(float interval, int repeat, TimerCallback callback, kestle::Object* caller, bool autoStart)
    : impl_(std::make_shared<Impl>()) {
    build(*impl_, interval, repeat, std::move(callback), caller);
    if (autoStart) start();
}

QKTimer::QKTimer(float interval, int repeat, PlainCallback callback, kestle::Object* caller, bool autoStart)
    : impl_(std::make_shared<Impl>()) {
    TimerCallback wrapped;
    // An empty callback must stay empty: wrapped in a lambda it would pass the check at firing
    // time and throw std::bad_function_call.
    if (callback) wrapped = [cb = std::move(callback)](QKTimer&) { cb(); };
    build(*impl_, interval, repeat, std::move(wrapped), caller);
    if (autoStart) start();
}

void QKTimer::start() {
    if (impl_->dead) {
        kestle::Log::warning("Timer已失效");
        return;
    }
    auto& svc = service();
    // Starting a running timer changes nothing; its elapsed time is not reset.
    if (svc.exists(impl_->id)) return;
    // The entry holds the timer while it is registered; leaving the service lets go.
    svc.add(impl_->id, impl_->interval, impl_->repeat, [impl = impl_](const std::any&) {
        if (impl->hasOwner && !impl->owner) {
            impl->dead = true;
            impl->user = nullptr;
            service().remove(impl->id);
            return;
        }
        if (impl->user) {
            // A second handle on the same Impl, so stop() called on it inside the callback acts on
            // this very timer.
            QKTimer self(impl);
            auto cb = impl->user; // the callback may stop or restart this timer
            cb(self);
        }
    });
}

void QKTimer::stop() {
    if (impl_->dead) return;
    service().remove(impl_->id);
}

float QKTimer::interval() const { return impl_->interval; }
int QKTimer::repeat() const { return impl_->repeat; }
bool QKTimer::isDead() const { return impl_->dead; }
bool QKTimer::isRunning() const { return !impl_->dead && service().exists(impl_->id); }

QKTimer QKTimer::callLater(float time, TimerCallback cb, kestle::Object* caller) {
    return QKTimer(time, 1, std::move(cb), caller, true);
}
QKTimer QKTimer::callLater(float time, PlainCallback cb, kestle::Object* caller) {
    return QKTimer(time, 1, std::move(cb), caller, true);
}
QKTimer QKTimer::callLoop(float delta, int repeat, TimerCallback cb, kestle::Object* caller) {
    return QKTimer(delta, repeat, std::move(cb), caller, true);
}
QKTimer QKTimer::callLoop(float delta, int repeat, PlainCallback cb, kestle::Object* caller) {
    return QKTimer(delta, repeat, std::move(cb), caller, true);
}
QKTimer QKTimer::callLoop(float delta, TimerCallback cb, kestle::Object* caller) {
    // Without a count the loop passes repeat 0, where callLater passes 1.
    return QKTimer(delta, 0, std::move(cb), caller, true);
}
QKTimer QKTimer::callLoop(float delta, PlainCallback cb, kestle::Object* caller) {
    return QKTimer(delta, 0, std::move(cb), caller, true);
}
QKTimer QKTimer::callLoopFrame(TimerCallback cb, kestle::Object* caller) {
    return QKTimer(0.001f, 0, std::move(cb), caller, true);
}
QKTimer QKTimer::callLoopFrame(PlainCallback cb, kestle::Object* caller) {
    return QKTimer(0.001f, 0, std::move(cb), caller, true);
}

} // namespace QKSDK::Tools

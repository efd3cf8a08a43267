/*
 * Wraps an entry of the timer service in a handle whose data lives in a shared State. init builds
 * the state and its service callback, start registers it under a fixed id, and stop only removes
 * the registration, so the same timer can be started again. A timer whose owner has gone loses its
 * callback for good, and that missing callback is what marks it as invalidated.
 */
#include "framework/timer/Timer.h"

#include "platform/kestle/Log.h"

namespace {
// Tells a handle that was never set from one whose object has gone; both test as false.
bool isBound(const Timer::Owner& h) { return !h.sameAs(Timer::Owner()); }
} // namespace

Timer::Timer(float interval, int repeat, TimerCallback callback, Owner caller, bool autoStart) {
    init(interval, repeat, std::move(callback), std::move(caller), autoStart);
}

Timer::Timer(float interval, int repeat, Callback callback, Owner caller, bool autoStart) {
    TimerCallback wrapped;
    // An empty callback stays empty, so the check before the user call skips it; a wrapper around
    // it would throw when called.
    if (callback) wrapped = [cb = std::move(callback)](Timer&) { cb(); };
    init(interval, repeat, std::move(wrapped), std::move(caller), autoStart);
}

void Timer::init(float interval, int repeat, TimerCallback callback, Owner caller, bool autoStart) {
    auto s = std::make_shared<State>();
    s->id = wexa::Timers::inst().newId();
    s->interval = interval;
    s->repeat = repeat;
    s->user = std::move(callback);
    // Recorded now, because once the owner dies its handle no longer shows that there was one.
    s->hasOwner = isBound(caller);
    s->owner = std::move(caller);
    // The service holds the state strongly while registered; the state holds the
    // service's callback only to hand it over again at start().
    std::weak_ptr<State> weak = s;
    // The state owns this callback, so a strong capture would be a cycle that keeps the state from
    // being freed.
    s->_callback = std::make_shared<wexa::Timers::Callback>([weak](const std::any&) {
        auto st = weak.lock();
        if (!st) return;
        // The owner is checked on each firing, so its death is noticed at the next one and the
        // user callback is not run.
        if (st->hasOwner && !st->owner) {
            wexa::Timers::inst().remove(st->id);
            st->_callback = nullptr;
            return;
        }
        // Shares the same state, so stopping the timer passed to the callback stops this one.
        Timer self(st);
        if (st->user) st->user(self);
    });
    state_ = std::move(s);
    if (autoStart) start();
}

void Timer::start() {
    if (!state_) return;
    auto& svc = wexa::Timers::inst();
    if (!state_->_callback) {
        kestle::Log::warning("Timer已失效");
        return;
    }
    // Starting a running timer changes nothing and does not restart its interval.
    if (svc.exists(state_->id)) return;
    // The entry keeps the state alive while it is registered.
    auto st = state_;
    svc.add(st->id, st->interval, st->repeat, [st](const std::any& p) {
        // The local copy keeps the function alive while it runs, since it may clear _callback
        // itself.
        if (auto cb = st->_callback) (*cb)(p);
    });
}

void Timer::stop() {
    if (!state_ || !state_->_callback) return;
    wexa::Timers::inst().remove(state_->id);
}

bool Timer::isRunning() const { return state_ && state_->_callback && wexa::Timers::inst().exists(state_->id); }
// A timer that was merely stopped, or has no state, does not count as invalidated.
bool Timer::isInvalidated() const { return state_ && !state_->_callback; }
float Timer::interval() const { return state_ ? state_->interval : 0; }
int Timer::repeat() const { return state_ ? state_->repeat : 0; }

Timer Timer::callLater(float time, Callback cb, Owner caller) { return Timer(time, 1, std::move(cb), std::move(caller), true); }
Timer Timer::callLater(float time, TimerCallback cb, Owner caller) { return Timer(time, 1, std::move(cb), std::move(caller), true); }
Timer Timer::callLoop(float delta, Callback cb, Owner caller) { return Timer(delta, 0, std::move(cb), std::move(caller), true); }
Timer Timer::callLoop(float delta, TimerCallback cb, Owner caller) { return Timer(delta, 0, std::move(cb), std::move(caller), true); }
Timer Timer::callLoop(float delta, int repeat, Callback cb, Owner caller) {
    return Timer(delta, repeat, std::move(cb), std::move(caller), true);
}
Timer Timer::callLoop(float delta, int repeat, TimerCallback cb, Owner caller) {
    return Timer(delta, repeat, std::move(cb), std::move(caller), true);
}
Timer Timer::callLoopFrame(Callback cb, Owner caller) { return Timer(FRAME_INTERVAL, 0, std::move(cb), std::move(caller), true); }
Timer Timer::callLoopFrame(TimerCallback cb, Owner caller) {
    return Timer(FRAME_INTERVAL, 0, std::move(cb), std::move(caller), true);
}

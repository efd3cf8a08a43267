// QKTimer: the SDK's one-shot, repeating and per-frame callbacks, on the SDK's own
// instance of the UI library's timer service (separate from the game's timers), which
// follows the live engine's Timers frame slot.
//
//   QKTimer::callLater(0.05f, [] { ... }, owner);        // once, after 0.05 s
//   auto t = QKTimer::callLoop(0.1f, 3, [](QKTimer& self) { ... });
//   t.stop(); t.start();                                   // restarts from 0
//
// An owner (any engine object) bounds the timer's life: the first firing after the
// owner is destroyed stops the timer and makes it dead; a dead timer never runs again
// and start() warns "Timer已失效". An owner that is already gone when the timer is built
// makes a timer that is dead at its first firing. QKTimer is a handle: copies share
// one timer, and a registered timer stays alive in the service while it runs.
#pragma once
#include "platform/kestle/Object.h"

#include <functional>
#include <memory>

namespace wexa { class Timers; }

namespace QKSDK::Tools {

class QKTimer {
public:
    using TimerCallback = std::function<void(QKTimer&)>;
    using PlainCallback = std::function<void()>;

    QKTimer(float interval, int repeat, TimerCallback callback, kestle::Object* caller = nullptr,
            bool autoStart = false);
    QKTimer(float interval, int repeat, PlainCallback callback, kestle::Object* caller = nullptr,
            bool autoStart = false);

    // Registers with the service unless already registered; warns on a dead timer.
    void start();
    // Leaves the service; nothing for a dead timer.
    void stop();

    float interval() const;
    int repeat() const;
    bool isDead() const;
    // Registered with the service now.
    bool isRunning() const;

    static QKTimer callLater(float time, TimerCallback callback, kestle::Object* caller = nullptr);
    static QKTimer callLater(float time, PlainCallback callback, kestle::Object* caller = nullptr);
    static QKTimer callLoop(float delta, int repeat, TimerCallback callback, kestle::Object* caller = nullptr);
    static QKTimer callLoop(float delta, int repeat, PlainCallback callback, kestle::Object* caller = nullptr);
    static QKTimer callLoop(float delta, TimerCallback callback, kestle::Object* caller = nullptr);
    static QKTimer callLoop(float delta, PlainCallback callback, kestle::Object* caller = nullptr);
    // Interval 0.001 s: in effect once per frame.
    static QKTimer callLoopFrame(TimerCallback callback, kestle::Object* caller = nullptr);
    static QKTimer callLoopFrame(PlainCallback callback, kestle::Object* caller = nullptr);

    // The SDK's timer service, attached to the live engine (entries of a finished
    // engine are dropped when another engine takes over).
    static wexa::Timers& service();

    struct Impl;

private:
    explicit QKTimer(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<Impl> impl_;
};

} // namespace QKSDK::Tools

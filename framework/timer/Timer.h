// The game's handle on the UI library's timer service (wexa::Timers::inst()): a callback
// run once after a delay, a number of times, for ever, or every frame, in unscaled real
// time, at most once per frame and without catching up.
//
//   Timer::callLater(0.5f, [] { ... });
//   Timer t = Timer::callLoop(1.0f, 3, [](Timer& self) { ... }, this); // bound to an owner
//   t.stop();
//
// A Timer is a cheap copyable handle: copies share one timer. The service keeps the timer
// alive while it is registered, so a fire-and-forget timer needs no holder. A timer bound
// to an owner object checks it at every tick; once the owner is gone the timer removes
// itself without calling back and is invalidated (start() then warns "Timer已失效").
#pragma once
#include <functional>
#include <memory>

#include "platform/kestle/Object.h"
#include "platform/wexa/Timers.h"

class Timer {
public:
    using Callback = std::function<void()>;
    using TimerCallback = std::function<void(Timer&)>;
    using Owner = kestle::Handle<kestle::Object>;

    // Interval of callLoopFrame: fires once per frame.
    static constexpr float FRAME_INTERVAL = 0.001f;

    // `caller` is the owner (none when empty). repeat 0 = endless.
    Timer(float interval, int repeat, TimerCallback callback, Owner caller = {}, bool autoStart = true);
    Timer(float interval, int repeat, Callback callback, Owner caller = {}, bool autoStart = true);
    Timer() = default; // an empty handle; start() and stop() do nothing

    static Timer callLater(float time, Callback callback, Owner caller = {});
    static Timer callLater(float time, TimerCallback callback, Owner caller = {});
    static Timer callLoop(float delta, Callback callback, Owner caller = {});
    static Timer callLoop(float delta, TimerCallback callback, Owner caller = {});
    static Timer callLoop(float delta, int repeat, Callback callback, Owner caller = {});
    static Timer callLoop(float delta, int repeat, TimerCallback callback, Owner caller = {});
    static Timer callLoopFrame(Callback callback, Owner caller = {});
    static Timer callLoopFrame(TimerCallback callback, Owner caller = {});

    // Registers with the service unless it is already running (then nothing); counts
    // from 0. On an invalidated timer: warning "Timer已失效".
    void start();
    // Removes it from the service; it can be started again.
    void stop();

    bool isRunning() const;
    // True once the owner was found gone at a tick.
    bool isInvalidated() const;
    float interval() const;
    int repeat() const;

    bool operator==(const Timer& o) const { return state_ == o.state_; }

private:
    struct State {
        wexa::Timers::Id id = 0;
        float interval = 0;
        int repeat = 0;
        TimerCallback user;
        bool hasOwner = false;
        Owner owner;
        // The callback the service runs; null once invalidated.
        std::shared_ptr<wexa::Timers::Callback> _callback;
    };
    explicit Timer(std::shared_ptr<State> s) : state_(std::move(s)) {}
    void init(float interval, int repeat, TimerCallback callback, Owner caller, bool autoStart);

    std::shared_ptr<State> state_;
};

// The engine: owns the frame, the clock-driven services and the thread-safe inbox.
//
// One frame (step) runs, in order:
//   1. the inbox (work and named-method messages posted from any thread)
//   2. input latch, then the Input slot (the UI's pointer events)
//   3. onBegin of new behaviours
//   4. fixed steps: onPhysicsStep, the Physics slot, trigger/collision callbacks
//   5. onFrame              6. routines waiting on frames or time
//   7. the Timers slot (UI timer service), then the Tweens slot
//   8. onAfterFrame           9. end-of-frame routines       10. unlink destroyed objects
// Pending asynchronous scene loads advance right after the inbox.
// Services of other layers (UI timers, tweens, physics, HTTP polling) plug into their
// slot with addFrameService, so this layer knows none of them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kestle {

enum class FrameSlot {
    Inbox,   // right after the inbox drains (HTTP polling); gets unscaled dt
    Input,   // right after input is latched, so it reads this frame's input; gets unscaled dt
    Physics, // once per fixed step; gets the fixed dt
    Timers,  // gets unscaled dt
    Tweens,  // gets unscaled dt (scaled tweens read Time::timeScale)
};

class SceneManager;
class Behaviour;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine (the most recently created one still alive), or null.
    static Engine* current();

    // One frame of `dt` seconds (real time; scaled by Time::timeScale for game time).
    void step(float dt);
    // n frames on a fixed clock.
    void runFrames(int n, float dt = 1.0f / 60.0f);
    // Real-time loop at the target frame rate until quit or `maxSeconds` (<= 0: no limit).
    void runRealtime(double maxSeconds);

    using ServiceId = int;
    ServiceId addFrameService(FrameSlot slot, std::function<void(float)> fn);
    void removeFrameService(ServiceId id);

    // Thread-safe: run `fn` on the main thread at the start of the next frame.
    void post(std::function<void()> fn);
    // Thread-safe: deliver `text` to the method `method` of the object named `object`
    // at the start of the next frame. The method is one registered with
    // Behaviour::registerMethod on any behaviour of the first active object of that
    // name; a missing object or method is logged as a warning.
    void postMessage(std::string object, std::string method, std::string text);
    // The same delivery, now, on the calling (main) thread; false when nothing took it.
    static bool deliverMessage(const std::string& object, const std::string& method, const std::string& text);

    // Application notices, passed to every active and enabled behaviour.
    void setApplicationPause(bool paused);
    void setApplicationFocus(bool focused);
    void forEachBehaviour(const std::function<void(Behaviour&)>& fn);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace kestle

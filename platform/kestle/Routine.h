// Resumable routines on C++20 coroutines, started on a behaviour.
//
//   kestle::Routine Spinner::blink() {
//       while (true) {
//           co_await kestle::wait(0.5f);              // scaled seconds
//           co_await kestle::nextFrame();
//           co_await kestle::until([&] { return ready; });
//           co_await fadeOut();                       // another routine, run nested
//       }
//   }
//   auto h = startRoutine(blink());   // runs at once up to its first wait
//   stopRoutine(h);
//
// The engine resumes routines after onFrame (waits on frames, time and conditions) and
// after onAfterFrame (endOfFrame). A wait begun in frame N resumes in frame N+1 at the
// earliest; endOfFrame resumes at the end of the frame in which it was awaited.
// until/whileTrue test the condition first and do not suspend when it already holds.
// A routine is stopped by stopRoutine, stopAllRoutines, and always when its behaviour
// is destroyed or its object deactivated; a stopped routine never resumes.
// Routines are driven by the engine only; a Routine value that is never started or
// awaited simply never runs.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace kestle {

class Behaviour;
namespace detail {
struct RoutineControl;
// Counts end-of-frame phases, so endOfFrame() awaited during one resumes in the next.
struct RoutineClock { static inline int eofPhase = 0; static inline bool inEofPhase = false; };
} // namespace detail

enum class WaitKind { None, Frame, Seconds, Realtime, EndOfFrame, Until, While, Nested, Other };

class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        int frame = 0;
        int eofPhase = 0;
        double until = 0;
        std::function<bool()> pred;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;
        std::shared_ptr<detail::RoutineControl> other;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(handle_type h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    handle_type handle() const { return h_; }

    // co_await otherRoutine(): runs it nested at once; the caller goes on when it ends.
    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

private:
    handle_type h_;
};

struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.h_; }
    std::coroutine_handle<> await_suspend(handle_type parent) noexcept {
        parent.promise().kind = WaitKind::Nested;
        parent.promise().child = child.h_;
        child.h_.promise().parent = parent;
        return child.h_;
    }
    void await_resume() {
        // A failure inside the nested routine surfaces in the caller.
        if (child.h_ && child.h_.promise().error) std::rethrow_exception(child.h_.promise().error);
    }
};
inline Routine::NestedAwaiter Routine::operator co_await() && { return NestedAwaiter{std::move(*this)}; }

// A started routine, as returned by Behaviour::startRoutine. Weak: it does not keep the
// routine alive. co_await it to wait until that routine ends or is stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineControl> c) : ctl_(std::move(c)) {}
    // True while the routine has neither ended nor been stopped.
    bool running() const;
    explicit operator bool() const { return running(); }

    struct Awaiter {
        std::shared_ptr<detail::RoutineControl> other;
        bool await_ready() const noexcept;
        void await_suspend(Routine::handle_type h) noexcept {
            h.promise().kind = WaitKind::Other;
            h.promise().other = other;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{ctl_.lock()}; }

private:
    friend class Behaviour;
    std::weak_ptr<detail::RoutineControl> ctl_;
};

namespace detail {
int routineFrame();
double routineTime();
double routineRealtime();

struct FrameAwaiter {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) noexcept {
        auto& p = h.promise();
        p.kind = kind;
        p.frame = routineFrame();
        p.eofPhase = RoutineClock::eofPhase;
        if (kind == WaitKind::Seconds) p.until = routineTime() + seconds;
        if (kind == WaitKind::Realtime) p.until = routineRealtime() + seconds;
    }
    void await_resume() const noexcept {}
};

struct PredicateAwaiter {
    WaitKind kind;
    std::function<bool()> pred;
    bool await_ready() const { return (kind == WaitKind::Until) == pred(); }
    void await_suspend(Routine::handle_type h) noexcept {
        h.promise().kind = kind;
        h.promise().frame = routineFrame();
        h.promise().pred = std::move(pred);
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits `seconds` of scaled game time.
inline detail::FrameAwaiter wait(float seconds) { return {WaitKind::Seconds, seconds}; }
// Waits `seconds` of unscaled real time.
inline detail::FrameAwaiter waitRealtime(float seconds) { return {WaitKind::Realtime, seconds}; }
// Waits one frame.
inline detail::FrameAwaiter nextFrame() { return {WaitKind::Frame, 0}; }
// Waits until the end of this frame (after onAfterFrame).
inline detail::FrameAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0}; }
// Waits until `pred` is true, testing once per frame.
inline detail::PredicateAwaiter until(std::function<bool()> pred) { return {WaitKind::Until, std::move(pred)}; }
// Waits while `pred` is true, testing once per frame.
inline detail::PredicateAwaiter whileTrue(std::function<bool()> pred) { return {WaitKind::While, std::move(pred)}; }

} // namespace kestle

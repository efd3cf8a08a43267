/*
 * Runs coroutines on behalf of behaviours. startRoutine() puts a control block in the behaviour's
 * list and the engine's, then runs the body up to its first wait; runRoutines() later finds the
 * innermost coroutine of each chain, asks leafReady() whether its wait is over and resumes it.
 * Stopping or finishing only sets a flag on the control block; the frames are freed by
 * sweepRoutines(), which holds off during a pass and skips a routine that is still on the call
 * stack.
 */
#include "platform/kestle/Routine.h"

#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/detail/EngineImpl.h"

#include <algorithm>

namespace kestle {

namespace detail {
int routineFrame() { return Time::frameCount(); }
double routineTime() { return Time::time(); }
double routineRealtime() { return Time::realtimeSinceStartup(); }
} // namespace detail

bool RoutineHandle::running() const {
    auto c = ctl_.lock();
    return c && !c->stopped && !c->finished;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept { return !other || other->stopped || other->finished; }

namespace {
using H = Routine::handle_type;

// If A awaits B and B awaits C, this returns C, the only one of the three suspended on a wait of
// its own.
H leafOf(H h) {
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

bool leafReady(H leaf, bool endOfFrame) {
    auto& p = leaf.promise();
    int frame = Time::frameCount();
    switch (p.kind) {
    case WaitKind::None: return !endOfFrame;
    case WaitKind::Frame: return !endOfFrame && frame > p.frame;
    // A wait(0.5) begun in frame 10 at time 2.0 needs time 2.5 and frame 11 or later, so even a
    // zero wait lasts until the next frame.
    case WaitKind::Seconds: return !endOfFrame && frame > p.frame && Time::time() >= p.until;
    case WaitKind::Realtime: return !endOfFrame && frame > p.frame && Time::realtimeSinceStartup() >= p.until;
    // The phase goes up before each end-of-frame pass: a wait stored at phase 7 resumes in the
    // pass numbered 8, while one begun during that pass stores 8 and needs 9.
    case WaitKind::EndOfFrame: return endOfFrame && detail::RoutineClock::eofPhase > p.eofPhase;
    case WaitKind::Until: return !endOfFrame && frame > p.frame && p.pred && p.pred();
    case WaitKind::While: return !endOfFrame && frame > p.frame && !(p.pred && p.pred());
    // With no frame test, a waiter later in the list can resume in the same pass in which the
    // other routine ended.
    case WaitKind::Other: return !endOfFrame && (!p.other || p.other->stopped || p.other->finished);
    case WaitKind::Nested: return false; // the leaf is never a routine waiting on a child
    }
    return false;
}

// Resumes the innermost routine, then, as nested routines end, their callers, until
// the chain waits again or the whole routine has ended.
void resume(detail::RoutineControl& ctl, H leaf) {
    // Keeps sweepRoutines() from destroying a frame that is executing, and runRoutines() from
    // resuming it again.
    ctl.running = true;
    leaf.promise().kind = WaitKind::None;
    leaf.promise().pred = nullptr;
    leaf.promise().other.reset();
    leaf.resume();
    while (!ctl.stopped) {
        // Looked up afresh each round, since a resumed caller may have awaited another nested
        // routine.
        H l = leafOf(ctl.root.handle());
        if (!l.done()) break;
        H parent = l.promise().parent;
        if (!parent) {
            ctl.finished = true;
            if (l.promise().error) {
                try {
                    std::rethrow_exception(l.promise().error);
                } catch (const std::exception& e) {
                    Log::error(std::string("routine on \"") + (ctl.ownerRaw && ctl.ownerRaw->gameObjectPtr() ? ctl.ownerRaw->name() : "?") +
                               "\" failed: " + e.what());
                } catch (...) {
                    Log::error("routine failed with an unknown exception");
                }
            }
            break;
        }
        // The nested routine ended: its caller goes on (its awaiter rethrows a failure).
        parent.promise().child = {};
        parent.promise().kind = WaitKind::None;
        // An error the caller does not catch lands in its own promise, so it climbs one level per
        // round until the root logs it.
        parent.resume();
    }
    ctl.running = false;
}
} // namespace

RoutineHandle Behaviour::startRoutine(Routine r) {
    if (!r.valid()) return {};
    if (isDestroyed() || !gameObjectPtr() || !gameObject().activeInHierarchy()) {
        Log::warning("startRoutine: \"" + (gameObjectPtr() ? name() : std::string("?")) +
                     "\" is inactive or destroyed; the routine does not run");
        return {};
    }
    auto* e = EngineAccess::impl();
    if (!e) {
        Log::error("startRoutine: no engine is running");
        return {};
    }
    auto ctl = std::make_shared<detail::RoutineControl>();
    ctl->owner = weak_from_this();
    ctl->ownerRaw = this;
    ctl->root = std::move(r);
    // Both lists are filled before the body first runs, so calls it makes to stop or sweep
    // routines already see this one.
    routines_.push_back(ctl);
    e->routines.push_back(ctl);
    RoutineHandle h{ctl};
    resume(*ctl, ctl->root.handle());
    if (ctl->finished || ctl->stopped) e->sweepRoutines();
    return h;
}

void Behaviour::stopRoutine(const RoutineHandle& h) {
    auto c = h.ctl_.lock();
    if (!c || c->ownerRaw != this) return;
    c->stopped = true;
    routines_.erase(std::remove(routines_.begin(), routines_.end(), c), routines_.end());
    if (auto* e = EngineAccess::impl()) e->sweepRoutines();
}

void Behaviour::stopAllRoutines() {
    EngineAccess::stopRoutines(*this);
    if (auto* e = EngineAccess::impl()) e->sweepRoutines();
}

void Engine::Impl::runRoutines(bool endOfFrame) {
    if (endOfFrame) {
        detail::RoutineClock::eofPhase += 1;
        detail::RoutineClock::inEofPhase = true;
    }
    // Routines started while this pass runs wait for the next one.
    size_t n = routines.size();
    iteratingRoutines = true;
    for (size_t i = 0; i < n && i < routines.size(); ++i) {
        // A counted copy, since the resumed body may start routines and make the vector
        // reallocate.
        auto ctl = routines[i];
        if (ctl->stopped || ctl->finished || ctl->running) continue;
        auto owner = ctl->owner.lock();
        if (!owner || owner->isDestroyed()) {
            ctl->stopped = true;
            continue;
        }
        H leaf = leafOf(ctl->root.handle());
        if (leaf && !leaf.done() && leafReady(leaf, endOfFrame)) resume(*ctl, leaf);
    }
    iteratingRoutines = false;
    detail::RoutineClock::inEofPhase = false;
    sweepRoutines();
}

void Engine::Impl::sweepRoutines() {
    if (iteratingRoutines) return; // the pass sweeps when it ends
    // Frames of ended or stopped routines are freed here, never while they run.
    std::vector<std::shared_ptr<detail::RoutineControl>> dead;
    auto it = std::stable_partition(routines.begin(), routines.end(), [](auto& c) {
        return c->running || !(c->stopped || c->finished);
    });
    // Moved out before any frame is destroyed, because destructors of a routine's locals may start
    // or stop routines and so change the list.
    dead.assign(std::make_move_iterator(it), std::make_move_iterator(routines.end()));
    routines.erase(it, routines.end());
    for (auto& c : dead) {
        if (auto owner = c->owner.lock()) EngineAccess::forgetRoutine(*c->ownerRaw, c);
        c->stopped = c->stopped || !c->finished;
        c->root = Routine(); // destroys the coroutine frames (nested ones with them)
    }
}

} // namespace kestle

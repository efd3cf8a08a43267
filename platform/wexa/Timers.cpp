/*
 * Keeps timed callbacks in two lists, each with a map from id to position, and fires those that
 * are due. New entries wait in pending_; advance() moves them into active_, adds the frame's time,
 * runs due callbacks and then compacts. Removal only sets a mark, because a callback may remove or
 * clear entries while the loop walks active_ by position. An id is never in both lists, since
 * add() resets an active entry in place.
 */
#include "platform/wexa/Timers.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"

#include <exception>
#include <string>

namespace wexa {

Timers::Timers() = default;

Timers::~Timers() { detach(); }

Timers& Timers::inst() {
    static Timers t;
    t.autoAttach_ = true;
    t.refresh();
    return t;
}

// The library's instance follows the live engine: entries registered under an engine
// that is gone belong to a finished run and are dropped.
void Timers::refresh() const {
    if (!autoAttach_) return;
    auto* self = const_cast<Timers*>(this);
    // Only the token tells that the engine is gone; engine_ may dangle by then and is not
    // followed. clear() leaves nextId_ alone, so ids from the finished run are not handed out
    // again.
    if (engine_ && engineToken_.expired()) {
        self->engine_ = nullptr;
        self->serviceId_ = 0;
        self->clear();
    }
    if (!engine_) {
        if (auto* e = kestle::Engine::current()) self->attach(*e);
    }
}

Timers::Id Timers::add(float interval, int repeat, Callback callback, std::any param) {
    Id id = newId();
    add(id, interval, repeat, std::move(callback), std::move(param));
    return id;
}

Timers::Id Timers::add(float interval, int repeat, std::function<void()> callback) {
    return add(interval, repeat, [cb = std::move(callback)](const std::any&) { cb(); });
}

void Timers::add(Id id, float interval, int repeat, Callback callback, std::any param) {
    refresh();
    if (id == 0) id = newId();
    // An id chosen by the caller pushes the counter past it: with nextId_ at 8, adding id 50 makes
    // the next fresh id 51.
    if (id >= nextId_) nextId_ = id + 1;
    if (repeat < 0) repeat = 0;
    auto cb = std::make_shared<const Callback>(std::move(callback));

    if (auto it = index_.find(id); it != index_.end()) {
        // Already active: reset in place (also revives an entry removed this frame).
        Entry& e = active_[it->second];
        e.interval = interval;
        e.repeat = repeat;
        e.elapsed = 0;
        e.removed = false;
        e.callback = std::move(cb);
        e.param = std::move(param);
        return;
    }
    Entry e{id, interval, repeat, 0, false, std::move(cb), std::move(param)};
    if (auto it = pendingIndex_.find(id); it != pendingIndex_.end()) {
        pending_[it->second] = std::move(e);
    } else {
        pendingIndex_[id] = pending_.size();
        pending_.push_back(std::move(e));
    }
}

bool Timers::exists(Id id) const {
    refresh();
    if (auto it = index_.find(id); it != index_.end()) return !active_[it->second].removed;
    if (auto it = pendingIndex_.find(id); it != pendingIndex_.end()) return !pending_[it->second].removed;
    return false;
}

void Timers::remove(Id id) {
    refresh();
    if (auto it = index_.find(id); it != index_.end()) {
        active_[it->second].removed = true;
        dirty_ = true;
    }
    if (auto it = pendingIndex_.find(id); it != pendingIndex_.end()) pending_[it->second].removed = true;
    // Marked only: the next advance drops it, so removing many entries stays cheap.
}

void Timers::clear() {
    for (auto& e : pending_) e.removed = true;
    for (auto& e : active_) e.removed = true;
    dirty_ = !active_.empty();
    // During an advance the loop still relies on the positions in active_, so the entries are only
    // marked here and advance() drops them once its loop has ended.
    if (!advancing_) {
        pending_.clear();
        pendingIndex_.clear();
        compact();
    }
}

std::size_t Timers::count() const {
    refresh();
    std::size_t n = 0;
    for (auto& e : active_) n += e.removed ? 0 : 1;
    for (auto& e : pending_) n += e.removed ? 0 : 1;
    return n;
}

void Timers::compact() {
    if (!dirty_) return;
    std::size_t w = 0;
    // Closes gaps without changing the order: for A, removed B, C, the last moves from position 2
    // to 1, the size becomes 2 and index_ is rebuilt to match.
    for (std::size_t r = 0; r < active_.size(); ++r) {
        if (active_[r].removed) continue;
        if (w != r) active_[w] = std::move(active_[r]);
        ++w;
    }
    active_.resize(w);
    index_.clear();
    for (std::size_t i = 0; i < active_.size(); ++i) index_[active_[i].id] = i;
    dirty_ = false;
}

void Timers::advance(float dt) {
    if (advancing_) return; // a callback that advances its own service is ignored
    advancing_ = true;

    for (auto& e : pending_) {
        if (e.removed) continue;
        index_[e.id] = active_.size();
        active_.push_back(std::move(e));
    }
    pending_.clear();
    pendingIndex_.clear();

    // Entries added by callbacks go to pending_, so active_ does not grow here.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = active_[i];
        if (e.removed) continue;
        e.elapsed += dt;
        if (e.elapsed < e.interval) continue;
        // With an interval of 0.1, an elapsed 0.11 fires and carries 0.01 into the next round,
        // while 0.25 would leave 0.15 and so restarts at 0.
        e.elapsed -= e.interval;
        if (e.elapsed < 0 || e.elapsed > kMaxCarry) e.elapsed = 0;
        // Counted down before the callback runs, so a callback that re-adds this id sets a repeat
        // count that this firing no longer lowers. On the last firing exists() already answers
        // false inside the callback.
        if (e.repeat > 0 && --e.repeat == 0) {
            e.removed = true;
            dirty_ = true;
        }
        // The callback may re-add or remove this very entry, so it runs from copies.
        auto cb = e.callback;
        std::any param = e.param;
        // An escaping exception would skip the remaining entries and leave advancing_ true, which
        // would make each later advance return at once.
        try {
            (*cb)(param);
        } catch (const std::exception& ex) {
            kestle::Log::error(std::string("timer callback failed: ") + ex.what());
        } catch (...) {
            kestle::Log::error("timer callback failed");
        }
    }

    advancing_ = false;
    compact();
    // clear() during the advance left its pending entries marked; drop them now.
    if (!pending_.empty()) {
        std::vector<Entry> keep;
        for (auto& e : pending_)
            if (!e.removed) keep.push_back(std::move(e));
        pending_ = std::move(keep);
        pendingIndex_.clear();
        for (std::size_t i = 0; i < pending_.size(); ++i) pendingIndex_[pending_[i].id] = i;
    }
}

void Timers::attach(kestle::Engine& engine) {
    detach();
    auto token = std::make_shared<int>(0);
    engineToken_ = token;
    engine_ = &engine;
    // The closure captures the token only to keep it alive: after attach() returns, engineToken_
    // expires when the service is dropped. It also captures this, so the destructor has to detach.
    serviceId_ = engine.addFrameService(kestle::FrameSlot::Timers, [this, token](float dt) { advance(dt); });
}

void Timers::detach() {
    if (engine_ && !engineToken_.expired()) engine_->removeFrameService(serviceId_);
    engine_ = nullptr;
    serviceId_ = 0;
    engineToken_.reset();
}

bool Timers::attached() const { return engine_ && !engineToken_.expired(); }

} // namespace wexa

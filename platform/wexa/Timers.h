// The UI library's timer service: callbacks fired after an interval of unscaled real
// time, a number of times or for ever, advanced once per frame.
//
// Entries are keyed by the id that add() returns (C++ callbacks have no identity);
// adding again under a known id resets that entry. Rules of one advance:
//   - entries added since the last advance join the active set; adding an id that is
//     already active takes the new interval, repeat and parameter, restarts its time
//     at 0 and clears its removed mark;
//   - every active entry adds the frame's time; when it reaches the interval the entry
//     fires once, the interval is subtracted, and a remainder below 0 or above 0.03 s
//     is dropped (so an entry fires at most once per frame and never catches up);
//   - a repeat count above 0 drops by one per firing and the entry leaves at 0;
//     a count of 0 fires for ever.
//
// Several instances may exist: Timers::inst() is the library's own, advanced in the
// engine's Timers frame slot; other owners (an SDK) make their own and call advance()
// or attach() it to an engine.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kestle {
class Engine;
}

namespace wexa {

class Timers {
public:
    using Id = std::uint64_t;
    using Callback = std::function<void(const std::any& param)>;

    // A remainder above this after a firing is dropped.
    static constexpr float kMaxCarry = 0.03f;

    Timers();
    ~Timers();
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    // The library's instance. It attaches itself to the current engine's Timers slot
    // when first used; when that engine is gone it forgets its entries and attaches to
    // the next current engine.
    static Timers& inst();

    // A fresh id that no entry of this instance uses; add(id, ...) may register it later.
    Id newId() { return nextId_++; }

    // Registers a new entry and returns its id. repeat 0 = for ever.
    Id add(float interval, int repeat, Callback callback, std::any param = {});
    Id add(float interval, int repeat, std::function<void()> callback);
    // Registers or resets the entry `id` (an id from add() or newId()).
    void add(Id id, float interval, int repeat, Callback callback, std::any param = {});

    // True while the entry is registered (pending or active and not removed).
    bool exists(Id id) const;
    void remove(Id id);
    // Drops every entry.
    void clear();
    // Entries registered now.
    std::size_t count() const;

    // One frame of `dt` seconds.
    void advance(float dt);

    // Advance in `engine`'s Timers slot until detach() or until the engine is gone.
    void attach(kestle::Engine& engine);
    void detach();
    bool attached() const;

private:
    struct Entry {
        Id id = 0;
        float interval = 0;
        int repeat = 0;
        float elapsed = 0;
        bool removed = false;
        std::shared_ptr<const Callback> callback;
        std::any param;
    };

    void refresh() const;
    void compact();

    std::vector<Entry> active_;
    std::unordered_map<Id, std::size_t> index_; // id -> position in active_
    std::vector<Entry> pending_;                // joins at the next advance
    std::unordered_map<Id, std::size_t> pendingIndex_;
    bool dirty_ = false;                        // some active entry is marked removed
    Id nextId_ = 1;
    bool advancing_ = false;
    bool autoAttach_ = false;

    kestle::Engine* engine_ = nullptr;
    int serviceId_ = 0;
    // Held by the frame service's closure: expires when the engine drops its services.
    std::weak_ptr<void> engineToken_;
};

} // namespace wexa

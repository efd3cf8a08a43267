/*
 * Keeps the listeners of all event types in one list, in the order they were added, and call()
 * runs those matching the event's type. Ids come from one counter shared by all types, so an id
 * alone is enough to remove a listener or check that it is still registered.
 */
#include "platform/wexa/Event.h"

#include <algorithm>

namespace wexa {

ListenerId EventDispatcher::add(EventType type, Listener fn) {
    ListenerId id = next_++;
    entries_.push_back({type, id, std::move(fn)});
    return id;
}

void EventDispatcher::remove(EventType type, ListenerId id) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.type == type && e.id == id; }),
                   entries_.end());
}

void EventDispatcher::remove(ListenerId id) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; }),
                   entries_.end());
}

void EventDispatcher::clear(EventType type) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; }),
                   entries_.end());
}

void EventDispatcher::clearAll() { entries_.clear(); }

bool EventDispatcher::has(EventType type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
}

void EventDispatcher::call(EventContext& ctx) {
    // Copying the functions lets a listener change entries_, or even remove itself, without
    // invalidating the loop or the function being run.
    std::vector<std::pair<ListenerId, Listener>> snapshot;
    for (auto& e : entries_)
        if (e.type == ctx.type) snapshot.emplace_back(e.id, e.fn);
    for (auto& [id, fn] : snapshot) {
        bool still = std::any_of(entries_.begin(), entries_.end(), [id = id](const Entry& e) { return e.id == id; });
        if (still && fn) fn(ctx);
    }
}

} // namespace wexa

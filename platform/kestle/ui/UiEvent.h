// A list of listeners that an UI control calls (a button's click, a text's change).
// std::function has no identity, so adding gives an id to remove the listener with.
// Invoking walks a copy, so a listener may add or remove listeners, or destroy the
// control it belongs to (destruction is deferred to the end of the frame).
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kestle::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id addListener(Listener fn) {
        Id id = ++lastId_;
        listeners_.emplace_back(id, std::move(fn));
        return id;
    }
    bool removeListener(Id id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<Id, Listener>> listeners_;
    Id lastId_ = 0;
};

} // namespace kestle::ui

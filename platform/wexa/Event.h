// UI events: what a listener receives, and the per-node listener lists.
//
// Pointer events start at the node under the pointer (the initiator) and bubble along
// the parent chain until a listener stops them. A touch-begin listener may capture the
// touch: the capturing node then gets the moves and the end even when the pointer is
// outside it. Roll over and roll out go to the nodes the pointer enters and leaves and
// do not bubble. Positions are stage positions (screen pixels, y downwards).
#pragma once
#include <any>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace wexa {

class Node;

enum class EventType {
    Click,
    TouchBegin,
    TouchMove,
    TouchEnd,
    RollOver,
    RollOut,
    Changed,   // a controller, button, slider, combo box or input changed its value
    ClickItem, // a list item was clicked (data: the item node)
    Submit,    // an input confirmed its text
};

class EventContext {
public:
    EventType type = EventType::Click;
    // The node whose listener runs now.
    Node* sender = nullptr;
    // The node the event started at.
    Node* initiator = nullptr;
    // Stage position of the pointer.
    glm::vec2 position{0, 0};
    int touchId = 0;
    std::any data;

    void stopPropagation() { stopped_ = true; }
    bool isPropagationStopped() const { return stopped_; }
    // Only meaningful during a touch begin: the sender gets this touch's moves and end.
    void captureTouch() { captureRequested_ = true; }

private:
    friend class Node;
    friend class Root;
    bool stopped_ = false;
    bool captureRequested_ = false;
};

using Listener = std::function<void(EventContext&)>;
using ListenerId = int;

// Listener lists per event type; a node owns one.
class EventDispatcher {
public:
    ListenerId add(EventType type, Listener fn);
    void remove(EventType type, ListenerId id);
    void remove(ListenerId id);
    void clear(EventType type);
    void clearAll();
    bool has(EventType type) const;
    // Runs the listeners of ctx.type (a snapshot: listeners added meanwhile wait for the
    // next event; removed ones do not run).
    void call(EventContext& ctx);

private:
    struct Entry { EventType type; ListenerId id; Listener fn; };
    std::vector<Entry> entries_;
    ListenerId next_ = 1;
};

} // namespace wexa

// Pointer input for canvas UI: one event system per process routes the primary pointer
// (the first touch, else the primary mouse button) from kestle::Input to the top-most
// raycast target of the highest canvas, and from there to the nearest handler on the
// target's object or above it.
//
// Every frame the current event system (the first enabled one; others wait) runs the
// layout of all canvases and then routes the pointer: enter/exit as it moves, down on
// press (which also selects the nearest selectable, deselecting the last), up on
// release, click when released over the object it was pressed on without dragging, and
// begin-drag/drag/end-drag once the pointer moved more than dragThreshold pixels while
// pressed. Handlers that throw are logged; routing goes on.
//
// Tests can also drive it directly, without frames:
//   EventSystem::current()->click({540, 960});      // down and up at a screen point
//   EventSystem::raycastTop({540, 960})             // the graphic that would be hit
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace kestle::ui {

class Graphic;

struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    bool dragging = false;
    GameObject* pointerPress = nullptr; // what the press went to
    GameObject* pointerCurrentRaycast = nullptr;
    GameObject* selectedObject = nullptr; // select/deselect events
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void onPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void onPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void onPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void onPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void onPointerClick(PointerEventData&) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void onSelect(PointerEventData&) = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void onDeselect(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void onBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void onDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void onEndDrag(PointerEventData&) = 0; };

// The nearest object, from `o` up, with an active and enabled component implementing H.
template <class H> GameObject* eventHandlerOf(GameObject* o);
// Calls fn(handler) on every active and enabled H of `o`; true when there was one.
template <class H, class F> bool executeOn(GameObject* o, F&& fn);

class EventSystem : public Behaviour {
public:
    float dragThreshold = 10.0f;

    // The event system that routes input: the first enabled one alive, or null.
    static EventSystem* current();
    // The top-most raycast target under a screen point over all canvases, or null.
    static Graphic* raycastTop(glm::vec2 screenPoint);

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the last selection and selects `o` (null: deselects only).
    void setSelectedGameObject(GameObject* o);
    bool isPointerOverGameObject() const { return hover_.alive(); }

    // The pointer at `screenPoint`, pressed or not, for one routing step; moving,
    // pressing and releasing send the events described above.
    void pointerAt(glm::vec2 screenPoint, bool pressed);
    // Press and release at one point: true when a click handler got the click.
    bool click(glm::vec2 screenPoint);

    void onEnabled() override;
    void onFrame() override;
    void onRemoved() override;

private:
    void press(glm::vec2 p, GameObject* hit);
    void release(glm::vec2 p, GameObject* hit);
    bool lastClickHandled_ = false;
    bool pressed_ = false;
    glm::vec2 lastPos_{0.0f};
    PointerEventData data_;
    Handle<GameObject> hover_, press_, clickTarget_, drag_, selected_;
};

// Reads kestle::Input for the event system on its object (Standalone: mouse and touch).
class StandaloneInputModule : public Behaviour {};

} // namespace kestle::ui

#include "platform/kestle/GameObject.h"

namespace kestle::ui {

template <class H> GameObject* eventHandlerOf(GameObject* o) {
    for (; o; o = o->parent()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (c->isDestroyed()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
            if (dynamic_cast<H*>(c.get())) return o;
        }
    }
    return nullptr;
}

template <class H, class F> bool executeOn(GameObject* o, F&& fn) {
    if (!o || o->isDestroyed()) return false;
    bool any = false;
    auto comps = o->components(); // handlers may add or remove components
    for (auto& c : comps) {
        if (c->isDestroyed()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) {
            any = true;
            fn(*h);
        }
    }
    return any;
}

} // namespace kestle::ui

/*
 * Turns pointer samples into UI events. onFrame passes one touch or mouse sample to pointerAt,
 * which refreshes the canvases, finds the graphic under the point, sends exit and enter events,
 * and then runs the press, drag or release step according to how the pressed flag changed since
 * the last sample. Handlers share one data_ object, so its fields have to be set before the send
 * that relies on them. Targets are remembered between samples as handles, because an object may be
 * gone by the next one.
 */
#include "platform/kestle/ui/EventSystem.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/ui/Canvas.h"
#include "platform/kestle/ui/Graphic.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace kestle::ui {

namespace {

std::vector<Handle<EventSystem>>& systems() {
    static std::vector<Handle<EventSystem>> list;
    return list;
}

// A handler that throws is logged; routing goes on.
template <class H, class F> void send(GameObject* o, const char* what, F&& fn) {
    if (!o) return;
    // The name is copied first because the handler may destroy the object, and the messages below
    // still need it.
    std::string name = o->name();
    try {
        // A throw leaves executeOn's loop, so later handlers on this same object miss the event,
        // while other objects still get theirs.
        executeOn<H>(o, fn);
    } catch (const std::exception& e) {
        Log::error(std::string("EventSystem: ") + what + " handler of \"" + name + "\" threw: " + e.what());
    } catch (...) {
        Log::error(std::string("EventSystem: ") + what + " handler of \"" + name + "\" threw");
    }
}

std::vector<GameObject*> chainOf(GameObject* o) {
    std::vector<GameObject*> out;
    for (; o; o = o->parent()) out.push_back(o);
    return out;
}

// Parents come before their children, which matches drawing order. Stopping at an inactive object
// drops its whole subtree, so activeSelf is enough here.
void collectGraphics(GameObject& o, std::vector<Graphic*>& out) {
    if (o.isDestroyed() || !o.activeSelf()) return;
    for (auto* g : o.getComponents<Graphic>()) out.push_back(g);
    for (auto& ch : o.children()) collectGraphics(*ch, out);
}

} // namespace

EventSystem* EventSystem::current() {
    auto& list = systems();
    // Removal does not unregister an event system, so dead handles are dropped here before the
    // loop dereferences any.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<EventSystem>& h) { return !h; }), list.end());
    for (auto& h : list)
        if (h->isActiveAndEnabled()) return h.get();
    return nullptr;
}

Graphic* EventSystem::raycastTop(glm::vec2 p) {
    for (auto* canvas : Canvas::rootCanvasesTopFirst()) {
        auto* caster = canvas->getComponent<GraphicRaycaster>();
        // A canvas without an enabled raycaster lets the pointer through to the canvases below it.
        if (!caster || !caster->enabled()) continue;
        std::vector<Graphic*> graphics;
        collectGraphics(canvas->gameObject(), graphics);
        // Drawn in hierarchy order, so the last one is on top.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
            if ((*it)->raycast(p)) return *it;
    }
    return nullptr;
}

// Selecting the current selection again sends nothing, so a second press on a focused InputField
// does not end its edit.
void EventSystem::setSelectedGameObject(GameObject* o) {
    GameObject* old = selected_.get();
    if (old == o) return;
    // Deselect while the old object is still the selection, then select.
    data_.selectedObject = old;
    send<IDeselectHandler>(old, "deselect", [&](IDeselectHandler& h) { h.onDeselect(data_); });
    selected_ = Handle<GameObject>(o);
    data_.selectedObject = o;
    send<ISelectHandler>(o, "select", [&](ISelectHandler& h) { h.onSelect(data_); });
}

void EventSystem::pointerAt(glm::vec2 p, bool pressed) {
    // Hit testing reads screen rectangles, so the layout has to be up to date first.
    Canvas::forceUpdateCanvases();
    Graphic* g = raycastTop(p);
    GameObject* hit = g ? g->gameObjectPtr() : nullptr;
    data_.delta = p - lastPos_;
    data_.position = p;
    data_.pointerCurrentRaycast = hit;
    lastPos_ = p;

    if (hover_.get() != hit) {
        // Objects on both chains get no event: moving from a button's label to its icon exits the
        // label and enters the icon, but the button itself hears nothing.
        auto oldChain = chainOf(hover_.get()), newChain = chainOf(hit);
        for (auto* o : oldChain)
            if (std::find(newChain.begin(), newChain.end(), o) == newChain.end())
                send<IPointerExitHandler>(o, "pointer exit", [&](IPointerExitHandler& h) { h.onPointerExit(data_); });
        hover_ = Handle<GameObject>(hit);
        for (auto* o : newChain)
            if (std::find(oldChain.begin(), oldChain.end(), o) == oldChain.end())
                send<IPointerEnterHandler>(o, "pointer enter", [&](IPointerEnterHandler& h) { h.onPointerEnter(data_); });
    }

    if (pressed && !pressed_) {
        press(p, hit);
    } else if (pressed && pressed_) {
        // Without a drag handler at the press, dragging stays false, so a long move can still end
        // in a click.
        if (auto* d = drag_.get()) {
            // The distance is measured from the press and must exceed the threshold: with 10, a
            // press at x = 100 starts dragging at 111, not at 110. Moving back does not end the
            // drag.
            if (!data_.dragging && glm::length(p - data_.pressPosition) > dragThreshold) {
                data_.dragging = true;
                send<IBeginDragHandler>(d, "begin drag", [&](IBeginDragHandler& h) { h.onBeginDrag(data_); });
            }
            if (data_.dragging && data_.delta != glm::vec2(0.0f))
                send<IDragHandler>(d, "drag", [&](IDragHandler& h) { h.onDrag(data_); });
        }
    } else if (!pressed && pressed_) {
        release(p, hit);
    }
}

void EventSystem::press(glm::vec2 p, GameObject* hit) {
    pressed_ = true;
    data_.pressPosition = p;
    data_.dragging = false;
    // A press elsewhere moves the selection (or clears it).
    setSelectedGameObject(eventHandlerOf<ISelectHandler>(hit));
    GameObject* down = eventHandlerOf<IPointerDownHandler>(hit);
    GameObject* clickable = eventHandlerOf<IPointerClickHandler>(hit);
    // An object that only handles clicks still becomes the press target, so pointerPress is set
    // for it too.
    press_ = Handle<GameObject>(down ? down : clickable);
    clickTarget_ = Handle<GameObject>(clickable);
    // Begin and end drag go to this object as well, so it is the IDragHandler that decides who
    // receives them.
    drag_ = Handle<GameObject>(eventHandlerOf<IDragHandler>(hit));
    data_.pointerPress = press_.get();
    send<IPointerDownHandler>(down, "pointer down", [&](IPointerDownHandler& h) { h.onPointerDown(data_); });
}

void EventSystem::release(glm::vec2, GameObject* hit) {
    pressed_ = false;
    // Pointer up goes to the object that was pressed, even when the release happens elsewhere.
    send<IPointerUpHandler>(press_.get(), "pointer up", [&](IPointerUpHandler& h) { h.onPointerUp(data_); });
    GameObject* clickNow = eventHandlerOf<IPointerClickHandler>(hit);
    // Handler objects are compared, not graphics, so pressing a button's label and releasing on
    // its icon still clicks. The null check keeps two misses from matching.
    if (!data_.dragging && clickNow && clickTarget_.get() == clickNow) {
        lastClickHandled_ = true;
        send<IPointerClickHandler>(clickNow, "pointer click", [&](IPointerClickHandler& h) { h.onPointerClick(data_); });
    }
    if (data_.dragging)
        send<IEndDragHandler>(drag_.get(), "end drag", [&](IEndDragHandler& h) { h.onEndDrag(data_); });
    data_.dragging = false;
    data_.pointerPress = nullptr;
    press_.reset();
    clickTarget_.reset();
    drag_.reset();
}

// The first unpressed sample sends the hover events and ends a press still held; the next two
// press and release at the same point, so no drag can start.
bool EventSystem::click(glm::vec2 p) {
    lastClickHandled_ = false;
    pointerAt(p, false);
    pointerAt(p, true);
    pointerAt(p, false);
    return lastClickHandled_;
}

void EventSystem::onEnabled() {
    auto& list = systems();
    Handle<EventSystem> me(this);
    // Enabling again keeps the old entry, and with it the place in the order current() searches.
    for (auto& h : list)
        if (h.sameAs(me)) return;
    list.push_back(me);
}

void EventSystem::onFrame() {
    if (current() != this || !getComponent<StandaloneInputModule>()) return;
    glm::vec2 pos;
    bool down;
    if (Input::touchCount() > 0) {
        Touch t = Input::getTouch(0);
        pos = t.position;
        // An ending touch counts as not pressed, so the release is routed at the touch's own last
        // position.
        down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    } else {
        pos = Input::mousePosition();
        down = Input::getMouseButton(0);
    }
    pointerAt(pos, down);
}

void EventSystem::onRemoved() { setSelectedGameObject(nullptr); }

KESTLE_COMPONENT(EventSystem) { c.field("dragThreshold", &EventSystem::dragThreshold); }
// It has no fields to register; onFrame only looks for its presence.
KESTLE_COMPONENT(StandaloneInputModule) {}

} // namespace kestle::ui

/*
 * Works out how a control reacts to the pointer and which colour its state gives. The pointer and
 * selection handlers mainly set flags; state() folds them and isInteractable() into one value, and
 * tint() turns that value into a colour. Button and Toggle check for themselves that they are
 * active and interactable before they act. An event trigger groups its listeners by event type.
 */
#include "platform/kestle/ui/Selectable.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/ui/Canvas.h"
#include "platform/kestle/ui/EventTrigger.h"

namespace kestle::ui {

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    // Starts at the control's own object, so a group placed on the control itself counts too.
    // Disabled groups are skipped, and one blocking group anywhere up the chain is enough.
    for (const GameObject* o = gameObjectPtr(); o; o = o->parent())
        if (auto* g = o->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

SelectionState Selectable::state() const {
    // The order is the priority: a control that is pressed, selected and hovered at once reports
    // Pressed, and Disabled hides all three flags without clearing them.
    if (!isInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::tint() const {
    if (transition != Transition::ColorTint) return Color::white();
    Color c;
    switch (state()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    // Alpha is scaled too: a disabled alpha of 0.5 with a multiplier of 2 gives 1. Nothing is
    // clamped here.
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractable()) return;
    pressed_ = true;
    if (auto* es = EventSystem::current()) es->setSelectedGameObject(gameObjectPtr());
}

bool Button::press() {
    if (isDestroyed() || !isActiveAndEnabled() || !isInteractable()) return false;
    onClick.invoke();
    return true;
}

void Toggle::setIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    // Stored before the listeners run, so a listener that reads isOn() sees the new value, and one
    // that sets the same value again returns at the check above.
    isOn_ = on;
    if (auto* g = graphic.get()) g->setEnabled(on);
    if (notify) onValueChanged.invoke(on);
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!isOn_);
}

void EventTrigger::add(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    for (auto& e : triggers)
        if (e.eventID == type) {
            e.callback.addListener(std::move(fn));
            return;
        }
    triggers.push_back(Entry{type, {}});
    triggers.back().callback.addListener(std::move(fn));
}

void EventTrigger::fire(EventTriggerType type, PointerEventData& e) {
    for (auto& t : triggers)
        if (t.eventID == type) t.callback.invoke(e);
}

KESTLE_COMPONENT(Selectable) {
    c.field("interactable", &Selectable::interactable);
    c.field("transition", &Selectable::transition);
    c.field("targetGraphic", &Selectable::targetGraphic);
}
KESTLE_COMPONENT(Button) { c.base<Selectable>(); }
KESTLE_COMPONENT(Toggle) {
    c.base<Selectable>();
    c.field("graphic", &Toggle::graphic);
    // Setting the property by name goes through the setter, so the check mark follows a change
    // while listeners stay silent.
    c.property<bool>("isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify);
}
KESTLE_COMPONENT(EventTrigger) {}

} // namespace kestle::ui

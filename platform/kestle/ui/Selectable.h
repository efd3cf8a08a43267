// Controls the pointer interacts with: the Selectable base (interactable flag, colour
// tint by state, selection), buttons and toggles.
//
// A non-interactable control, or one inside a canvas group that is not interactable,
// ignores the pointer. Button::press() is what a click does and can be called directly.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/ui/EventSystem.h"
#include "platform/kestle/ui/Graphic.h"
#include "platform/kestle/ui/UiEvent.h"

namespace kestle::ui {

enum class Transition { None, ColorTint, SpriteSwap, Animation };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Handle<Graphic> targetGraphic;

    // Interactable and not inside a non-interactable canvas group.
    bool isInteractable() const;
    SelectionState state() const;
    // The tint the target graphic is drawn with in the current state.
    Color tint() const;

    void onPointerEnter(PointerEventData&) override { hovered_ = true; }
    void onPointerExit(PointerEventData&) override { hovered_ = false; }
    void onPointerDown(PointerEventData&) override;
    void onPointerUp(PointerEventData&) override { pressed_ = false; }
    void onSelect(PointerEventData&) override { selected_ = true; }
    void onDeselect(PointerEventData&) override { selected_ = false; }

protected:
    bool hovered_ = false, pressed_ = false, selected_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    // What a click does: calls the click listeners when active and interactable.
    // False when it did nothing.
    bool press();
    void onPointerClick(PointerEventData&) override { press(); }
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic; // the check mark, shown while on
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear a change unless `notify` is false.
    void setIsOn(bool on, bool notify = true);
    void setIsOnWithoutNotify(bool on) { setIsOn(on, false); }
    void onPointerClick(PointerEventData&) override;

private:
    bool isOn_ = true;
};

} // namespace kestle::ui

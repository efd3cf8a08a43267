// A scroll view: a content rectangle moved inside a viewport by dragging, clamped so
// the content never leaves a gap (Clamped) or free (Unrestricted). The viewport
// usually carries a Mask, which clips the content to it.
//
// normalizedPosition: 0 shows the start (left / bottom), 1 the end (right / top) of
// the content when it is larger than the viewport.
#pragma once
#include "platform/kestle/Object.h"
#include "platform/kestle/ui/EventSystem.h"
#include "platform/kestle/ui/RectTransform.h"
#include "platform/kestle/ui/UiEvent.h"

namespace kestle::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport; // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic; // headless: elastic acts as clamped
    float scrollSensitivity = 1.0f;
    UiEvent<glm::vec2> onValueChanged;

    float horizontalNormalizedPosition() const { return normalized(0); }
    void setHorizontalNormalizedPosition(float v) { setNormalized(0, v); }
    float verticalNormalizedPosition() const { return normalized(1); }
    void setVerticalNormalizedPosition(float v) { setNormalized(1, v); }
    // Moves the content by `delta` canvas units on the axes that scroll, then clamps.
    void scrollBy(glm::vec2 delta);

    void onBeginDrag(PointerEventData&) override {}
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData&) override {}

private:
    RectTransform* viewRect() const;
    // Content bounds in the viewport's local space.
    Rect contentBounds() const;
    float normalized(int axis) const;
    void setNormalized(int axis, float v);
    void clamp();
};

} // namespace kestle::ui

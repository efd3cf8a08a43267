/*
 * Scrolls by changing the content's anchored position, measuring the content's bounds in the
 * viewport's local space to see how far it may go. A drag is turned from screen pixels into canvas
 * units, then scrollBy() moves the content, clamps it and reports the normalized position. Setting
 * a normalized position places the content directly and raises the same event.
 */
#include "platform/kestle/ui/ScrollRect.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/ui/Canvas.h"

#include <algorithm>

namespace kestle::ui {

RectTransform* ScrollRect::viewRect() const {
    if (auto* v = viewport.get()) return v;
    return &rectOf(gameObject());
}

Rect ScrollRect::contentBounds() const {
    auto* c = content.get();
    auto* v = viewRect();
    if (!c || !v) return {};
    // Content corners through canvas space into the viewport's local space.
    Rect r = c->rect();
    glm::vec2 a = c->toCanvasSpace(r.min()), b = c->toCanvasSpace(r.max());
    glm::vec2 origin = v->toCanvasSpace({0, 0});
    glm::vec2 s = v->canvasScale();
    // A zero scale counts as 1, so the divisions below stay finite.
    s = glm::vec2(s.x == 0 ? 1 : s.x, s.y == 0 ? 1 : s.y);
    glm::vec2 lo = (glm::min(a, b) - origin) / s, hi = (glm::max(a, b) - origin) / s;
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float ScrollRect::normalized(int axis) const {
    Rect view = viewRect()->rect(), bounds = contentBounds();
    float hidden = bounds.size()[axis] - view.size()[axis];
    // With nothing hidden there is no range to divide by. The result is then 1 if the content
    // starts beyond the view's minimum, as a short list held at the top does, else 0.
    if (hidden <= 0) return bounds.min()[axis] > view.min()[axis] ? 1.0f : 0.0f;
    return std::clamp((view.min()[axis] - bounds.min()[axis]) / hidden, 0.0f, 1.0f);
}

void ScrollRect::setNormalized(int axis, float v) {
    auto* c = content.get();
    if (!c) return;
    Rect view = viewRect()->rect(), bounds = contentBounds();
    float hidden = bounds.size()[axis] - view.size()[axis];
    // Inverse of normalized(): for a view from -50 to 50 and content 300 long, 200 is hidden, so
    // 0.25 puts the content's minimum at -100.
    float wantMin = view.min()[axis] - std::clamp(v, 0.0f, 1.0f) * std::max(hidden, 0.0f);
    glm::vec2 ap = c->anchoredPosition();
    ap[axis] += wantMin - bounds.min()[axis];
    c->setAnchoredPosition(ap);
    onValueChanged.invoke({normalized(0), normalized(1)});
}

void ScrollRect::clamp() {
    if (movementType == MovementType::Unrestricted) return;
    auto* c = content.get();
    if (!c) return;
    Rect view = viewRect()->rect(), bounds = contentBounds();
    glm::vec2 ap = c->anchoredPosition();
    // Both axes are corrected, including one whose scrolling is switched off.
    for (int axis = 0; axis < 2; ++axis) {
        float lo = bounds.min()[axis], hi = bounds.max()[axis];
        float vlo = view.min()[axis], vhi = view.max()[axis];
        float shift = 0;
        if (hi - lo <= vhi - vlo) {
            // Smaller than the view: it keeps its place on the view's far side on y
            // (top) and near side on x (left).
            shift = axis == 1 ? vhi - hi : vlo - lo;
        } else if (lo > vlo) {
            // A gap at the near edge: content starting at -40 in a view starting at -50 moves by
            // -10. Larger content can leave a gap at one edge only, so one shift is enough.
            shift = vlo - lo;
        } else if (hi < vhi) {
            shift = vhi - hi;
        }
        ap[axis] += shift;
    }
    c->setAnchoredPosition(ap);
}

void ScrollRect::scrollBy(glm::vec2 delta) {
    auto* c = content.get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    c->setAnchoredPosition(c->anchoredPosition() + delta);
    // Clamping comes before the event so that listeners get the final position. The event is
    // raised even if the clamp has undone the whole move.
    clamp();
    onValueChanged.invoke({normalized(0), normalized(1)});
}

void ScrollRect::onDrag(PointerEventData& e) {
    // The drag comes in screen pixels; the content moves in canvas units.
    glm::vec2 s = viewRect()->canvasScale();
    float f = 1.0f;
    if (auto* canvas = viewRect()->rootCanvas()) f = canvas->scaleFactor();
    // The viewport's scale and the canvas factor both enlarge a unit on screen: with scale 1 and
    // factor 2, a drag of 30 pixels moves the content 15 units.
    glm::vec2 k = s * f;
    scrollBy({e.delta.x / (k.x == 0 ? 1 : k.x), e.delta.y / (k.y == 0 ? 1 : k.y)});
}

KESTLE_COMPONENT(ScrollRect) {
    c.field("content", &ScrollRect::content);
    c.field("viewport", &ScrollRect::viewport);
    c.field("horizontal", &ScrollRect::horizontal);
    c.field("vertical", &ScrollRect::vertical);
    c.field("movementType", &ScrollRect::movementType);
    c.field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

} // namespace kestle::ui

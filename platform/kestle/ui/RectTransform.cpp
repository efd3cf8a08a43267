/*
 * Turns anchors, pivot, size delta and anchored position into rectangles and positions, and
 * carries points from an object up to its root canvas and on to the screen. No result is cached:
 * rect() and localPosition() work from the parent's rectangle on each call, so they follow a
 * change higher up at once. Changes made here end in sync(), which copies the resulting x and y to
 * the Transform. The walks up the parents stop at the root canvas, whose size comes from the
 * canvas and not from anchors.
 */
#include "platform/kestle/ui/RectTransform.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/ui/Canvas.h"

#include <algorithm>

namespace kestle::ui {

namespace {

bool isRootCanvasObject(const GameObject& o) {
    auto* c = o.getComponent<Canvas>();
    return c && c->isRootCanvas();
}

glm::vec2 localXY(const GameObject& o) {
    if (auto* rt = o.getComponent<RectTransform>()) return glm::vec2(rt->localPosition());
    return glm::vec2(o.transform().localPosition());
}

// A point in o's local space, in canvas space (see RectTransform.h).
glm::vec2 canvasPointOf(const GameObject* o, glm::vec2 p) {
    // Each turn applies the object's scale, then its position in the parent, which lifts the point
    // by one space. The root canvas returns before its own position and scale count; a null object
    // gives p back unchanged.
    for (; o; o = o->parent()) {
        if (isRootCanvasObject(*o)) return p;
        p = localXY(*o) + glm::vec2(o->transform().localScale()) * p;
    }
    return p;
}

// Scale of o's local space in canvas space (its own scale included).
glm::vec2 canvasScaleOf(const GameObject* o) {
    glm::vec2 s(1.0f);
    for (; o; o = o->parent()) {
        if (isRootCanvasObject(*o)) return s;
        s *= glm::vec2(o->transform().localScale());
    }
    return s;
}

} // namespace

void RectTransform::setOffsetMin(glm::vec2 v) {
    // The opposite corner stays put. With pivot 0.5, size delta 100 and position 0, moving the
    // minimum from -50 to -30 gives d = 20, size delta 80 and position 10, so offsetMax() is still
    // 50.
    glm::vec2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += d * (glm::vec2(1) - pivot_);
    sync();
}

void RectTransform::setOffsetMax(glm::vec2 v) {
    glm::vec2 d = v - offsetMax();
    sizeDelta_ += d;
    // The position takes the pivot's share of the growth, which leaves offsetMin() unchanged.
    anchoredPosition_ += d * pivot_;
    sync();
}

void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
    glm::vec2 parentSize = parentRect().size();
    // The anchors already supply part of the size, so only the rest is stored: in a parent 800
    // wide with anchors 0 and 1, a width of 600 needs a size delta of -200.
    sizeDelta_[axis] = size - parentSize[axis] * (anchorMax_[axis] - anchorMin_[axis]);
    sync();
}

Rect RectTransform::rect() const {
    glm::vec2 size;
    auto* go = gameObjectPtr();
    if (go && isRootCanvasObject(*go)) size = go->getComponent<Canvas>()->canvasSize();
    else size = parentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    // A centred pivot puts the root canvas's local origin at its middle, where canvas space has
    // its origin.
    glm::vec2 pv = go && isRootCanvasObject(*go) ? glm::vec2(0.5f) : pivot_;
    return {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
}

RectTransform* RectTransform::parentRectTransform() const {
    auto* go = gameObjectPtr();
    if (!go || !go->parent()) return nullptr;
    return go->parent()->getComponent<RectTransform>();
}

Rect RectTransform::parentRect() const {
    auto* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

glm::vec3 RectTransform::localPosition() const {
    auto* go = gameObjectPtr();
    float z = go ? go->transform().localPosition().z : 0.0f;
    if (go && isRootCanvasObject(*go)) return {0, 0, z};
    Rect pr = parentRect();
    // With a parent spanning -100 to 100 and both anchors at 0, the reference is -100, and an
    // anchored position of 30 gives a local x of -70.
    glm::vec2 ref = pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    glm::vec2 p = ref + anchoredPosition_;
    return {p.x, p.y, z};
}

void RectTransform::setLocalPosition(glm::vec3 p) {
    Rect pr = parentRect();
    glm::vec2 ref = pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    anchoredPosition_ = glm::vec2(p) - ref;
    // z has to reach the Transform before sync(), which reads it back from there through
    // localPosition().
    if (auto* go = gameObjectPtr()) {
        glm::vec3 t = go->transform().localPosition();
        go->transform().setLocalPosition({t.x, t.y, p.z});
    }
    sync();
}

void RectTransform::setParent(GameObject* parent, bool worldPositionStays) {
    auto* go = gameObjectPtr();
    if (!go) return;
    if (!worldPositionStays) {
        go->setParent(parent, false);
        sync();
        return;
    }
    // Canvas space is the world of canvas UI: a root canvas sits at its origin, and a
    // scene root's placement is its local one.
    glm::vec2 at = canvasPointOf(go, {0, 0});
    // Read before the re-parenting, as this walk goes through the current parents. Only the pivot
    // point and scale are kept: with anchors apart, the size follows the new parent.
    glm::vec2 scale = canvasScaleOf(go);
    float z = go->transform().localPosition().z;
    go->setParent(parent, false);
    glm::vec2 origin = canvasPointOf(parent, {0, 0});
    glm::vec2 ps = canvasScaleOf(parent);
    // A zero parent scale counts as 1 to avoid dividing by zero. Otherwise, a pivot at x = 100
    // under a parent at 40 with scale 2 gets local x 30.
    ps = glm::vec2(ps.x == 0 ? 1 : ps.x, ps.y == 0 ? 1 : ps.y);
    glm::vec3 ls = go->transform().localScale();
    go->transform().setLocalScale({scale.x / ps.x, scale.y / ps.y, ls.z});
    setLocalPosition({(at - origin) / ps, z});
}

glm::vec2 RectTransform::toCanvasSpace(glm::vec2 local) const { return canvasPointOf(gameObjectPtr(), local); }

glm::vec2 RectTransform::canvasScale() const { return canvasScaleOf(gameObjectPtr()); }

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // The walk runs on to the top, so a later match replaces an earlier one and the outermost
    // canvas wins.
    for (const GameObject* o = gameObjectPtr(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) found = c;
    return found;
}

glm::vec2 RectTransform::localToScreen(glm::vec2 local) const {
    glm::vec2 p = toCanvasSpace(local);
    Canvas* c = rootCanvas();
    if (!c || c->renderMode == RenderMode::WorldSpace) return p;
    // Moves the origin from the screen's centre to its bottom-left: on 1920x1080 with factor 2,
    // (100, 50) becomes (1160, 640).
    return glm::vec2(Screen::width(), Screen::height()) * 0.5f + p * c->scaleFactor();
}

std::array<glm::vec2, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    return {localToScreen(r.min()), localToScreen({r.x, r.y + r.height}), localToScreen(r.max()),
            localToScreen({r.x + r.width, r.y})};
}

Rect RectTransform::screenRect() const {
    auto c = worldCorners();
    // A negative scale can swap the corners, so the extremes are taken over all four.
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::sync() {
    auto* go = gameObjectPtr();
    if (!go) return;
    // Writes this object's Transform only; children are not visited here, though their
    // localPosition() already sees the new rectangle.
    glm::vec3 lp = localPosition();
    go->transform().setLocalPosition(lp);
}

RectTransform& rectOf(GameObject& o) {
    if (auto* rt = o.getComponent<RectTransform>()) return *rt;
    return *o.addComponent<RectTransform>();
}

KESTLE_COMPONENT(RectTransform) {
    c.property<glm::vec2>("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
    c.property<glm::vec2>("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
    c.property<glm::vec2>("pivot", &RectTransform::pivot, &RectTransform::setPivot);
    c.property<glm::vec2>("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
    c.property<glm::vec2>("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
}

} // namespace kestle::ui

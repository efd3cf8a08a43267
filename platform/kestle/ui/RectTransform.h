// The rectangle of a canvas-UI object: anchors in the parent's rectangle, a pivot, a
// size delta and an anchored position, from which its size and local position follow.
//
//   size          = parent size * (anchorMax - anchorMin) + sizeDelta
//   localPosition = the anchor reference point in the parent + anchoredPosition, where
//                   the reference point is where the pivot sits with a zero position
//   offsetMin/Max = the corners' distances from the anchor corners
//
// Every object keeps its kestle::Transform; a RectTransform is an extra component whose
// anchored position is the truth for x and y: it writes the Transform's local x and y
// whenever it or a layout pass changes them (z and the scale stay the Transform's).
// Rotation is not part of canvas geometry.
//
// Spaces: "canvas space" is the root canvas's own units, origin at its centre; the root
// canvas maps it to screen pixels (origin bottom-left) by its scale factor. worldCorners
// of an object under a screen-space canvas are therefore screen pixels, so tests can
// check geometry exactly after Canvas::forceUpdateCanvases().
#pragma once
#include "platform/kestle/Component.h"

#include <glm/glm.hpp>

#include <array>

namespace kestle::ui {

class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // x, y: the bottom-left corner
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool overlaps(const Rect& o) const { return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(glm::vec2 v) { anchorMin_ = v; sync(); }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(glm::vec2 v) { anchorMax_ = v; sync(); }
    void setAnchors(glm::vec2 min, glm::vec2 max) { anchorMin_ = min; anchorMax_ = max; sync(); }
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 v) { pivot_ = v; sync(); }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 v) { sizeDelta_ = v; sync(); }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; sync(); }

    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    void setOffsetMin(glm::vec2 v);
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1) - pivot_); }
    void setOffsetMax(glm::vec2 v);
    // Sets the size along one axis (0 x, 1 y) for the current anchors.
    void setSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // Local position in the parent's space (x, y from the anchored position, z from the
    // Transform); setting it moves the anchored position.
    glm::vec3 localPosition() const;
    void setLocalPosition(glm::vec3 p);

    // Re-parents, keeping the world placement (worldPositionStays) or the local one.
    // Null parent: a scene root.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    // The rectangle of the parent (a zero rectangle for a root or a parent without one).
    Rect parentRect() const;
    // The nearest RectTransform on the parent, or null.
    RectTransform* parentRectTransform() const;

    // Canvas space of this object's root canvas (see the top of the file).
    glm::vec2 toCanvasSpace(glm::vec2 local) const;
    glm::vec2 canvasScale() const;
    // Corners bottom-left, top-left, top-right, bottom-right: screen pixels under a
    // screen-space canvas, else canvas space.
    std::array<glm::vec2, 4> worldCorners() const;
    // The same as a rectangle.
    Rect screenRect() const;
    // Screen pixels of a point in local space.
    glm::vec2 localToScreen(glm::vec2 local) const;
    // The root canvas this object is under (itself included), or null.
    Canvas* rootCanvas() const;

    // Writes the Transform's local x and y from the anchored position.
    void sync();

private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 anchoredPosition_{0.0f};
};

// The RectTransform of an object, added when it has none.
RectTransform& rectOf(GameObject& o);

} // namespace kestle::ui

// Automatic layout: layout groups place and size their children, content-size fitters
// size their own object, layout elements tell both what size an object wants.
//
// Each object has a minimum, a preferred and a flexible size per axis: a LayoutElement
// states them (values < 0 are "not set"), a layout group sums its children, a Text
// gives its measured size (its height wrapped at its current width) and an Image its
// sprite's size. A pass lays out the x axis of the whole tree, then the y axis (so a
// text's wrapped height sees its final width); on each axis an object's fitter runs
// before its group, parents before children. Groups place children from the top-left:
// a child's anchors become (0, 1).
//
// Run a pass with LayoutRebuilder::forceRebuildLayoutImmediate(rect) or
// Canvas::forceUpdateCanvases().
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/FieldCodec.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/TextMesh.h"
#include "platform/kestle/ui/RectTransform.h"

#include <vector>

namespace kestle::ui {

class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

} // namespace kestle::ui

namespace kestle {
// Padding in templates: [left, right, top, bottom] or {"left", "right", "top", "bottom"}.
template <> struct FieldCodec<ui::RectOffset> {
    static void read(ui::RectOffset& v, const Json& j, FieldContext&) {
        auto num = [](const Json& x) {
            if (!x.is_number()) detail::fieldTypeError("a number", x);
            return x.get<int>();
        };
        if (j.is_array() && j.size() == 4) {
            v = {num(j[0]), num(j[1]), num(j[2]), num(j[3])};
        } else if (j.is_object()) {
            if (j.contains("left")) v.left = num(j["left"]);
            if (j.contains("right")) v.right = num(j["right"]);
            if (j.contains("top")) v.top = num(j["top"]);
            if (j.contains("bottom")) v.bottom = num(j["bottom"]);
        } else {
            detail::fieldTypeError("[left, right, top, bottom]", j);
        }
    }
    static Json write(const ui::RectOffset& v) { return Json::array({v.left, v.right, v.top, v.bottom}); }
    static void copy(const ui::RectOffset& s, ui::RectOffset& d, const CloneMap&) { d = s; }
};
} // namespace kestle

namespace kestle::ui {

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The group's own sizes along an axis, from its children.
    virtual void calcAlongAxis(int axis, float& min, float& preferred, float& flexible) const = 0;
    virtual void setChildrenAlongAxis(int axis) = 0;
    // Children that take part: active, with a RectTransform, not ignoring layout.
    std::vector<RectTransform*> layoutChildren() const;

protected:
    float alignmentOnAxis(int axis) const;
    float startOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void setChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale);
    static void setChildAlongAxis(RectTransform& child, int axis, float pos, float scale);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool childControlWidth = false, childControlHeight = false;
    bool childScaleWidth = false, childScaleHeight = false;
    bool reverseArrangement = false;

    void calcAlongAxis(int axis, float& min, float& preferred, float& flexible) const override;
    void setChildrenAlongAxis(int axis) override;

protected:
    virtual bool isVertical() const = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool isVertical() const override { return true; }
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

class LayoutUtility {
public:
    // The object's sizes along an axis (0 x, 1 y), as layout groups and fitters see them.
    static LayoutSizes sizes(const RectTransform& rt, int axis);
    static float minSize(const RectTransform& rt, int axis) { return sizes(rt, axis).min; }
    static float preferredSize(const RectTransform& rt, int axis) { return sizes(rt, axis).preferred; }
    static float flexibleSize(const RectTransform& rt, int axis) { return sizes(rt, axis).flexible; }
};

class LayoutRebuilder {
public:
    // Lays out the tree under `root` (root included) on both axes.
    static void forceRebuildLayoutImmediate(RectTransform& root);
};

} // namespace kestle::ui

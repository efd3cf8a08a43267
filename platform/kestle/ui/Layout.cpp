/*
 * Sizes and places rectangles for layout groups and content fitters. A rebuild walks the tree
 * parents first, once per axis; at each object a fitter sets that object's size, then its group
 * sizes and places the children. Both rely on LayoutUtility::sizes, which asks a nested group's
 * calcAlongAxis, which asks sizes again for its children, so needs are gathered from the leaves up
 * while rectangles are decided from the top down. Axis 0 is horizontal and axis 1 vertical, and
 * widths must be settled before heights.
 */
#include "platform/kestle/ui/Layout.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/ui/Graphic.h"

#include <algorithm>
#include <functional>

namespace kestle::ui {

namespace {

// A disabled element counts as absent, so its overrides and its ignoreLayout have no effect.
const LayoutElement* elementOf(const GameObject& o) {
    auto* e = o.getComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}

const LayoutGroup* groupOf(const GameObject& o) {
    auto* g = o.getComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}

} // namespace

LayoutSizes LayoutUtility::sizes(const RectTransform& rt, int axis) {
    const GameObject& o = rt.gameObject();
    LayoutSizes s;
    // Only one source supplies the base sizes: a group wins over a text, and a text over an image.
    if (auto* g = groupOf(o)) {
        g->calcAlongAxis(axis, s.min, s.preferred, s.flexible);
    } else if (auto* t = o.getComponent<Text>(); t && t->enabled()) {
        // Texts and images leave the minimum at 0, so a crowded group may shrink them to nothing
        // unless a LayoutElement sets one.
        s.preferred = axis == 0 ? t->preferredWidth() : t->preferredHeight();
    } else if (auto* im = o.getComponent<Image>(); im && im->enabled() && im->sprite) {
        s.preferred = axis == 0 ? im->sprite->width : im->sprite->height;
    }
    // Each value overrides on its own. A negative one means unset, while 0 is a real override.
    if (auto* e = elementOf(o)) {
        float mn = axis == 0 ? e->minWidth : e->minHeight;
        float pf = axis == 0 ? e->preferredWidth : e->preferredHeight;
        float fx = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (mn >= 0) s.min = mn;
        if (pf >= 0) s.preferred = pf;
        if (fx >= 0) s.flexible = fx;
    }
    // Raising the minimum raises the preferred size too: a 50 wide image with minWidth 80 reports
    // 80 for both.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& ch : gameObject().children()) {
        if (ch->isDestroyed() || !ch->activeSelf()) continue;
        auto* rt = ch->getComponent<RectTransform>();
        if (!rt) continue;
        if (auto* e = elementOf(*ch); e && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Gives 0, 0.5 or 1 for the share of free space put before the content. Value 4 is column 1, row
// 1, so 0.5 on both axes.
float LayoutGroup::alignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = rectOf(gameObject()).rect().size()[axis];
    // With 200 available, 100 of content and paddings 10 and 30, the surplus is 60; centred, the
    // start is 10 + 30 = 40. A negative surplus makes centred content stick out on both sides.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * alignmentOnAxis(axis);
}

// Children are placed from the parent's top-left corner: x grows right, y grows down.
void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale) {
    // The size has to be set before the position, because the overload called below reads it back
    // from sizeDelta.
    glm::vec2 sd = child.sizeDelta();
    sd[axis] = size;
    child.setSizeDelta(sd);
    setChildAlongAxis(child, axis, pos, scale);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float scale) {
    // With both anchors on one point the child no longer stretches with its parent, so sizeDelta
    // is its actual size.
    child.setAnchors({0, 1}, {0, 1});
    glm::vec2 ap = child.anchoredPosition();
    float size = child.sizeDelta()[axis];
    // The anchored position is that of the pivot, not the corner. At pos 10 with pivot 0.5 and
    // scale 1, width 100 gives x = 60 and height 40 gives y = -30. The pivot's y counts from the
    // bottom, hence 1 - pivot.
    ap[axis] = axis == 0 ? pos + size * child.pivot()[axis] * scale : -pos - size * (1 - child.pivot()[axis]) * scale;
    child.setAnchoredPosition(ap);
}

// Adds the children up along the group's own direction and takes the largest across it. A row with
// paddings 10 and 10, spacing 5 and children preferring 50 and 30 prefers 20 + 50 + 5 + 30 = 105.
void HorizontalOrVerticalLayoutGroup::calcAlongAxis(int axis, float& totalMin, float& totalPreferred,
                                                    float& totalFlexible) const {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    totalMin = combinedPadding;
    totalPreferred = combinedPadding;
    totalFlexible = 0;
    // True when `axis` runs across the group's direction: width for a vertical group, height for a
    // horizontal one.
    bool alongOtherAxis = isVertical() ^ (axis == 1);
    auto children = layoutChildren();
    for (auto* child : children) {
        LayoutSizes s;
        // A child whose size is not controlled counts with its current size as both minimum and
        // preferred.
        if (controlSize) s = LayoutUtility::sizes(*child, axis);
        else s.min = s.preferred = child->sizeDelta()[axis];
        // Forced expansion gives a weight of at least 1, and a larger weight set on the child is
        // kept.
        if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
        float scale = useScale ? child->transform().localScale()[axis] : 1.0f;
        if (alongOtherAxis) {
            totalMin = std::max(s.min * scale + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred * scale + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min * scale + spacing;
            totalPreferred += s.preferred * scale + spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop added spacing after the last child too, so one is taken back; an empty group keeps
    // just its padding.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
}

void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(int axis) {
    float size = rectOf(gameObject()).rect().size()[axis];
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float align = alignmentOnAxis(axis);
    bool alongOtherAxis = isVertical() ^ (axis == 1);
    auto children = layoutChildren();
    // Only the placing order is reversed; the totals do not depend on it.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    auto childSizes = [&](RectTransform& c) {
        LayoutSizes s;
        if (controlSize) s = LayoutUtility::sizes(c, axis);
        else s.min = s.preferred = c.sizeDelta()[axis];
        if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
        return s;
    };
    if (alongOtherAxis) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (auto* c : children) {
            LayoutSizes s = childSizes(*c);
            float scale = useScale ? c->transform().localScale()[axis] : 1.0f;
            // A flexible child may fill the space, others stop at their preferred size. With size
            // 200 and padding 20, a child preferring 50 gets 50, or 180 if flexible. The max with
            // s.min also keeps the bounds in the order std::clamp requires.
            float upper = std::max(s.min, s.flexible > 0 ? size : s.preferred);
            float required = std::clamp(inner, s.min, upper);
            float start = startOffset(axis, required * scale);
            if (controlSize) {
                setChildAlongAxis(*c, axis, start, required, scale);
            } else {
                // The child keeps its own size and is aligned inside its cell: a cell of 180 and a
                // child of 100, centred, give an offset of 40.
                float offsetInCell = (required - c->sizeDelta()[axis]) * align;
                setChildAlongAxis(*c, axis, start + offsetInCell, scale);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float totalMin, totalPreferred, totalFlexible;
    calcAlongAxis(axis, totalMin, totalPreferred, totalFlexible);
    float itemFlexibleMultiplier = 0;
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        // Spare room either shifts the whole run by the alignment or is shared by weight: 100
        // spare over weights 1 and 3 gives 25 and 75. The padding is subtracted here because
        // startOffset adds it again.
        if (totalFlexible == 0) pos = startOffset(axis, totalPreferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else itemFlexibleMultiplier = surplus / totalFlexible;
    }
    float minMaxLerp = 0;
    // When space is short, children shrink by the same fraction between preferred and minimum:
    // totals 100 and 200 in a size of 150 give 0.5, so a child with minimum 20 and preferred 60
    // gets 40. The test avoids dividing by zero.
    if (totalMin != totalPreferred) minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    for (auto* c : children) {
        LayoutSizes s = childSizes(*c);
        float scale = useScale ? c->transform().localScale()[axis] : 1.0f;
        float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * itemFlexibleMultiplier;
        if (controlSize) {
            setChildAlongAxis(*c, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - c->sizeDelta()[axis]) * align;
            setChildAlongAxis(*c, axis, pos + offsetInCell, scale);
        }
        // Children are given unscaled sizes, but the space they take up is scaled.
        pos += childSize * scale + spacing;
    }
}

void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform& root) {
    // Parents first on each axis: a parent's fitter and group decide its children's
    // rectangles before the children lay out theirs.
    std::function<void(GameObject&, int)> control = [&](GameObject& o, int axis) {
        if (o.isDestroyed() || !o.activeSelf()) return;
        if (auto* rt = o.getComponent<RectTransform>()) {
            // The fitter goes before the group on the same object, since the group divides up the
            // size the fitter has just set.
            if (auto* f = o.getComponent<ContentSizeFitter>(); f && f->enabled()) {
                FitMode m = axis == 0 ? f->horizontalFit : f->verticalFit;
                if (m != FitMode::Unconstrained) {
                    LayoutSizes s = LayoutUtility::sizes(*rt, axis);
                    rt->setSizeWithCurrentAnchors(axis, m == FitMode::MinSize ? s.min : s.preferred);
                }
            }
            if (auto* g = o.getComponent<LayoutGroup>(); g && g->enabled()) g->setChildrenAlongAxis(axis);
        }
        for (auto& ch : o.children()) control(*ch, axis);
    };
    std::function<void(GameObject&)> syncAll = [&](GameObject& o) {
        // Unlike the sizing walk, this one also enters inactive objects and skips only destroyed
        // ones.
        if (o.isDestroyed()) return;
        if (auto* rt = o.getComponent<RectTransform>()) rt->sync();
        for (auto& ch : o.children()) syncAll(*ch);
    };
    // The whole tree gets its widths before any heights, because Text::preferredHeight wraps at
    // the current width.
    control(root.gameObject(), 0);
    control(root.gameObject(), 1);
    // Syncing waits until both axes are done, so it works on final rectangles.
    syncAll(root.gameObject());
}

KESTLE_COMPONENT(LayoutElement) {
    c.field("ignoreLayout", &LayoutElement::ignoreLayout);
    c.field("minWidth", &LayoutElement::minWidth);
    c.field("minHeight", &LayoutElement::minHeight);
    c.field("preferredWidth", &LayoutElement::preferredWidth);
    c.field("preferredHeight", &LayoutElement::preferredHeight);
    c.field("flexibleWidth", &LayoutElement::flexibleWidth);
    c.field("flexibleHeight", &LayoutElement::flexibleHeight);
}
KESTLE_COMPONENT(HorizontalOrVerticalLayoutGroup) {
    c.field("padding", &HorizontalOrVerticalLayoutGroup::padding);
    c.field("childAlignment", &HorizontalOrVerticalLayoutGroup::childAlignment);
    c.field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    c.field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    c.field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    c.field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    c.field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    c.field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth);
    c.field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight);
}
// Both directions register the same fields through the shared base, so a field added there reaches
// both.
KESTLE_COMPONENT(HorizontalLayoutGroup) { c.base<HorizontalOrVerticalLayoutGroup>(); }
KESTLE_COMPONENT(VerticalLayoutGroup) { c.base<HorizontalOrVerticalLayoutGroup>(); }
KESTLE_COMPONENT(ContentSizeFitter) {
    c.field("horizontalFit", &ContentSizeFitter::horizontalFit);
    c.field("verticalFit", &ContentSizeFitter::verticalFit);
}

} // namespace kestle::ui

/*
 * Finds its members by scanning the parent's children for nodes that name this group, so a group
 * without a parent has none. Moving the group shifts them all, while a layout places the visible
 * ones along one axis.
 */
#include "platform/wexa/Group.h"

#include "platform/wexa/Component.h"

namespace wexa {

void Group::setXY(float x, float y) {
    // The step must be taken before Node::setXY() changes the position.
    float dx = x - this->x(), dy = y - this->y();
    Node::setXY(x, y);
    if (dx == 0 && dy == 0) return;
    for (Node* m : members()) m->setXY(m->x() + dx, m->y() + dy);
}

void Group::setLayout(GroupLayout layout) {
    layout_ = layout;
    layoutMembers();
}

void Group::setColumnGap(float gap) {
    columnGap_ = gap;
    layoutMembers();
}

void Group::setLineGap(float gap) {
    lineGap_ = gap;
    layoutMembers();
}

void Group::layoutMembers() {
    // The flag makes a nested call return at once while members are being placed.
    if (layout_ == GroupLayout::None || layingOut_) return;
    layingOut_ = true;
    float at = layout_ == GroupLayout::Horizontal ? x() : y();
    for (Node* m : members()) {
        if (!m->visible()) continue;
        if (layout_ == GroupLayout::Horizontal) {
            m->setX(at);
            // From x 10 with gap 5, unscaled widths 50 and 30 sit at 10 and 65.
            at += m->width() * m->scaleX() + columnGap_;
        } else {
            m->setY(at);
            at += m->height() * m->scaleY() + lineGap_;
        }
    }
    layingOut_ = false;
}

std::vector<Node*> Group::members() const {
    std::vector<Node*> out;
    if (auto* p = parent())
        for (auto& c : p->children())
            if (c->group() == this) out.push_back(c.get());
    return out;
}

} // namespace wexa

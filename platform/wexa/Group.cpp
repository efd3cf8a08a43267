#include "platform/wexa/Group.h"

#include "platform/wexa/Component.h"

namespace wexa {

void Group::setXY(float x, float y) {
    float dx = x - this->x(), dy = y - this->y();
    Node::setXY(x, y);
    if (dx == 0 && dy == 0) return;
    for (Node* m : members()) m->setXY(m->x() + dx, m->y() + dy);
}

std::vector<Node*> Group::members() const {
    std::vector<Node*> out;
    if (auto* p = parent())
        for (auto& c : p->children())
            if (c->group() == this) out.push_back(c.get());
    return out;
}

} // namespace wexa

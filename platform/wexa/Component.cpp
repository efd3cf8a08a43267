/*
 * Holds shared ownership of children, controllers and transitions, and keeps the child list and
 * each child's parent link in step. Additions go through addChildAt() and removals through
 * removeChildAt(), which update the link, the display and the subclass hooks in a fixed order. A
 * controller's page change comes back through applyController(), which passes it on to the
 * children's gears.
 */
#include "platform/wexa/Component.h"

#include "platform/wexa/Controller.h"
#include "platform/wexa/Gear.h"
#include "platform/wexa/Transition.h"

#include <algorithm>

namespace wexa {

Component::Component() = default;
Component::~Component() = default;

Node* Component::addChild(const NodePtr& child) { return addChildAt(child, numChildren()); }

Node* Component::addChildAt(const NodePtr& child, int index) {
    if (!child || child.get() == this || child->isDisposed()) return nullptr;
    // A component cannot become its own descendant.
    for (Node* p = this; p; p = p->parent())
        if (p == child.get()) return nullptr;
    // A child already here is only reordered: no hook runs and its parent link stays. addChild()
    // passes the child count as index, which setChildIndex() clamps to the last place, so adding
    // again moves the child to the top.
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child.get();
    }
    // The argument may refer to an element of the old parent's own list, which the removal erases.
    // This copy keeps the node alive and the pointer valid.
    NodePtr keep = child;
    child->removeFromParent();
    // Clamped after the removal and before the insert, where an index equal to the count appends:
    // 9 with three children becomes 3.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
    keep->parent_ = std::static_pointer_cast<Component>(self());
    if (keep->display_) keep->reparentDisplay();
    onChildAdded(*keep);
    return keep.get();
}

NodePtr Component::removeChild(Node* child, bool dispose) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i, dispose);
}

NodePtr Component::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // This reference keeps the child alive through the erase, the hook and the optional dispose,
    // and is what the caller gets back.
    NodePtr c = children_[index];
    children_.erase(children_.begin() + index);
    c->parent_.reset();
    if (c->display_ && !c->isDisposed()) c->reparentDisplay();
    onChildRemoved(*c);
    if (dispose) c->dispose();
    return c;
}

void Component::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end > numChildren()) end = numChildren();
    // Going from last to first keeps the lower indices valid: with five children, begin 1 and end
    // 3 remove index 2, then 1. The upper bound is tested on each pass because a hook or dispose
    // may shorten the list further.
    for (int i = end - 1; i >= begin && i < numChildren(); --i) removeChildAt(i, dispose);
}

Node* Component::getChildAt(int index) const {
    return index >= 0 && index < numChildren() ? children_[index].get() : nullptr;
}

NodePtr Component::childPtrAt(int index) const {
    return index >= 0 && index < numChildren() ? children_[index] : nullptr;
}

Node* Component::getChild(const std::string& name) const {
    for (auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

Node* Component::getChildByPath(const std::string& path) const {
    if (path.empty()) return nullptr;
    const Component* at = this;
    Node* found = nullptr;
    std::size_t start = 0;
    // For "content/ok" the first pass takes "content" and sets start to 8, and the second takes
    // "ok" and stops. A leading, trailing or doubled slash yields an empty part and so nullptr, as
    // does a step through a node that is not a component.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!at || part.empty()) return nullptr;
        found = at->getChild(part);
        if (!found) return nullptr;
        if (slash == std::string::npos) break;
        at = dynamic_cast<Component*>(found);
        start = slash + 1;
    }
    return found;
}

int Component::getChildIndex(const Node* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Component::setChildIndex(Node* child, int index) {
    int from = getChildIndex(child);
    if (from < 0) return;
    // The index counts places after the child has been taken out, hence the limit of count minus
    // one. Moving a to 1 in a, b, c gives b, a, c.
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index) return;
    NodePtr c = children_[from];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, c);
}

void Component::swapChildren(Node* a, Node* b) {
    int i = getChildIndex(a), j = getChildIndex(b);
    if (i >= 0 && j >= 0) std::swap(children_[i], children_[j]);
}

Node* Component::find(const std::string& name) const {
    for (auto& c : children_) {
        if (c->name() == name) return c.get();
        if (auto* com = dynamic_cast<Component*>(c.get()))
            if (Node* n = com->find(name)) return n;
    }
    return nullptr;
}

Controller* Component::addController(std::shared_ptr<Controller> c) {
    if (!c) return nullptr;
    // The owner link is what lets a page change reach applyController().
    c->setOwner(this);
    controllers_.push_back(std::move(c));
    return controllers_.back().get();
}

Controller* Component::getController(const std::string& name) const {
    for (auto& c : controllers_)
        if (c->name() == name) return c.get();
    return nullptr;
}

Controller* Component::getControllerAt(int index) const {
    return index >= 0 && index < numControllers() ? controllers_[index].get() : nullptr;
}

void Component::applyController(const Controller& c) {
    // Each child gets the call whichever controller changed; the gear itself compares the
    // controller name.
    for (auto& child : children_)
        if (child->hasGears()) child->gears().apply(*child, c);
}

Transition* Component::addTransition(std::shared_ptr<Transition> t) {
    if (!t) return nullptr;
    t->setOwner(this);
    transitions_.push_back(std::move(t));
    return transitions_.back().get();
}

Transition* Component::getTransition(const std::string& name) const {
    for (auto& t : transitions_)
        if (t->name() == name) return t.get();
    return nullptr;
}

void Component::dispose() {
    if (isDisposed()) return;
    for (auto& t : transitions_) t->stop(false, false);
    // Children first, last to first; each unlinks itself.
    while (!children_.empty()) {
        NodePtr c = children_.back();
        c->dispose();
        // Pops a child that its dispose() left in the list, for instance one disposed earlier
        // whose dispose() returns at once. Without this the loop would not end.
        if (!children_.empty() && children_.back() == c) children_.pop_back();
    }
    Node::dispose();
}

} // namespace wexa

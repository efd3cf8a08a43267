// A node with children, controllers and transitions: views, panels, layers and the
// inner parts of buttons, lists and bars are components.
//
// Children are drawn in child order (the last on top) and hit-tested top first. A
// component is hit only through its children unless it is opaque.
#pragma once
#include "platform/wexa/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace wexa {

class Controller;
class Transition;

class Component : public Node {
public:
    Component();
    ~Component() override;

    // Children.
    int numChildren() const { return static_cast<int>(children_.size()); }
    Node* addChild(const NodePtr& child);
    Node* addChild(Node& child) { return addChild(child.self()); }
    // Inserting a child that is already here moves it.
    Node* addChildAt(const NodePtr& child, int index);
    // Unlinks the child (disposing it when asked); returns it.
    NodePtr removeChild(Node* child, bool dispose = false);
    NodePtr removeChildAt(int index, bool dispose = false);
    // [begin, end), end -1 = to the last child.
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);
    Node* getChildAt(int index) const;
    NodePtr childPtrAt(int index) const;
    // The first direct child of that name.
    Node* getChild(const std::string& name) const;
    // Children named by a "/"-separated path ("content/cc_buttonOk").
    Node* getChildByPath(const std::string& path) const;
    int getChildIndex(const Node* child) const;
    void setChildIndex(Node* child, int index);
    void swapChildren(Node* a, Node* b);
    const std::vector<NodePtr>& children() const { return children_; }

    // Depth-first search of the descendants: children in order, each compared by name
    // before its own children are searched; only components are searched further.
    Node* find(const std::string& name) const;
    template <class T>
    T* find(const std::string& name) const { return dynamic_cast<T*>(find(name)); }

    // Controllers.
    Controller* addController(std::shared_ptr<Controller> c);
    Controller* getController(const std::string& name) const;
    Controller* getControllerAt(int index) const;
    int numControllers() const { return static_cast<int>(controllers_.size()); }
    // Applies the gears of the children that follow `c` (called when it changes page).
    void applyController(const Controller& c);

    // Transitions.
    Transition* addTransition(std::shared_ptr<Transition> t);
    Transition* getTransition(const std::string& name) const;
    int numTransitions() const { return static_cast<int>(transitions_.size()); }

    // Draw the children in one batch (a drawing hint; nothing changes headless).
    bool batchChildren() const { return batch_; }
    void setBatchChildren(bool b) { batch_ = b; }

    // Hit by its own rectangle even where no child is.
    bool opaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; }

    void dispose() override;

protected:
    virtual void onChildAdded(Node&) {}
    virtual void onChildRemoved(Node&) {}

private:
    std::vector<NodePtr> children_;
    std::vector<std::shared_ptr<Controller>> controllers_;
    std::vector<std::shared_ptr<Transition>> transitions_;
    bool opaque_ = false;
    bool batch_ = false;
};

using ComponentPtr = std::shared_ptr<Component>;

} // namespace wexa

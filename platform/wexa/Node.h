// The base of every UI element: geometry, visibility, input flags, the parent link,
// listeners, coordinate conversion and disposal.
//
// Geometry is in the parent's units, y downwards. The pivot is a fraction of the size
// (0..1); scale and rotation (degrees, clockwise) turn about it. With pivot-as-anchor
// the position names where the pivot sits; otherwise it names the top-left corner.
//
// Nodes are made with std::make_shared (the library's builders do that) and owned by
// their parent component; everyone else keeps kestle::Handle<Node>. dispose() marks
// the node and its subtree destroyed, so handles read false, and unlinks it.
#pragma once
#include "platform/kestle/Object.h"
#include "platform/wexa/Event.h"
#include "platform/wexa/Texture.h"

#include <any>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace kestle {
class GameObject;
}

namespace wexa {

class Component;
class Group;
class Gear;
struct PackageItem;

class Node : public kestle::Object {
public:
    Node();
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The program's per-node attributes (origin for screen-edge anchoring, click
    // interval and click sound, a free data slot).
    bool hasOriginPos = false;
    float originX = 0, originY = 0;
    float clickDeltaTime = 0;
    std::string clickSound;
    std::any qkData;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    float x() const { return x_; }
    float y() const { return y_; }
    glm::vec2 xy() const { return {x_, y_}; }
    void setX(float v) { setXY(v, y_); }
    void setY(float v) { setXY(x_, v); }
    virtual void setXY(float x, float y);

    // Depth of the node's display (layers are stacked by it); no effect on hit tests.
    float z() const { return z_; }
    void setZ(float z) { z_ = z; }

    float width() const { return width_; }
    float height() const { return height_; }
    void setWidth(float w) { setSize(w, height_); }
    void setHeight(float h) { setSize(width_, h); }
    void setSize(float w, float h);
    // Fills the stage root.
    void makeFullScreen();

    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    bool pivotAsAnchor() const { return pivotAsAnchor_; }
    // Only the pivot changes; x and y keep their values (with asAnchor they now name
    // the pivot's place, so the node may move on screen).
    void setPivot(float px, float py, bool asAnchor = false);

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float sx, float sy);
    float rotation() const { return rotation_; }
    void setRotation(float degrees);
    float alpha() const { return alpha_; }
    void setAlpha(float a);

    bool visible() const { return visible_; }
    void setVisible(bool v);
    // Visible itself and on the current page of its display gear.
    bool shown() const { return visible_ && gearVisible_; }
    // Shown itself, its group and every ancestor.
    bool visibleOnStage() const;
    bool touchable() const { return touchable_; }
    void setTouchable(bool t) { touchable_ = t; }
    bool grayed() const { return grayed_; }
    virtual void setGrayed(bool g) { grayed_ = g; }
    // Enabled = not grayed and touchable.
    bool enabled() const { return !grayed_ && touchable_; }
    void setEnabled(bool e) { setGrayed(!e); setTouchable(e); }

    Component* parent() const;
    std::shared_ptr<Component> parentPtr() const { return parent_.lock(); }
    int childIndex() const;
    void removeFromParent();
    // The group this node belongs to (a sibling), if any.
    Group* group() const;
    void setGroup(Group* g);

    // Node coordinates (0,0 = top-left of this node) to stage coordinates and back.
    glm::vec2 localToGlobal(glm::vec2 p) const;
    glm::vec2 globalToLocal(glm::vec2 p) const;
    // Node coordinates to the parent's and back.
    glm::vec2 localToParent(glm::vec2 p) const;
    glm::vec2 parentToLocal(glm::vec2 p) const;
    bool containsLocal(glm::vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x <= width_ && p.y <= height_; }

    // Listeners.
    ListenerId on(EventType type, Listener fn) { return events_.add(type, std::move(fn)); }
    ListenerId onClick(std::function<void()> fn);
    void off(EventType type, ListenerId id) { events_.remove(type, id); }
    void off(ListenerId id) { events_.remove(id); }
    void clearListeners(EventType type) { events_.clear(type); }
    void clearAllListeners() { events_.clearAll(); }
    bool hasListener(EventType type) const { return events_.has(type); }
    // Runs this node's listeners of ctx.type (no bubbling).
    void dispatch(EventContext& ctx);
    // Runs ctx.type from this node up the parent chain until stopped.
    void bubble(EventContext& ctx);
    // A fresh event of `type` for this node's own listeners only (Changed, Submit...).
    void emit(EventType type, std::any data = {});
    // Convenience: a fresh event of `type` bubbled from this node; returns true when a
    // listener stopped it.
    bool bubbleEvent(EventType type, std::any data = {});

    virtual void dispose();
    bool isDisposed() const { return isDestroyed(); }

    // The package item this node was built from, if any, and its "ui://" address.
    const PackageItem* packageItem() const { return item_.get(); }
    std::string resourceURL() const;

    // Per-controller page properties from the package (see Gear.h).
    Gear& gears();
    bool hasGears() const { return gears_ != nullptr; }

    // Called by the library right after it has built this object from its package item
    // (children, controllers and transitions in place). Program classes bound through
    // the Factory override it to bind their nodes.
    virtual void onConstruct() {}

    // Kind tests.
    template <class T>
    T* as() { return dynamic_cast<T*>(this); }
    template <class T>
    std::shared_ptr<T> asPtr() { return std::dynamic_pointer_cast<T>(shared_from_this()); }
    std::shared_ptr<Node> self() { return std::static_pointer_cast<Node>(shared_from_this()); }

    // The engine object behind this node, for what attaches to a node's display
    // (behaviours, effects shown in a holder, timers owned by the display). Made on first
    // use under its parent's engine object (the root's is a persistent "WexaStage"
    // object; null without an engine), kept at the node's place (y flipped) and
    // destroyed when the node is disposed.
    kestle::GameObject* displayObject();
    bool hasDisplayObject() const { return static_cast<bool>(display_); }

    // Off-screen painting: headless there is nothing to paint, so the texture is a
    // blank of the node's size times the scale.
    void enterPaintingMode(float scale = 1);
    void leavePaintingMode();
    bool paintingMode() const { return painting_ > 0; }
    TexturePtr paintingTexture() const;

protected:
    // The node's own reaction to an event, before its listeners (buttons change state
    // on touches, lists select clicked items).
    virtual void handleEvent(EventContext&) {}
    virtual void onSizeChanged() {}
    // Visibility of this node or its group changed.
    virtual void onVisibilityChanged() {}

private:
    void syncDisplay();
    void reparentDisplay();
    friend class Component;
    friend class Package;
    friend class Group;
    friend class Gear;

    std::string name_;
    float x_ = 0, y_ = 0, z_ = 0, width_ = 0, height_ = 0;
    float pivotX_ = 0, pivotY_ = 0;
    bool pivotAsAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, touchable_ = true, grayed_ = false;
    std::weak_ptr<Component> parent_;
    std::weak_ptr<Node> group_;
    EventDispatcher events_;
    std::shared_ptr<const PackageItem> item_;
    std::unique_ptr<Gear> gears_;
    bool gearVisible_ = true; // the display gear's verdict for the current page
    kestle::Handle<kestle::Object> display_; // a kestle::GameObject
    bool ownsDisplay_ = true;                // false for the root: the stage object is shared
    int painting_ = 0;
    float paintScale_ = 1;
};

using NodePtr = std::shared_ptr<Node>;

} // namespace wexa

/*
 * Holds a UI node's place in the tree, its transform, its event dispatch and its optional engine
 * object. The transform fields are the source; the engine object is created on the first
 * displayObject call, ancestors first, and after that the setters copy changes to it through
 * syncDisplay. Points are mapped one level at a time by localToParent and parentToLocal, which
 * must stay inverses of each other. Events either stay on one node through emit or climb towards
 * the top through bubble, both ending in dispatch.
 */
#include "platform/wexa/Node.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Gear.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"

#include <cmath>
#include <limits>

namespace wexa {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

Node::Node() = default;

Node::~Node() {
    // (A root's engine object is the stage object, which outlives it.)
    if (auto* go = static_cast<kestle::GameObject*>(display_.get()); go && ownsDisplay_) kestle::destroy(go);
}

namespace {
// One persistent parent for every node's engine object, per engine run.
kestle::GameObject* stageObject() {
    static kestle::Handle<kestle::GameObject> stage;
    // The handle is tested on each call, so a new object is made once the old one is gone.
    if (auto* s = stage.get()) return s;
    if (!kestle::Engine::current()) return nullptr;
    auto* s = kestle::GameObject::create("WexaStage");
    if (!s) return nullptr;
    kestle::dontDestroyOnLoad(s);
    stage = kestle::Handle<kestle::GameObject>(s);
    return s;
}
} // namespace

kestle::GameObject* Node::displayObject() {
    if (auto* go = static_cast<kestle::GameObject*>(display_.get())) return go;
    if (isDisposed()) return nullptr;
    // Under the parent's engine object (the root's is the stage object), so engine
    // objects follow the node tree.
    kestle::GameObject* under = nullptr;
    // Asking the parent first creates missing ancestors on the way, so the engine tree is built
    // from the top down. A null here is passed on and nothing is cached, so a later call tries
    // again.
    if (auto* p = parent()) under = p->displayObject();
    else under = stageObject();
    if (!under) return nullptr;
    if (dynamic_cast<Root*>(this)) {
        display_ = kestle::Handle<kestle::Object>(under);
        ownsDisplay_ = false;
        syncDisplay();
        return under;
    }
    auto* go = kestle::GameObject::create(name_.empty() ? std::string("wexa") : name_, under);
    if (go) display_ = kestle::Handle<kestle::Object>(go);
    syncDisplay();
    return go;
}

// The engine object sits where the node's top-left corner is in its parent, one unit
// per UI unit with y flipped (UI y grows downwards, engine y upwards), turned and
// scaled as the node. The root's scale turns design units into screen pixels.
void Node::syncDisplay() {
    auto* go = static_cast<kestle::GameObject*>(display_.get());
    if (!go) return;
    auto& t = go->transform();
    if (dynamic_cast<Root*>(this)) {
        t.setLocalPosition(glm::vec3(0));
        t.setLocalScale(glm::vec3(scaleX_, scaleY_, 1));
        return;
    }
    // For a 100 by 50 node at (0, 0) with a centred pivot that is not the anchor, scale 2 puts the
    // corner at (-50, -25) in the parent, so the engine position is (-50, 25).
    glm::vec2 o = localToParent({0, 0});
    t.setLocalPosition(glm::vec3(o.x, -o.y, z_));
    t.setLocalScale(glm::vec3(scaleX_, scaleY_, 1));
    t.setLocalEulerAngles(glm::vec3(0, 0, -rotation_));
}

void Node::reparentDisplay() {
    auto* go = static_cast<kestle::GameObject*>(display_.get());
    if (!go || dynamic_cast<Root*>(this)) return;
    kestle::GameObject* under = nullptr;
    if (auto* p = parent()) under = p->displayObject();
    if (!under) under = stageObject();
    if (under && go->parent() != under) go->setParent(under, false);
    syncDisplay();
}

void Node::setXY(float x, float y) {
    x_ = x;
    y_ = y;
    if (display_) syncDisplay();
}

void Node::setSize(float w, float h) {
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    if (display_) syncDisplay();
    // Last, so an override reads the new size; a list lays its items out from here.
    onSizeChanged();
}

void Node::makeFullScreen() {
    auto& root = Root::inst();
    setSize(root.width(), root.height());
}

void Node::setPivot(float px, float py, bool asAnchor) {
    pivotX_ = px;
    pivotY_ = py;
    pivotAsAnchor_ = asAnchor;
    if (display_) syncDisplay();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    if (display_) syncDisplay();
}

void Node::setRotation(float d) {
    rotation_ = d;
    if (display_) syncDisplay();
}

void Node::setAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }

void Node::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    onVisibilityChanged();
    if (auto* g = group()) g->layoutMembers();
}

// Each ancestor and each group met on the way must be visible too; a group is asked in turn about
// its own ancestors.
bool Node::visibleOnStage() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->visible_ || !n->gearVisible_) return false;
        if (auto* g = n->group(); g && !g->visibleOnStage()) return false;
    }
    return true;
}

Component* Node::parent() const { return parent_.lock().get(); }

int Node::childIndex() const {
    auto* p = parent();
    return p ? p->getChildIndex(this) : -1;
}

void Node::removeFromParent() {
    if (auto p = parent_.lock()) p->removeChild(this);
}

Group* Node::group() const {
    auto g = group_.lock();
    // A destroyed group may still be held by others, so a live pointer alone is not enough.
    if (!g || g->isDestroyed()) return nullptr;
    return static_cast<Group*>(g.get());
}

void Node::setGroup(Group* g) {
    if (g) group_ = g->self();
    else group_.reset();
    if (g) g->layoutMembers();
}

glm::vec2 Node::localToParent(glm::vec2 p) const {
    glm::vec2 pivot(pivotX_ * width_, pivotY_ * height_);
    // Without pivotAsAnchor_, x and y give the unscaled top-left corner, so the pivot is added. A
    // 100 by 50 node at (10, 20) with a centred pivot turns and scales about (60, 45).
    glm::vec2 anchor = pivotAsAnchor_ ? glm::vec2(x_, y_) : glm::vec2(x_, y_) + pivot;
    glm::vec2 d = (p - pivot) * glm::vec2(scaleX_, scaleY_);
    if (rotation_ != 0) {
        // Clockwise on screen, since y grows downwards.
        float r = rotation_ * kDegToRad, c = std::cos(r), s = std::sin(r);
        d = glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    return anchor + d;
}

glm::vec2 Node::parentToLocal(glm::vec2 q) const {
    glm::vec2 pivot(pivotX_ * width_, pivotY_ * height_);
    glm::vec2 anchor = pivotAsAnchor_ ? glm::vec2(x_, y_) : glm::vec2(x_, y_) + pivot;
    // Undoes localToParent in reverse order: anchor, rotation, scale, pivot. At 90 degrees the
    // forward turn takes (1, 0) to (0, 1), and this one takes it back.
    glm::vec2 d = q - anchor;
    if (rotation_ != 0) {
        float r = rotation_ * kDegToRad, c = std::cos(r), s = std::sin(r);
        d = glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
    }
    // A node scaled to nothing covers no point.
    constexpr float inf = std::numeric_limits<float>::infinity();
    d.x = scaleX_ != 0 ? d.x / scaleX_ : -inf;
    d.y = scaleY_ != 0 ? d.y / scaleY_ : -inf;
    return d + pivot;
}

glm::vec2 Node::localToGlobal(glm::vec2 p) const {
    // The top ancestor's own transform is included, so the root's scale is part of the result.
    for (const Node* n = this; n; n = n->parent()) p = n->localToParent(p);
    return p;
}

glm::vec2 Node::globalToLocal(glm::vec2 p) const {
    // Down from the top ancestor.
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent()) chain.push_back(n);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->parentToLocal(p);
    return p;
}

ListenerId Node::onClick(std::function<void()> fn) {
    return on(EventType::Click, [fn = std::move(fn)](EventContext&) { if (fn) fn(); });
}

void Node::dispatch(EventContext& ctx) {
    ctx.sender = this;
    // The node's own handling runs before the listeners and may dispose it, in which case they are
    // not called.
    handleEvent(ctx);
    if (isDisposed()) return;
    events_.call(ctx);
}

void Node::enterPaintingMode(float scale) {
    ++painting_;
    paintScale_ = scale;
}

void Node::leavePaintingMode() {
    if (painting_ > 0) --painting_;
}

TexturePtr Node::paintingTexture() const {
    if (painting_ <= 0) return nullptr;
    auto t = std::make_shared<Texture>();
    t->name = "paint:" + name_;
    // Fractions are cut off: a width of 33 at scale 1.5 gives 49.
    t->width = static_cast<int>(width_ * paintScale_);
    t->height = static_cast<int>(height_ * paintScale_);
    return t;
}

void Node::bubble(EventContext& ctx) {
    // Hold the chain alive: a listener may dispose nodes on it.
    std::vector<NodePtr> chain;
    // The path is fixed here, so moving a node during the event does not change who is called.
    for (Node* n = this; n; n = n->parent()) chain.push_back(n->self());
    for (auto& n : chain) {
        if (n->isDisposed()) continue;
        // A list sees the clicks that reach its items (selection, ClickItem).
        if (ctx.type == EventType::Click)
            if (auto* list = dynamic_cast<List*>(n->parent())) list->itemClicked(*n, ctx);
        // Runs after itemClicked, so an item's click listeners find the list's selection already
        // changed.
        n->dispatch(ctx);
        if (ctx.stopped_) break;
    }
}

void Node::emit(EventType type, std::any data) {
    // A listener may drop the last owner of this node while dispatch is still using it.
    auto keep = self();
    EventContext ctx;
    ctx.type = type;
    ctx.initiator = this;
    ctx.data = std::move(data);
    dispatch(ctx);
}

bool Node::bubbleEvent(EventType type, std::any data) {
    EventContext ctx;
    ctx.type = type;
    ctx.initiator = this;
    ctx.data = std::move(data);
    bubble(ctx);
    return ctx.stopped_;
}

void Node::dispose() {
    if (isDestroyed()) return;
    // Marked before the cleanup, so a dispose call made from within it returns at once.
    markDestroyed();
    // The root's engine object is the shared stage object: never destroyed with it.
    if (auto* go = static_cast<kestle::GameObject*>(display_.get()); go && ownsDisplay_) kestle::destroy(go);
    display_.reset();
    events_.clearAll();
    auto keep = self(); // unlinking may drop the last owner
    removeFromParent();
}

std::string Node::resourceURL() const {
    // A node not built from a package item has no address; a list then pools it under its default
    // template.
    if (!item_) return "";
    return "ui://" + item_->packageName + "/" + item_->name;
}

Gear& Node::gears() {
    if (!gears_) gears_ = std::make_unique<Gear>();
    return *gears_;
}

} // namespace wexa

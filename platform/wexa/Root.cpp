/*
 * Keeps the stage root of the running engine, scales it to the screen and turns pointer input into
 * node events. Once a frame the engine's touches or mouse become pointerDown(), pointerMove() and
 * pointerUp() calls; these hit-test the tree, update the hovered chain, then send events up the
 * parents or straight to the nodes that captured the touch. The entries in touches_ link a press
 * to its moves, its end and its click. Listeners run in the middle of this and may change the
 * tree, so nodes are kept by weak pointers between calls.
 */
#include "platform/wexa/Root.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Log.h"
#include "platform/tween/EngineLink.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Package.h"

#include <algorithm>
#include <exception>

namespace wexa {

namespace {
std::shared_ptr<Root>& rootSlot() {
    static std::shared_ptr<Root> r;
    return r;
}
tween::EngineLink& link() {
    static tween::EngineLink l;
    return l;
}
std::shared_ptr<Root> makeRoot() {
    auto r = std::make_shared<Root>();
    r->setName("Root");
    r->onScreenSizeChanged();
    return r;
}
} // namespace

std::shared_ptr<Root> Root::instPtr() {
    auto& r = rootSlot();
    // The stage of a finished engine run is dropped with its packages. Touches reach the
    // nodes in the frame they are latched in, as game code sees them.
    if (link().ensure(kestle::FrameSlot::Input, [](float) {
            // Looks the root up at call time, so the hook also serves a root made later by
            // reset().
            if (auto& root = rootSlot()) root->pollEngineInput();
        })) {
        if (r) r->dispose();
        r.reset();
        Package::removeAllPackages();
    }
    if (!r) r = makeRoot();
    return r;
}

Root& Root::inst() { return *instPtr(); }

void Root::reset() {
    auto& r = rootSlot();
    if (r) r->dispose();
    r = makeRoot();
}

void Root::setContentScaleFactor(int w, int h, ScreenMatchMode mode) {
    designW_ = w;
    designH_ = h;
    mode_ = mode;
    onScreenSizeChanged();
}

void Root::onScreenSizeChanged() {
    float sw = static_cast<float>(kestle::Screen::width()), sh = static_cast<float>(kestle::Screen::height());
    float s = 1;
    if (designW_ > 0 && designH_ > 0) {
        float sx = sw / designW_, sy = sh / designH_;
        switch (mode_) {
        // The smaller ratio keeps the whole design visible: 500 x 500 on a 1000 x 2000 screen
        // gives min(2, 4) = 2 and a root of 500 x 1000.
        case ScreenMatchMode::MatchWidthOrHeight: s = std::min(sx, sy); break;
        case ScreenMatchMode::MatchWidth: s = sx; break;
        case ScreenMatchMode::MatchHeight: s = sy; break;
        }
        // A screen without size would give a scale of 0, and the division below needs a positive
        // one.
        if (s <= 0) s = 1;
    }
    setScale(s, s);
    setSize(sw / s, sh / s);
}

void Root::setInputBlocked(bool b) {
    blocked_ = b;
    if (b) {
        // A touch in progress ends here without further events.
        touches_.clear();
    }
}

namespace {
// Searches depth first with the last child first, since later children lie on top. A hidden or
// untouchable node takes its whole subtree out of the search, a child is tested even outside its
// parent's bounds, and a component itself counts only when it is opaque and no child was hit.
Node* hitNode(Node& n, glm::vec2 parentPt) {
    if (!n.shown() || !n.touchable() || n.isDisposed()) return nullptr;
    if (auto* g = n.group(); g && !g->visibleOnStage()) return nullptr;
    glm::vec2 local = n.parentToLocal(parentPt);
    if (auto* c = dynamic_cast<Component*>(&n)) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (Node* h = hitNode(**it, local)) return h;
        return c->opaque() && n.containsLocal(local) ? &n : nullptr;
    }
    return n.containsLocal(local) ? &n : nullptr;
}
} // namespace

Node* Root::hitTest(glm::vec2 stagePos) {
    if (blocked_) return nullptr;
    Node* h = hitNode(*this, stagePos);
    return h == this ? nullptr : h;
}

// Finds the entry by id or adds one. Entries stay after the release, which lets touchTarget()
// answer for the last touch. The reference holds only until touches_ grows or is cleared.
Root::Touch& Root::touch(int id) {
    for (auto& t : touches_)
        if (t.id == id) return t;
    touches_.push_back(Touch{});
    touches_.back().id = id;
    return touches_.back();
}

bool Root::isTouching(int id) const {
    for (auto& t : touches_)
        if (t.id == id) return t.down;
    return false;
}

Node* Root::touchTarget(int id) const {
    for (auto& t : touches_)
        if (t.id == id) {
            auto p = t.begin.lock();
            return p && !p->isDestroyed() ? static_cast<Node*>(p.get()) : nullptr;
        }
    return nullptr;
}

void Root::deliver(Node& n, EventContext& ctx) {
    // Input is where the UI hands work to the program: a throwing listener is logged
    // here instead of unwinding through the frame.
    try {
        n.dispatch(ctx);
    } catch (const std::exception& e) {
        kestle::Log::error(std::string("wexa: event listener failed on ") + n.name() + ": " + e.what());
    } catch (...) {
        kestle::Log::error("wexa: event listener failed on " + n.name());
    }
}

// The whole chain is held by owning pointers before the first listener runs, so a listener that
// removes or moves nodes changes neither the path nor their lifetime; nodes disposed on the way
// are skipped.
void Root::bubbleFrom(Node* from, EventContext& ctx, Touch* t, std::vector<Node*>* reached) {
    std::vector<NodePtr> chain;
    for (Node* n = from; n; n = n->parent()) chain.push_back(n->self());
    for (auto& n : chain) {
        if (n->isDisposed()) continue;
        if (ctx.type == EventType::Click)
            if (auto* list = dynamic_cast<List*>(n->parent())) list->itemClicked(*n, ctx);
        deliver(*n, ctx);
        if (reached) reached->push_back(n.get());
        if (t && ctx.captureRequested_) {
            t->captured.push_back(n->weak_from_this());
            // The context is shared by the whole chain, so without clearing the request the
            // parents would be recorded as capturing too.
            ctx.captureRequested_ = false;
        }
        if (ctx.stopped_) break;
    }
}

// Compares the chain under the pointer with the last one. Moving from one button to another in the
// same panel rolls out the first, rolls over the second and leaves the panel alone. Outs run from
// the inner node outwards, overs from the outer inwards; a null target rolls out the whole old
// chain.
void Root::updateHover(Node* target, glm::vec2 pos) {
    std::vector<std::shared_ptr<kestle::Object>> now;
    for (Node* n = target; n; n = n->parent()) now.push_back(n->shared_from_this());
    auto contains = [](auto& list, const kestle::Object* o) {
        return std::any_of(list.begin(), list.end(), [o](auto& x) { return x.get() == o; });
    };
    std::vector<std::shared_ptr<kestle::Object>> before;
    for (auto& w : hover_)
        if (auto p = w.lock()) before.push_back(p);
    for (auto& p : before) {
        if (contains(now, p.get()) || p->isDestroyed()) continue;
        EventContext ctx;
        ctx.type = EventType::RollOut;
        ctx.initiator = static_cast<Node*>(p.get());
        ctx.position = pos;
        deliver(*static_cast<Node*>(p.get()), ctx);
    }
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (contains(before, it->get())) continue;
        EventContext ctx;
        ctx.type = EventType::RollOver;
        ctx.initiator = static_cast<Node*>(it->get());
        ctx.position = pos;
        deliver(*static_cast<Node*>(it->get()), ctx);
    }
    hover_.clear();
    for (auto& p : now) hover_.push_back(p);
}

void Root::pointerDown(glm::vec2 pos, int id) {
    lastPos_ = pos;
    if (blocked_) return;
    Node* target = hitTest(pos);
    updateHover(target, pos);
    Touch& t = touch(id);
    t.down = true;
    t.pos = pos;
    t.captured.clear();
    t.begin.reset();
    // A press on the empty stage still counts as touching, but it has no begin node and so cannot
    // lead to a click.
    if (!target) return;
    t.begin = target->weak_from_this();
    EventContext ctx;
    ctx.type = EventType::TouchBegin;
    ctx.initiator = target;
    ctx.position = pos;
    ctx.touchId = id;
    bubbleFrom(target, ctx, &touch(id));
}

void Root::pointerMove(glm::vec2 pos, int id) {
    lastPos_ = pos;
    if (blocked_) return;
    updateHover(hitTest(pos), pos);
    Touch& t = touch(id);
    t.pos = pos;
    if (!t.down) return;
    // Moves go to the nodes that captured this touch.
    auto captured = t.captured;
    // Runs over the copy, because a listener may press again or block input and so change
    // touches_.
    for (auto& w : captured) {
        auto p = w.lock();
        if (!p || p->isDestroyed()) continue;
        EventContext ctx;
        ctx.type = EventType::TouchMove;
        ctx.initiator = static_cast<Node*>(p.get());
        ctx.position = pos;
        ctx.touchId = id;
        deliver(*static_cast<Node*>(p.get()), ctx);
    }
}

void Root::pointerUp(glm::vec2 pos, int id) {
    lastPos_ = pos;
    if (blocked_) return;
    Node* target = hitTest(pos);
    Touch t = touch(id); // a copy: listeners may start new touches
    // Cleared before any event, so listeners of the release already see isTouching() as false.
    touch(id).down = false;
    if (!t.down) return;

    std::vector<Node*> reached;
    if (target) {
        EventContext ctx;
        ctx.type = EventType::TouchEnd;
        ctx.initiator = target;
        ctx.position = pos;
        ctx.touchId = id;
        bubbleFrom(target, ctx, nullptr, &reached);
    }
    // Capturing nodes get the end even when the pointer left them.
    for (auto& w : t.captured) {
        auto p = w.lock();
        if (!p || p->isDestroyed()) continue;
        Node* n = static_cast<Node*>(p.get());
        if (std::find(reached.begin(), reached.end(), n) != reached.end()) continue;
        EventContext ctx;
        ctx.type = EventType::TouchEnd;
        ctx.initiator = n;
        ctx.position = pos;
        ctx.touchId = id;
        deliver(*n, ctx);
    }
    // A click: the touch ends on the node it began on (or inside it).
    auto begin = t.begin.lock();
    // Checked only now, because a TouchEnd listener may have destroyed the node or blocked input.
    if (!begin || begin->isDestroyed() || !target || blocked_) return;
    bool inside = false;
    // Pressing a button and releasing on an icon inside it clicks; pressing the icon and releasing
    // beside it on the button does not, as the icon is not among the target's parents.
    for (Node* n = target; n; n = n->parent())
        if (n == begin.get()) inside = true;
    if (!inside) return;
    EventContext ctx;
    ctx.type = EventType::Click;
    ctx.initiator = static_cast<Node*>(begin.get());
    ctx.position = pos;
    ctx.touchId = id;
    bubbleFrom(static_cast<Node*>(begin.get()), ctx, nullptr);
}

void Root::pollEngineInput() {
    // Flips y: on a screen 1920 high, an engine y of 1900 becomes 20 from the top.
    auto toStage = [](glm::vec2 p) { return glm::vec2(p.x, static_cast<float>(kestle::Screen::height()) - p.y); };
    auto keep = instPtr(); // listeners may reset the stage
    int n = kestle::Input::touchCount();
    if (n > 0) {
        for (int i = 0; i < n; ++i) {
            kestle::Touch t = kestle::Input::getTouch(i);
            glm::vec2 p = toStage(t.position);
            switch (t.phase) {
            case kestle::TouchPhase::Began: pointerDown(p, t.fingerId); break;
            case kestle::TouchPhase::Moved: pointerMove(p, t.fingerId); break;
            case kestle::TouchPhase::Stationary: break;
            case kestle::TouchPhase::Ended:
            case kestle::TouchPhase::Canceled: pointerUp(p, t.fingerId); break;
            }
        }
        return;
    }
    glm::vec2 p = toStage(kestle::Input::mousePosition());
    bool down = kestle::Input::getMouseButton(0);
    if (p != polledMouse_) {
        polledMouse_ = p;
        pointerMove(p);
    }
    // The button is polled as a state; only a change of it becomes a press or a release, so
    // holding it sends nothing.
    if (down != polledDown_) {
        polledDown_ = down;
        if (down) pointerDown(p);
        else pointerUp(p);
    }
}

} // namespace wexa

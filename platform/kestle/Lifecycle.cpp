// The lifecycle of objects and behaviours: onCreated/onEnabled on activation, onDisabled on
// deactivation, the destroy marks and the teardown that runs onRemoved, and the tree
// edits behind them.
#include "platform/kestle/Log.h"
#include "platform/kestle/detail/EngineImpl.h"
#include "platform/kestle/detail/ScratchCopy.h"

#include <algorithm>

namespace kestle {

namespace detail {
// An exception from a hook ends here as a log line, so loops over components and children carry on
// with the next one. Callers set their flags before the call, so a hook that threw is not run
// again for the same transition.
void safeCall(const char* what, Component& c, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        std::string who = c.gameObjectPtr() ? c.name() : std::string("?");
        Log::error(std::string(what) + " of \"" + who + "\" (" + c.className() + ") failed: " + e.what());
    } catch (...) {
        std::string who = c.gameObjectPtr() ? c.name() : std::string("?");
        Log::error(std::string(what) + " of \"" + who + "\" failed with an unknown exception");
    }
}
} // namespace detail

using detail::safeCall;
using detail::ScratchCopy;

// Null when no engine is current; callers test for it and skip the queues and lists.
Engine::Impl* EngineAccess::impl() {
    Engine* e = Engine::current();
    return e ? &e->impl() : nullptr;
}

namespace {
bool isLive(GameObject& o) { return o.scene() != nullptr; }
} // namespace

void EngineAccess::queueStart(Behaviour& b) {
    if (b.started_) return;
    if (auto* e = impl()) e->startQueue.push_back(std::static_pointer_cast<Behaviour>(b.shared_from_this()));
}

// The behaviour joins all three frame lists even while its object is inactive or outside a scene.
// Its hooks then wait for activate() or enableChanged().
void EngineAccess::attached(GameObject& o, Behaviour& b) {
    auto* e = impl();
    if (e) {
        auto sp = std::static_pointer_cast<Behaviour>(b.shared_from_this());
        e->updateList.push_back(sp);
        e->lateList.push_back(sp);
        e->fixedList.push_back(sp);
    }
    if (!isLive(o) || !o.activeInHierarchy()) return; // onCreated waits for activation
    // Set before the hook runs, so that a nested activation from inside onCreated does not call
    // onCreated again.
    b.awoken_ = true;
    safeCall("onCreated", b, [&] { b.onCreated(); });
    // All of this is tested after onCreated because that hook may disable or destroy the
    // behaviour, deactivate the object, or toggle enabled so that enableChanged() has already sent
    // onEnabled.
    if (b.enabled_ && !b.enableNotified_ && !b.isDestroyed() && o.activeInHierarchy()) {
        b.enableNotified_ = true;
        safeCall("onEnabled", b, [&] { b.onEnabled(); });
        queueStart(b);
    }
}

// Goes top down: the object's own behaviours first, then its children. A disabled behaviour still
// gets onCreated here, but not onEnabled. The activeSelf test ends the recursion at a child that
// is switched off, leaving its whole subtree alone.
void EngineAccess::activate(GameObject& o) {
    if (o.isDestroyed() || !o.activeSelf() || !isLive(o)) return;
    ScratchCopy comps(o.components_); // hooks may add or remove components
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->isDestroyed()) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            safeCall("onCreated", *b, [&] { b->onCreated(); });
        }
        if (b->enabled_ && !b->enableNotified_ && !b->isDestroyed() && o.activeInHierarchy()) {
            b->enableNotified_ = true;
            safeCall("onEnabled", *b, [&] { b->onEnabled(); });
            queueStart(*b);
        }
    }
    ScratchCopy kids(o.children_);
    // Tested again for each child, since a hook in an earlier one may have deactivated this
    // object.
    for (auto& ch : kids)
        if (o.activeInHierarchy()) activate(*ch);
}

// enabled_ and awoken_ stay as they are, so the next activate() sends onEnabled again but not
// onCreated. enableNotified_ pairs the hooks: a behaviour that never got onEnabled gets no
// onDisabled.
void EngineAccess::deactivate(GameObject& o) {
    ScratchCopy comps(o.components_);
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) continue;
        // An inactive object runs no routines, and they do not come back when it
        // is activated again.
        stopRoutines(*b);
        if (b->enableNotified_) {
            b->enableNotified_ = false;
            safeCall("onDisabled", *b, [&] { b->onDisabled(); });
        }
    }
    ScratchCopy kids(o.children_);
    // A child that is itself switched off was already inactive, so its subtree has nothing to be
    // told.
    for (auto& ch : kids)
        if (ch->activeSelf()) deactivate(*ch);
}

// Expects enabled_ to hold the new value already. While the object is inactive nothing is sent;
// activate() reads enabled_ later. This is also where a behaviour can get its late onCreated, if
// it has not woken yet.
void EngineAccess::enableChanged(Behaviour& b) {
    if (b.isDestroyed() || !b.gameObject_) return;
    GameObject& o = *b.gameObject_;
    if (!isLive(o) || !o.activeInHierarchy()) return;
    if (b.enabled_ && !b.enableNotified_) {
        if (!b.awoken_) {
            b.awoken_ = true;
            safeCall("onCreated", b, [&] { b.onCreated(); });
        }
        if (!b.enabled_ || b.isDestroyed()) return;
        b.enableNotified_ = true;
        safeCall("onEnabled", b, [&] { b.onEnabled(); });
        queueStart(b);
    } else if (!b.enabled_ && b.enableNotified_) {
        b.enableNotified_ = false;
        safeCall("onDisabled", b, [&] { b.onDisabled(); });
    }
}

// The flag is set before the list lets go, so any other holder of the control block can see that
// the routine was stopped.
void EngineAccess::stopRoutines(Behaviour& b) {
    for (auto& r : b.routines_) r->stopped = true;
    b.routines_.clear();
}

// Drops only the list entry and, unlike stopRoutines(), leaves the stopped flag alone.
void EngineAccess::forgetRoutine(Behaviour& b, const std::shared_ptr<detail::RoutineControl>& c) {
    b.routines_.erase(std::remove(b.routines_.begin(), b.routines_.end(), c), b.routines_.end());
}

// Routines stop at once, while onDisabled and onRemoved wait for teardown().
void EngineAccess::markDestroyed(Component& c) {
    c.markDestroyed();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) stopRoutines(*b);
}

// Marks the whole subtree before teardown() runs any hook, so a hook sees its relatives as
// destroyed too. No hooks run here, so the lists are walked without copies.
void EngineAccess::markDestroyed(GameObject& o) {
    o.markDestroyed();
    for (auto& c : o.components_) markDestroyed(*c);
    for (auto& ch : o.children_) markDestroyed(*ch);
}

// Sends onDisabled before onRemoved. Each flag is changed before its hook, so a second teardown of
// the same component sends neither again.
void EngineAccess::teardown(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    if (b->enableNotified_) {
        b->enableNotified_ = false;
        safeCall("onDisabled", *b, [&] { b->onDisabled(); });
    }
    // onRemoved only for behaviours that woke, once.
    if (b->awoken_ && !b->destroyNotified_) {
        b->destroyNotified_ = true;
        safeCall("onRemoved", *b, [&] { b->onRemoved(); });
    }
    stopRoutines(*b); // a hook above may have started one
}

// Components go before children, and inactive children are included, unlike in deactivate().
// Nothing is unlinked here; that is left to the caller.
void EngineAccess::teardown(GameObject& o) {
    ScratchCopy comps(o.components_);
    for (auto& c : comps) {
        if (!c->isDestroyed()) markDestroyed(*c); // added by a hook during teardown
        teardown(*c);
    }
    ScratchCopy kids(o.children_);
    for (auto& ch : kids) {
        if (!ch->isDestroyed()) markDestroyed(*ch);
        teardown(*ch);
    }
}

// The caller must hold its own reference to o: the parent's list may own the last one, and o is
// still written after the erase. Losing a parent changes the world transform, so the cached one is
// invalidated; a root has no parent to lose.
void EngineAccess::unlink(GameObject& o) {
    if (o.parent_) {
        auto& sib = o.parent_->children_;
        sib.erase(std::remove_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == &o; }), sib.end());
        o.parent_ = nullptr;
        if (o.transform_) o.transform_->invalidateWorld();
    } else if (o.scene_) {
        removeRoot(*o.scene_, o);
    }
}

// Only the owner's list changes; c keeps its gameObject_ pointer. The erase may free c if nobody
// else holds it.
void EngineAccess::unlink(Component& c) {
    GameObject* o = c.gameObject_;
    if (!o) return;
    auto& v = o->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == &c; }), v.end());
}

void EngineAccess::addRoot(Scene& s, std::shared_ptr<GameObject> o) {
    o->scene_ = &s;
    // Must come before parent_ is cleared, since only an object that had a parent needs its world
    // transform recomputed.
    if (o->parent_ && o->transform_) o->transform_->invalidateWorld();
    o->parent_ = nullptr;
    s.roots_.push_back(std::move(o));
}

std::shared_ptr<GameObject> EngineAccess::removeRoot(Scene& s, GameObject& o) {
    auto& r = s.roots_;
    auto it = std::find_if(r.begin(), r.end(), [&](auto& p) { return p.get() == &o; });
    if (it == r.end()) return nullptr;
    // This copy keeps o alive through the erase, so clearing scene_ is valid and the caller can
    // take over ownership.
    auto keep = *it;
    r.erase(it);
    o.scene_ = nullptr;
    return keep;
}

std::shared_ptr<GameObject> EngineAccess::makeDetached(std::string name) {
    auto o = std::make_shared<GameObject>();
    o->name_ = std::move(name);
    return o;
}

// A parent takes precedence over scene; with neither, the active scene is used. If there is no
// scene at all, the result is null and this reference to the object is dropped.
GameObject* EngineAccess::place(std::shared_ptr<GameObject> o, GameObject* parent, Scene* scene) {
    GameObject* raw = o.get();
    if (parent) {
        o->parent_ = parent;
        o->scene_ = nullptr;
        if (o->transform_) o->transform_->invalidateWorld();
        parent->children_.push_back(std::move(o));
    } else {
        Scene* s = scene ? scene : SceneManager::activeScene();
        if (!s) {
            Log::error("GameObject \"" + raw->name_ + "\": no scene to place it in");
            return nullptr;
        }
        addRoot(*s, std::move(o));
    }
    // Comes last because the hooks and both tests depend on the parent and scene links made above.
    if (raw->activeInHierarchy() && isLive(*raw)) activate(*raw);
    return raw;
}

Scene* EngineAccess::newScene(Engine::Impl& e, std::string name, std::string path) {
    auto s = std::make_unique<Scene>();
    s->name_ = std::move(name);
    s->path_ = std::move(path);
    Scene* raw = s.get();
    e.scenes.push_back(std::move(s));
    // The first scene created becomes the active one; later ones leave that choice alone.
    if (!e.active) e.active = raw;
    return raw;
}

// Works on a copy of the roots, as hooks may edit the list. Every copied root is torn down before
// the first is removed, so hooks can still reach the other roots through the scene. The graveyard
// then holds the removed objects beyond this call.
void EngineAccess::destroyAll(Scene& s) {
    auto roots = s.roots_;
    for (auto& r : roots) {
        if (!r->isDestroyed()) markDestroyed(*r);
        teardown(*r);
    }
    auto* e = impl();
    for (auto& r : roots) {
        removeRoot(s, *r);
        if (e) e->graveyard.push_back(r);
    }
    s.roots_.clear();
}

// Progress becomes 1 and done becomes true on failure as well, so error_ tells the outcomes apart.
// All fields are set before the callback, which therefore sees the final state.
void EngineAccess::finish(AsyncOperation& op, Scene* s, std::string err) {
    op.scene_ = s;
    op.error_ = std::move(err);
    op.progress_ = 1.0f;
    op.done_ = true;
    if (op.completed) {
        // Called through a copy, so the callback may replace or clear op.completed while it runs.
        auto cb = op.completed;
        try {
            cb(op);
        } catch (const std::exception& e) {
            Log::error(std::string("scene load completion failed: ") + e.what());
        }
    }
}

// ---- Transform's sibling order (needs the children list) --------------------------
void Transform::setSiblingIndex(int index) {
    // A child moves among its parent's children, a root among its scene's roots. A detached object
    // has no list and is left alone.
    GameObject* p = gameObject().parent();
    std::vector<std::shared_ptr<GameObject>>* list = nullptr;
    if (p)
        list = &EngineAccess::childrenOf(*p);
    else if (auto* s = gameObject().scene())
        list = &EngineAccess::roots(*s);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& q) { return q.get() == &gameObject(); });
    if (it == list->end()) return;
    auto keep = *it;
    list->erase(it);
    // The index counts positions after removal: moving A to 2 in [A, B, C] leaves [B, C], then
    // gives [B, C, A]. An index of -1 becomes 0, and 99 becomes 2.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(keep));
}

// ---- Behaviour ----------------------------------------------------------------------
void Behaviour::onFrame() { skipHooks_ |= detail::HookUpdate; }
// This base body runs when a class does not override the hook, or when an override calls it;
// either way the skip bit gets set.
void Behaviour::onAfterFrame() { skipHooks_ |= detail::HookLateUpdate; }
void Behaviour::onPhysicsStep() { skipHooks_ |= detail::HookFixedUpdate; }

void Behaviour::setEnabled(bool on) {
    // Setting the same value again sends no hooks.
    if (enabled_ == on) return;
    enabled_ = on;
    EngineAccess::enableChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !isDestroyed() && gameObjectPtr() && gameObject().activeInHierarchy();
}

// Names stay unique: registering an existing name replaces its handler in place.
void Behaviour::registerMethod(std::string name, MethodHandler fn) {
    for (auto& [n, f] : methods_)
        if (n == name) {
            f = std::move(fn);
            return;
        }
    methods_.emplace_back(std::move(name), std::move(fn));
}

void Behaviour::unregisterMethod(const std::string& name) {
    methods_.erase(std::remove_if(methods_.begin(), methods_.end(), [&](auto& m) { return m.first == name; }),
                   methods_.end());
}

bool Behaviour::hasMethod(const std::string& name) const {
    return std::any_of(methods_.begin(), methods_.end(), [&](auto& m) { return m.first == name; });
}

// True means the name is registered, even if its handler is empty and nothing ran. Exceptions from
// the handler reach the caller, as safeCall is not used here.
bool Behaviour::invokeMethod(const std::string& name, const std::string& text) {
    for (auto& [n, f] : methods_)
        if (n == name) {
            auto fn = f; // the handler may re-register itself
            if (fn) fn(text);
            return true;
        }
    return false;
}

} // namespace kestle

/*
 * Implements the scene tree's objects: layer names, lookup, re-parenting, activation, component
 * attachment and removal. Ownership runs downwards through shared_ptr, while parent_ and
 * gameObject_ are raw back pointers that the code here keeps in step by hand. Lookups by name or
 * tag walk the running engine's loaded scenes in order and then its kept scene. A change that
 * flips an object's effective activity is passed to EngineAccess, as is removal, which always goes
 * mark, teardown, unlink.
 */
#include "platform/kestle/GameObject.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/detail/EngineImpl.h"

#include <algorithm>
#include <array>

namespace kestle {

// ---- layers ---------------------------------------------------------------------
namespace {
std::array<std::string, LayerMask::kLayers> builtinLayers() {
    std::array<std::string, LayerMask::kLayers> a{};
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
}
// One table serves the whole process, whichever engine runs; renamed layers stay renamed until
// reset() copies the built-in names back.
std::array<std::string, LayerMask::kLayers>& layerNames() {
    static auto names = builtinLayers();
    return names;
}
} // namespace

int LayerMask::nameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so with the built-in names an empty query would otherwise
    // match slot 3.
    if (name.empty()) return -1;
    auto& n = layerNames();
    // Scans upwards, so when two layers share a name the lower index wins.
    for (int i = 0; i < kLayers; ++i)
        if (n[i] == name) return i;
    return -1;
}
std::string LayerMask::layerToName(int layer) {
    if (layer < 0 || layer >= kLayers) return "";
    return layerNames()[layer];
}
void LayerMask::setLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayers) layerNames()[layer] = std::move(name);
}
uint32_t LayerMask::getMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) {
        int l = nameToLayer(n);
        // The unsigned 1u lets layer 31 use the top bit. With the built-in names, "Default" and
        // "UI" give 1 << 0 | 1 << 5 = 33.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}
void LayerMask::reset() { layerNames() = builtinLayers(); }

// ---- objects --------------------------------------------------------------------
GameObject::GameObject() {
    auto t = std::shared_ptr<Transform>(new Transform());
    t->gameObject_ = this;
    // transform_ only borrows from the entry pushed into components_ below. It stays valid because
    // destroy and destroyImmediate both refuse a Transform.
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children and components go with us; tell them we are gone so a stray handle lock
    // held elsewhere never reaches this object.
    for (auto& c : components_) c->gameObject_ = nullptr;
    for (auto& ch : children_) ch->parent_ = nullptr;
}

GameObject* GameObject::create(std::string name, GameObject* parent) {
    auto* e = EngineAccess::impl();
    if (!e) {
        Log::error("GameObject::create(\"" + name + "\"): no engine is running");
        return nullptr;
    }
    auto o = EngineAccess::makeDetached(std::move(name));
    // A destroyed parent is about to be unlinked, so the new object is placed without a parent
    // instead of going down with it.
    if (parent && parent->isDestroyed()) parent = nullptr;
    return EngineAccess::place(std::move(o), parent, nullptr);
}

namespace {
// Pre-order search: an object's own name is tested before its subtree, and the subtree before the
// next sibling. Checking activeSelf() is enough below the starting list, since the descent stops
// at the first inactive object. Ancestors of the list are not looked at, so findInChildren also
// works from an object that is itself inactive.
GameObject* findIn(const std::vector<std::shared_ptr<GameObject>>& list, std::string_view name,
                   bool includeInactive) {
    for (auto& o : list) {
        if (o->isDestroyed()) continue;
        if (!includeInactive && !o->activeSelf()) continue; // an inactive subtree is skipped whole
        if (o->name() == name) return o.get();
        if (auto* f = findIn(o->children(), name, includeInactive)) return f;
    }
    return nullptr;
}
// Visits inactive objects too, so callers test activity themselves. It iterates the live child
// vectors, so fn must not add, remove or re-parent objects.
template <class Fn> void forEachObject(const std::vector<std::shared_ptr<GameObject>>& list, Fn&& fn) {
    for (auto& o : list) {
        if (o->isDestroyed()) continue;
        fn(*o);
        forEachObject(o->children(), fn);
    }
}
template <class Fn> void forEachLoaded(Fn&& fn) {
    auto* e = EngineAccess::impl();
    if (!e) return;
    for (auto& s : e->scenes) forEachObject(EngineAccess::roots(*s), fn);
    if (e->keptScene) forEachObject(EngineAccess::roots(*e->keptScene), fn);
}
} // namespace

GameObject* GameObject::find(std::string_view name) {
    auto* e = EngineAccess::impl();
    if (!e) return nullptr;
    for (auto& s : e->scenes)
        if (auto* f = findIn(EngineAccess::roots(*s), name, false)) return f;
    if (e->keptScene)
        if (auto* f = findIn(EngineAccess::roots(*e->keptScene), name, false)) return f;
    return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    forEachLoaded([&](GameObject& o) {
        // Only the first match in walk order is kept; the walk itself runs on. The activity test
        // comes last because it climbs the whole parent chain.
        if (!found && o.compareTag(tag) && o.activeInHierarchy()) found = &o;
    });
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    forEachLoaded([&](GameObject& o) {
        if (o.compareTag(tag) && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
}

void GameObject::setLayer(int layer) {
    // A bad index leaves the old layer in place. Through setLayerRecursively the warning is logged
    // once for each object in the subtree.
    if (layer < 0 || layer >= LayerMask::kLayers) {
        Log::warning("GameObject \"" + name_ + "\": layer " + std::to_string(layer) + " is out of range 0..31");
        return;
    }
    layer_ = layer;
}

void GameObject::setLayerRecursively(int layer) {
    setLayer(layer);
    for (auto& c : children_) c->setLayerRecursively(layer);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    // Callbacks depend on the effective state, not on the flag. Under an inactive parent,
    // switching a child from off to on gives was = false and now = false, so only the flag
    // changes; the child wakes when the parent does.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    bool now = activeInHierarchy();
    if (was == now || isDestroyed()) return;
    if (now)
        EngineAccess::activate(*this);
    else
        EngineAccess::deactivate(*this);
}

GameObject* GameObject::child(int index) const {
    // Objects marked destroyed keep their index until they are unlinked, so this can return one;
    // findChild skips them.
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index].get();
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (!c->isDestroyed() && c->name_ == name) return c.get();
    return nullptr;
}

GameObject* GameObject::findInChildren(std::string_view name, bool includeInactive) const {
    return findIn(children_, name, includeInactive);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// scene_ is set on roots only, so the answer is read from the top of the chain. It is null for a
// tree that is in no scene.
Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (isDestroyed()) return;
    // The walk starts at parent itself, so parenting an object to itself is refused as well. A
    // cycle would make the loops that climb parent_, such as root() and activeInHierarchy(), run
    // forever.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::error("GameObject \"" + name_ + "\": cannot be made a child of its own descendant");
            return;
        }
    // World values and effective activity come through the parent chain, so they are read before
    // any link changes.
    glm::vec3 wp = transform_->position();
    glm::quat wr = transform_->rotation();
    glm::vec3 ws = transform_->lossyScale();
    bool wasActive = activeInHierarchy();

    // Take our owning pointer out of the old place.
    std::shared_ptr<GameObject> self;
    // Must also be read before unlinking: for a child the scene is found only through its old
    // root.
    Scene* oldScene = scene();
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
        if (it != sib.end()) {
            // Copied before the erase, which could otherwise drop the last reference and free this
            // object in the middle of the call.
            self = *it;
            sib.erase(it);
        }
    } else if (scene_) {
        self = EngineAccess::removeRoot(*scene_, *this);
    }
    // Neither a parent nor a scene list gave up a pointer, as with an object not placed yet, so a
    // new owning reference is made from the object itself.
    if (!self) self = std::static_pointer_cast<GameObject>(shared_from_this());

    if (parent) {
        parent_ = parent;
        // No longer a root; scene() now reads the new root's scene.
        scene_ = nullptr;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        // A detached child stays in the scene it was in; the active scene is only the fallback for
        // an object that had none.
        Scene* target = oldScene ? oldScene : SceneManager::activeScene();
        if (target) EngineAccess::addRoot(*target, std::move(self));
    }
    transform_->invalidateWorld(); // its world values now come through the new parent

    if (worldPositionStays) {
        transform_->setPosition(wp);
        transform_->setRotation(wr);
        // Local scale is world scale divided by the parent's, axis by axis: world 6 under a parent
        // of 2 gives local 3. Where the parent's scale is 0 no local value can restore the world
        // one, so the world value is stored undivided.
        glm::vec3 ps = parent ? parent->transform_->lossyScale() : glm::vec3(1.0f);
        transform_->setLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                            ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Compared only after links and placement are final, so callbacks run against the new position
    // in the tree. Moving between two active parents triggers neither call.
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive)
            EngineAccess::activate(*this);
        else
            EngineAccess::deactivate(*this);
    }
}

void GameObject::attach(std::shared_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // The component is still stored, but it is marked destroyed like its owner and the engine is
    // not told of it.
    if (isDestroyed()) {
        EngineAccess::markDestroyed(*raw);
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(raw)) EngineAccess::attached(*this, *b);
}

Component* GameObject::addComponent(std::string_view className) {
    auto c = ComponentRegistry::create(className);
    // Has to come before the shared_ptr overload, which hands its argument to attach, and attach
    // dereferences it unchecked.
    if (!c) {
        Log::error("addComponent: no component class named \"" + std::string(className) + "\"");
        return nullptr;
    }
    return addComponent(std::move(c));
}

bool GameObject::sendMessage(const std::string& method, const std::string& text) {
    bool any = false;
    // The copy also holds a reference to each component, so one removed by an earlier method stays
    // in memory until the loop ends. Components added meanwhile are not called.
    auto comps = components_; // a method may add or remove components
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // isDestroyed() is asked on each turn because an earlier method may have destroyed a later
        // component.
        if (!b || b->isDestroyed() || !b->hasMethod(method)) continue;
        // Set before the call, so a method that throws still counts as found.
        any = true;
        detail::safeCall(method.c_str(), *b, [&] { b->invokeMethod(method, text); });
    }
    return any;
}

Component* GameObject::getComponent(std::string_view className) const {
    auto* info = ComponentRegistry::find(className);
    if (!info) return nullptr;
    for (auto& c : components_)
        if (!c->isDestroyed() && info->isInstance(*c)) return c.get();
    return nullptr;
}

// ---- Component ------------------------------------------------------------------
Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
std::string Component::className() const { return ComponentRegistry::nameOf(*this); }

// ---- destroy --------------------------------------------------------------------
void destroy(GameObject* obj) {
    if (!obj || obj->isDestroyed()) return;
    // Marking comes first, so a second destroy returns at the top and the object is queued only
    // once.
    EngineAccess::markDestroyed(*obj);
    auto* e = EngineAccess::impl();
    // Holds the object while the queue owns it or, without an engine, until unlink below has
    // finished.
    auto self = obj->shared_from_this();
    if (e)
        e->destroyQueue.push_back(std::move(self));
    else {
        EngineAccess::teardown(*obj);
        EngineAccess::unlink(*obj);
    }
}

void destroy(Component* c) {
    if (!c || c->isDestroyed()) return;
    // transform_ in the owner points at this component for the owner's whole life, so it may not
    // be removed alone.
    if (dynamic_cast<Transform*>(c)) {
        Log::error("destroy: a Transform cannot be destroyed; destroy its object instead");
        return;
    }
    EngineAccess::markDestroyed(*c);
    if (auto* e = EngineAccess::impl())
        e->destroyQueue.push_back(c->shared_from_this());
    else {
        EngineAccess::teardown(*c);
        EngineAccess::unlink(*c);
    }
}

void destroyImmediate(GameObject* obj) {
    if (!obj) return;
    // A queued destroy may already have marked it; finishing it now is fine.
    auto keep = obj->shared_from_this();
    if (!obj->isDestroyed()) EngineAccess::markDestroyed(*obj);
    EngineAccess::teardown(*obj);
    EngineAccess::unlink(*obj);
    if (auto* e = EngineAccess::impl()) e->graveyard.push_back(std::move(keep));
}

void destroyImmediate(Component* c) {
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::error("destroyImmediate: a Transform cannot be destroyed; destroy its object instead");
        return;
    }
    auto keep = c->shared_from_this();
    if (!c->isDestroyed()) EngineAccess::markDestroyed(*c);
    EngineAccess::teardown(*c);
    EngineAccess::unlink(*c);
    if (auto* e = EngineAccess::impl()) e->graveyard.push_back(std::move(keep));
}

void dontDestroyOnLoad(GameObject* obj) {
    if (!obj || obj->isDestroyed()) return;
    if (obj->parent()) {
        Log::warning("dontDestroyOnLoad(\"" + obj->name() + "\"): only root objects can be kept across loads");
        return;
    }
    auto* e = EngineAccess::impl();
    if (!e) return;
    Scene* kept = SceneManager::dontDestroyOnLoadScene();
    Scene* from = obj->scene();
    // Already kept; going on would remove the root and add it again, changing its order among the
    // roots.
    if (from == kept) return;
    std::shared_ptr<GameObject> self;
    // The owning pointer is carried from one root list to the other, so the subtree moves along
    // untouched and no activation callbacks are run here.
    if (from) self = EngineAccess::removeRoot(*from, *obj);
    if (!self) self = std::static_pointer_cast<GameObject>(obj->shared_from_this());
    EngineAccess::addRoot(*kept, std::move(self));
}

} // namespace kestle

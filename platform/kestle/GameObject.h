// Engine objects: a named node of a scene tree that carries components.
//
// The scene owns its root objects, an object owns its children and its components
// (std::shared_ptr); everything else refers to them by raw pointer for the moment of a
// call or by Handle<T> to keep. Objects are made with GameObject::create (in the active
// scene of the current engine) and removed with kestle::destroy / destroyImmediate:
//   destroy(obj)           marks obj, its children and all their components destroyed at
//                          once (every Handle reads false from then on) and unlinks them
//                          at the end of the frame, running onDisabled/onRemoved there;
//   destroyImmediate(obj)  does all of that now.
// Layers: 32, named through LayerMask; tags are free texts ("Untagged" by default).
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kestle {

class Scene;

class LayerMask {
public:
    static constexpr int kLayers = 32;
    // -1 when no layer has that name.
    static int nameToLayer(std::string_view name);
    static std::string layerToName(int layer);
    static void setLayerName(int layer, std::string name);
    // Bit mask of the named layers (unknown names are skipped).
    static uint32_t getMask(std::initializer_list<std::string_view> names);
    // Back to the built-in names ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI").
    static void reset();
};

class GameObject : public Object {
public:
    // A new active object in the active scene of the current engine, under `parent`
    // when given (keeping a zero local placement). Null (logged) without an engine.
    static GameObject* create(std::string name = "GameObject", GameObject* parent = nullptr);
    // First active object with that name in any loaded scene (depth-first), or null.
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Sets the layer of this object and all its descendants.
    void setLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    Transform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    // Re-parents under `parent` (null: a root of this object's scene). With
    // worldPositionStays the world placement is kept, else the local one.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    // Direct child by name, or null.
    GameObject* findChild(std::string_view name) const;
    // Descendant by name, depth-first (a child, then its subtree, then the next child).
    GameObject* findInChildren(std::string_view name, bool includeInactive = true) const;
    GameObject* root();
    Scene* scene() const;

    // Components.
    template <class T, class... Args> T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from kestle::Component");
        static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // Attaches a component made elsewhere (the registry's factories use this).
    Component* addComponent(std::shared_ptr<Component> c) { Component* raw = c.get(); attach(std::move(c)); return raw; }
    // By registered class name; null (logged) for an unknown name.
    Component* addComponent(std::string_view className);

    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth-first; inactive objects only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_) {
            if (ch->isDestroyed()) continue;
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // Self first, then up the parent chain.
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // By registered class name (the class or one derived from it).
    Component* getComponent(std::string_view className) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Calls the named method (Behaviour::registerMethod) with `text` on every behaviour
    // of this object that has it, enabled or not; what a method throws is logged. False
    // when no behaviour has it.
    bool sendMessage(const std::string& method, const std::string& text = std::string());

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    GameObject(); // use create()
    ~GameObject() override;

private:
    friend struct EngineAccess;
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy())
            for (auto* t : getComponents<T>()) out.push_back(t);
        for (auto& ch : children_)
            if (!ch->isDestroyed()) ch->collectInChildren<T>(out, includeInactive);
    }
    void attach(std::shared_ptr<Component> c);

    std::string name_ = "GameObject";
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr; // set on roots; children read their root's
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

template <class T> T* Component::getComponent() const { return gameObject_->getComponent<T>(); }
template <class T> T* Component::getComponentInChildren(bool inc) const { return gameObject_->getComponentInChildren<T>(inc); }
template <class T> T* Component::getComponentInParent() const { return gameObject_->getComponentInParent<T>(); }

namespace detail {
template <class C> C* componentOn(GameObject& o) { return o.getComponent<C>(); }
} // namespace detail

// Destroys at the end of the frame (see the top of this file). Null or already
// destroyed: nothing happens. A Transform cannot be destroyed on its own.
void destroy(GameObject* obj);
void destroy(Component* c);
// Destroys now.
void destroyImmediate(GameObject* obj);
void destroyImmediate(Component* c);
// Keeps a root object (and its subtree) across single scene loads.
void dontDestroyOnLoad(GameObject* obj);

} // namespace kestle

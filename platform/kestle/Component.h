// Components and behaviours: what engine objects carry.
//
// Component is the base of everything attached to a GameObject (Transform, Camera, game
// scripts). Behaviour adds the enabled flag and the hooks the engine calls:
//   onCreated     once, when the component first exists on an active object
//   onEnabled     each time it becomes enabled on an active object (after onCreated)
//   onBegin       once, in the frame after creation, before its first onFrame
//   onFrame, onAfterFrame, onPhysicsStep    every frame / physics step while active and enabled
//   onDisabled    each time it stops being enabled-and-active (also before onRemoved)
//   onRemoved     once, when its object or the component itself is destroyed
//   onAppPause/onAppFocus, onContact*/onCollide* (called by the physics layer)
// A hook that is not overridden costs one call in the component's life: the base
// versions of onFrame/onAfterFrame/onPhysicsStep take the behaviour off the frame lists.
// So an override must never call Behaviour::onFrame() and friends.
//
// Named methods: a behaviour registers methods callable by name with a text argument
// (registerMethod); Engine::postMessage delivers to them on the main thread.
#pragma once
#include "platform/kestle/Object.h"
#include "platform/kestle/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestle {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    // Null only for a component not (or no longer) attached.
    GameObject* gameObjectPtr() const { return gameObject_; }
    Transform& transform() const;
    // The object's name and tag.
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view t) const { return tag() == t; }
    // Registered class name, or "" when the class was not declared to the registry.
    std::string className() const;

    // Shortcuts to the same calls on the object.
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend struct EngineAccess;
    GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onBegin() {}
    virtual void onFrame();
    virtual void onAfterFrame();
    virtual void onPhysicsStep();
    virtual void onDisabled() {}
    virtual void onRemoved() {}
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onAppFocus(bool /*focused*/) {}
    virtual void onContactBegin(Collider& /*other*/) {}
    virtual void onContactStay(Collider& /*other*/) {}
    virtual void onContactEnd(Collider& /*other*/) {}
    virtual void onCollideBegin(Collision& /*c*/) {}
    virtual void onCollideStay(Collision& /*c*/) {}
    virtual void onCollideEnd(Collision& /*c*/) {}

    // Starts a routine owned by this behaviour; it runs at once up to its first wait.
    // On a destroyed or inactive behaviour the routine is not started (logged).
    RoutineHandle startRoutine(Routine r);
    void stopRoutine(const RoutineHandle& h);
    void stopAllRoutines();

    // Methods callable by name (Engine::postMessage). A second registration of a name
    // replaces the first.
    using MethodHandler = std::function<void(const std::string&)>;
    void registerMethod(std::string name, MethodHandler fn);
    void unregisterMethod(const std::string& name);
    bool hasMethod(const std::string& name) const;
    // Calls the method now; false when this behaviour has no such method.
    bool invokeMethod(const std::string& name, const std::string& text);

private:
    friend class GameObject;
    friend struct EngineAccess;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false; // onEnabled ran and onDisabled has not yet
    bool started_ = false;
    bool destroyNotified_ = false;
    unsigned skipHooks_ = 0;     // frame hooks found not overridden
    std::vector<std::pair<std::string, MethodHandler>> methods_;
    std::vector<std::shared_ptr<detail::RoutineControl>> routines_;
};

} // namespace kestle

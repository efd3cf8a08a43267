// Colliders and what the physics layer reports through the trigger and collision hooks.
//
// Concrete colliders (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, and
// CharacterController) live in platform/kestle/physics/ and derive from Collider. A
// collider enters the physics world while it is enabled on an active object and leaves
// it when disabled, deactivated or destroyed. Its body is the RigidBody on the same
// object; a collider without one is static, and a static or kinematic collider follows
// its transform (moved by code or a tween) before each physics step.
//
// Contacts are found once per physics step by comparing the overlapping pairs with those
// of the step before, and delivered with sendTrigger / sendCollision below, which run
// the matching hook on every behaviour of the object (enabled or not, as long as the
// object is active). A pair that involves a trigger goes to onContactBegin/Stay/End, a
// solid pair to onCollideBegin/Stay/End.
//
// A static ground collider can carry circular openings (`openings`, world centres and
// radii, read every step): a body whose centre lies inside one over the ground's
// horizontal plane gets no contact with that ground, so it falls through there.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace kestle {

class RigidBody;
namespace physics::detail {
class World;
struct ColliderRec;
} // namespace physics::detail

// A hole in a ground collider: bodies whose centre lies within `radius` of `centre`
// (measured over x and z) pass through the ground.
struct GroundOpening {
    glm::vec3 centre{0.0f};
    float radius = 0;
};

// What a collider describes to the physics world; filled by the concrete classes.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::None;
    glm::vec3 centre{0.0f};   // local to the object
    glm::vec3 size{1.0f};     // box: full extents
    float radius = 0.5f;      // sphere, capsule
    float height = 2.0f;      // capsule: end to end
    int direction = 1;        // capsule: axis 0 = x, 1 = y, 2 = z
    bool convex = false;      // mesh
    const std::vector<glm::vec3>* vertices = nullptr; // mesh, local to the object
    const std::vector<int>* triangles = nullptr;      // mesh, three indices a triangle
                                                      // (both valid until the next shape())
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    // The body this collider belongs to (the RigidBody on its object), or null.
    RigidBody* attachedRigidbody() const;

    // Ground openings; edit in place (the world reads them every physics step).
    std::vector<GroundOpening> openings;

    // The shape, local to the object (the object's world scale applies on top).
    virtual ColliderShape shape() const { return {}; }
    // What the shape is built from, when that can change behind the collider's back (a
    // mesh collider's filter mesh); the world rebuilds the shape when it changes.
    virtual const void* shapeSource() const { return nullptr; }

    void onEnabled() override;
    void onDisabled() override;

protected:
    // The shape's size changed: the world swaps the shape in place (contacts go on).
    void shapeChanged();
    // Something that decides how the collider takes part changed: rebuilt before the
    // next step or query.
    void structureChanged();

private:
    friend class physics::detail::World;
    bool isTrigger_ = false;
    uint64_t physicsId_ = 0; // order of first entry into a world; kept across re-enables
    physics::detail::ColliderRec* rec_ = nullptr; // set while in the world
    physics::detail::ColliderRec* parked_ = nullptr; // kept by the world while disabled, for reuse
};

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0, 1, 0};
    float separation = 0;
};

struct Collision {
    Handle<Collider> collider;  // the other collider
    GameObject* gameObject = nullptr; // its object
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

enum class ContactEvent { Enter, Stay, Exit };

// Runs onContactBegin/Stay/End(other) on the behaviours of `self`.
void sendTrigger(GameObject& self, Collider& other, ContactEvent e);
// Runs onCollideBegin/Stay/End(c) on the behaviours of `self`.
void sendCollision(GameObject& self, Collision& c, ContactEvent e);

} // namespace kestle

// What the physics layer reports through the trigger and collision hooks. Concrete
// colliders (box, sphere, capsule, mesh) derive from Collider; the physics layer fills
// Collision records and calls the send* functions below from its Physics slot, which
// run the matching hook on every behaviour of the object (enabled or not, as long as the
// object is active).
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"

#include <glm/glm.hpp>

#include <vector>

namespace kestle {

class Collider : public Behaviour {
public:
    bool isTrigger = false;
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

// Runs onContactBegin/Stay/Exit(other) on the behaviours of `self`.
void sendTrigger(GameObject& self, Collider& other, ContactEvent e);
// Runs onCollideBegin/Stay/Exit(c) on the behaviours of `self`.
void sendCollision(GameObject& self, Collision& c, ContactEvent e);

} // namespace kestle

// A rigid body: makes the colliders of its object move under forces, gravity and
// contacts (dynamic), or by code and tweens only (kinematic).
//
// The body's shape is the first enabled collider on the same object (its centre is the
// body's centre); further colliders on the object follow the object as triggers or
// walls of their own. A body without a collider still falls. Velocities, forces and
// `movePosition` apply at the next physics step; after a step a dynamic body writes its
// pose to the object's transform, and a transform moved by code teleports it.
#pragma once
#include "platform/kestle/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace kestle {

namespace physics::detail {
class World;
struct BodyRec;
} // namespace physics::detail

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Axes a body may not move along or turn about (bit flags).
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

class RigidBody : public Behaviour {
public:
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // Linear and angular drag, per second (v shrinks by 1 / (1 + dt x drag) a step).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    int constraints() const { return constraints_; }
    void setConstraints(int c);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const; // radians per second
    void setAngularVelocity(const glm::vec3& w);

    // World pose of the body (its object's pose).
    glm::vec3 position() const;
    glm::quat rotation() const;

    void addForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    // Moves the body to `p` at the next step (a kinematic body carries what it meets).
    void movePosition(const glm::vec3& p);
    void moveRotation(const glm::quat& q);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void onEnabled() override;
    void onDisabled() override;

private:
    friend class physics::detail::World;
    void changed(); // rebuilt before the next step
    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    int constraints_ = FreezeNone;
    // Values set while the body is not in the world yet.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    physics::detail::BodyRec* rec_ = nullptr;
    physics::detail::BodyRec* parked_ = nullptr; // kept by the world while disabled, for reuse

    friend struct RigidBodyFields;
};

} // namespace kestle

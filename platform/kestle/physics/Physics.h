// The physics world of the current engine, as a static facade: gravity, the layer
// collision matrix and scene queries.
//
// One world per engine, made on first use and stepped in the engine's Physics slot at
// the fixed step (Time::fixedDeltaTime, 1/50 s unless set otherwise). A run is
// deterministic for a given seed and clock: objects enter the world in the order they
// are enabled and contacts are delivered in a fixed order.
//
// Queries see the colliders as of the last step (plus those enabled or moved by a
// CharacterController since); layer masks select the layers of the colliders they may
// return. The buffer form of overlapSphere allocates nothing, for callers that ask every
// step.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace kestle {

class Collider;
class GameObject;
class RigidBody;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
    GameObject* gameObject() const;
    RigidBody* rigidbody() const;
};

class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    // Every layer but "Ignore Raycast" (2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static glm::vec3 gravity();
    // Takes effect for every body at the next step.
    static void setGravity(const glm::vec3& g);

    // The collision matrix: whether colliders of layers a and b touch (all do at first).
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(int a, int b);
    // The layers that colliders of `layer` touch, as a mask.
    static uint32_t collisionMask(int layer);

    // Whether queries asked with UseGlobal return triggers (true at first).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);

    // The first collider along the ray within maxDistance.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching the sphere, in the order they entered the world.
    static std::vector<Collider*> overlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into the caller's buffer; returns how many were written (at most its size).
    static int overlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> results,
                             uint32_t layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the box (half extents, turned by `orientation`).
    static std::vector<Collider*> overlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                             const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                             uint32_t layerMask = kAllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int overlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, std::span<Collider*> results,
                          const glm::quat& orientation = glm::quat(1, 0, 0, 0), uint32_t layerMask = kAllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Runs one physics step of `dt` now (the engine does this in its Physics slot).
    static void simulate(float dt);
};

} // namespace kestle

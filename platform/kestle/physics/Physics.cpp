/*
 * Turns the static calls into work on the current engine's World, which is fetched again on each
 * call, so nothing is cached here between engines. Gravity, the layer matrix and the trigger
 * default live in that World. Both forms of each overlap call meet in one helper, which builds a
 * temporary Bullet shape with its world-space bounds and passes them to World::overlap. When there
 * is no world, getters return fixed values, setters change nothing and queries find nothing.
 */
#include "platform/kestle/physics/Physics.h"

#include "platform/kestle/Collider.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/detail/World.h"

namespace kestle {

using physics::detail::toBt;
using physics::detail::World;

namespace {
World* world() { return World::get(true); }
// An explicit Collide or Ignore overrides the world's setting; only UseGlobal reads it.
bool hitTriggers(World& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}
// Each layer is one bit of a 32-bit mask, so a number outside this range would be an undefined
// shift or an index past the matrix.
bool validLayer(int l) { return l >= 0 && l < 32; }
} // namespace

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObjectPtr() : nullptr; }
RigidBody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

glm::vec3 Physics::gravity() {
    World* w = world();
    return w ? w->gravity : glm::vec3(0, -9.81f, 0);
}

void Physics::setGravity(const glm::vec3& g) {
    if (World* w = world()) {
        // Stored twice: gravity() reads the World's copy, while the simulation uses the one given
        // to Bullet.
        w->gravity = g;
        w->dynamics().setGravity(toBt(g));
    }
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!validLayer(a) || !validLayer(b)) {
        Log::warning("Physics::ignoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                     std::to_string(b));
        return;
    }
    World* w = world();
    // Returns when the pair is already in the wanted state, which spares the matrixChanged() call
    // below.
    if (!w || w->allows(a, b) == !ignore) return;
    if (ignore) {
        // The matrix stays symmetric, so both rows change together. Ignoring layers 2 and 5 clears
        // bit 5 (32) in row 2 and bit 2 (4) in row 5.
        w->matrix[a] &= ~(1u << b);
        w->matrix[b] &= ~(1u << a);
    } else {
        w->matrix[a] |= 1u << b;
        w->matrix[b] |= 1u << a;
    }
    w->matrixChanged();
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
    World* w = world();
    // An invalid layer or a missing world reads as not ignored.
    return w && validLayer(a) && validLayer(b) && !w->allows(a, b);
}

uint32_t Physics::collisionMask(int layer) {
    World* w = world();
    return w && validLayer(layer) ? w->matrix[layer] : 0;
}

bool Physics::queriesHitTriggers() {
    World* w = world();
    return !w || w->queriesHitTriggers;
}

void Physics::setQueriesHitTriggers(bool on) {
    if (World* w = world()) w->queriesHitTriggers = on;
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    World* w = world();
    return w && w->raycast(origin, direction, maxDistance, layerMask, hitTriggers(*w, triggers), hit);
}

std::vector<RaycastHit> Physics::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    World* w = world();
    if (!w) return {};
    return w->raycastAll(origin, direction, maxDistance, layerMask, hitTriggers(*w, triggers));
}

namespace {
int sphereQuery(const glm::vec3& c, float radius, uint32_t mask, QueryTriggerInteraction q, Collider** out, int cap,
                std::vector<Collider*>* all) {
    World* w = world();
    // Written as a negated comparison so that NaN is turned away along with negative radii.
    if (!w || !(radius >= 0)) return 0;
    // A radius of 0 still works as a point query, because the shape gets a tiny positive size.
    btSphereShape sphere(std::max(radius, 1e-6f));
    btTransform at(btQuaternion::getIdentity(), toBt(c));
    btVector3 r(radius, radius, radius);
    return w->overlap(sphere, at, toBt(c) - r, toBt(c) + r, mask, hitTriggers(*w, q), out, cap, all);
}
int boxQuery(const glm::vec3& c, const glm::vec3& half, const glm::quat& rot, uint32_t mask, QueryTriggerInteraction q,
             Collider** out, int cap, std::vector<Collider*>* all) {
    World* w = world();
    if (!w) return 0;
    // Signs are dropped and flat sides get a minimal thickness: (-1, 0, 2) becomes (1, 0.000001,
    // 2).
    glm::vec3 h = glm::max(glm::abs(half), glm::vec3(1e-6f));
    btBoxShape box(toBt(h));
    box.setMargin(0);
    // Bullet expects a unit quaternion for a rotation, so the caller's need not be normalized.
    btTransform at(physics::detail::toBt(glm::normalize(rot)), toBt(c));
    btVector3 lo, hi;
    // The bounds are aligned to the world axes and must enclose the turned box: half extents of 1
    // turned 45 degrees about y reach about 1.414 along x and z.
    box.getAabb(at, lo, hi);
    return w->overlap(box, at, lo, hi, mask, hitTriggers(*w, q), out, cap, all);
}
} // namespace

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> all;
    // A null buffer with capacity 0 goes with the vector, which collects the results; the buffer
    // form below passes the reverse.
    sphereQuery(centre, radius, layerMask, triggers, nullptr, 0, &all);
    return all;
}

int Physics::overlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> results, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    return sphereQuery(centre, radius, layerMask, triggers, results.data(), static_cast<int>(results.size()), nullptr);
}

std::vector<Collider*> Physics::overlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> all;
    boxQuery(centre, halfExtents, orientation, layerMask, triggers, nullptr, 0, &all);
    return all;
}

int Physics::overlapBox(const glm::vec3& centre, const glm::vec3& halfExtents, std::span<Collider*> results,
                        const glm::quat& orientation, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return boxQuery(centre, halfExtents, orientation, layerMask, triggers, results.data(),
                    static_cast<int>(results.size()), nullptr);
}

void Physics::simulate(float dt) {
    if (World* w = world()) w->step(dt);
}

} // namespace kestle

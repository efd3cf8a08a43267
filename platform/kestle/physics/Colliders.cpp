// The concrete colliders and the character controller: their shapes and setters. A
// setter that keeps the value costs nothing; a new size swaps the shape at the next step.
#include "platform/kestle/GameObject.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/MeshCollider.h"
#include "platform/kestle/physics/SphereCollider.h"
#include "platform/kestle/physics/detail/World.h"

#include <algorithm>

namespace kestle {

using physics::detail::assign;
using physics::detail::World;

void BoxCollider::setCenter(const glm::vec3& c) { if (assign(center_, c)) shapeChanged(); }
void BoxCollider::setSize(const glm::vec3& s) { if (assign(size_, s)) shapeChanged(); }
ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.centre = center_;
    s.size = size_;
    return s;
}

void SphereCollider::setCenter(const glm::vec3& c) { if (assign(center_, c)) shapeChanged(); }
void SphereCollider::setRadius(float r) { if (assign(radius_, r)) shapeChanged(); }
ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.centre = center_;
    s.radius = radius_;
    return s;
}

void CapsuleCollider::setCenter(const glm::vec3& c) { if (assign(center_, c)) shapeChanged(); }
void CapsuleCollider::setRadius(float r) { if (assign(radius_, r)) shapeChanged(); }
void CapsuleCollider::setHeight(float h) { if (assign(height_, h)) shapeChanged(); }
// The axis is clamped before the comparison, so passing 7 to a capsule already on axis 2 counts as
// no change, and shape() only ever hands out 0, 1 or 2.
void CapsuleCollider::setDirection(int axis) { if (assign(direction_, std::clamp(axis, 0, 2))) shapeChanged(); }
ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.centre = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

// Dynamic bodies need the hull, so this flag affects more than the size of the shape and goes
// through structureChanged() instead of shapeChanged().
void MeshCollider::setConvex(bool on) { if (assign(convex_, on)) structureChanged(); }
void MeshCollider::setSharedMesh(const std::shared_ptr<Mesh>& m) {
    // Always: the same mesh may come back with new vertices (a deformed surface).
    mesh_ = m;
    shapeChanged();
}
// Identifies the mesh that shape() would choose now, without building anything. Both must keep the
// same order of preference: the collider's own mesh first, then the filter's, else null.
const void* MeshCollider::shapeSource() const {
    if (mesh_ || !gameObjectPtr()) return mesh_.get();
    auto* filter = gameObject().getComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}
ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.convex = convex_;
    // Holding a share of the mesh keeps the raw pointers handed out below valid even if the filter
    // or setSharedMesh() lets go of it. They last until the next shape() call replaces inUse_.
    inUse_ = mesh_;
    if (!inUse_ && gameObjectPtr())
        if (auto* filter = gameObject().getComponent<MeshFilter>()) inUse_ = filter->sharedMesh;
    // A mesh with no vertices is treated like no mesh at all: the kind becomes None and the vertex
    // and triangle pointers are not set.
    if (!inUse_ || inUse_->vertices().empty()) {
        s.kind = ColliderShape::Kind::None;
        return s;
    }
    s.vertices = &inUse_->vertices();
    s.triangles = &inUse_->triangles();
    return s;
}

void CharacterController::setCenter(const glm::vec3& c) { if (assign(center_, c)) shapeChanged(); }
void CharacterController::setRadius(float r) { if (assign(radius_, r)) shapeChanged(); }
void CharacterController::setHeight(float h) { if (assign(height_, h)) shapeChanged(); }
ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.centre = center_;
    s.radius = radius_;
    s.height = height_;
    // The controller has no direction setter; its capsule stands along y.
    s.direction = 1;
    return s;
}

int CharacterController::move(const glm::vec3& motion) {
    // Leaves before grounded_ and velocity_ are written, so both keep the values of the last move
    // that ran.
    if (!isActiveAndEnabled()) return CollidedNone;
    World* w = World::get(true);
    if (w) w->flush();
    glm::vec3 from = transform().position();
    glm::vec3 to = from + motion;
    int flags = CollidedNone;
    bool grounded = false;
    // Without a world or a record in it there is nothing to sweep against: the controller then
    // takes the whole motion, with no flags and not grounded.
    if (w && w->recOfCollider(*this)) to = w->sweepController(*this, from, motion, flags, grounded);
    transform().setPosition(to);
    grounded_ = grounded;
    float dt = Time::deltaTime();
    // Measured from the distance really covered, not the one asked for: a motion of 0.1 stopped
    // after 0.04 with dt 0.02 gives 2, not 5. A dt of zero gives zero velocity instead of a
    // division by zero.
    velocity_ = dt > 0 ? (to - from) / dt : glm::vec3(0.0f);
    // Comes after setPosition(), so that queries made before the next step find the controller at
    // its new place.
    if (w) w->refreshPose(w->recOfCollider(*this));
    return flags;
}

} // namespace kestle

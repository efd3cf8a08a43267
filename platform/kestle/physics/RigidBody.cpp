// RigidBody and HingeJoint: what they set on their Bullet records.
#include "platform/kestle/physics/RigidBody.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/physics/HingeJoint.h"
#include "platform/kestle/physics/detail/World.h"

namespace kestle {

using physics::detail::assign;
using physics::detail::toBt;
using physics::detail::toGlm;
using physics::detail::World;

namespace {
// The body in the world, after pending rebuilds; null while it is not in one.
btRigidBody* live(physics::detail::BodyRec* rec) {
    if (!rec) return nullptr;
    // A body enabled or changed earlier in the same frame is put into the world here, so the
    // caller acts on its final Bullet body and not on one about to be rebuilt.
    rec->world->flush();
    return rec->inWorld ? rec->rb.get() : nullptr;
}
} // namespace

// The record may be in use or parked. It is removed without parking here, since a parked record
// would keep a pointer to this dead component.
RigidBody::~RigidBody() {
    if (rec_) rec_->world->removeBody(rec_);
    if (parked_) parked_->world->dropParked(parked_);
}

void RigidBody::onEnabled() {
    // The world is created on first need; the result is null without an engine or during its
    // teardown, and then the body stays without a record.
    if (auto* w = World::get(true)) w->addBody(*this);
}

void RigidBody::onDisabled() {
    // Passing true parks the record, so the next enable can reuse its Bullet body.
    if (rec_) rec_->world->removeBody(rec_, true);
}

void RigidBody::changed() {
    // This just queues the object, so several setters in a row cost one rebuild.
    if (rec_) rec_->world->markDirty(*rec_->object);
}

void RigidBody::setMass(float m) { if (assign(mass_, m)) changed(); }
void RigidBody::setIsKinematic(bool on) { if (assign(isKinematic_, on)) changed(); }
void RigidBody::setUseGravity(bool on) { useGravity_ = on; } // applied at every step
void RigidBody::setDrag(float d) { if (assign(drag_, d)) changed(); }
void RigidBody::setAngularDrag(float d) { if (assign(angularDrag_, d)) changed(); }
void RigidBody::setConstraints(int c) { if (assign(constraints_, c)) changed(); }

glm::vec3 RigidBody::velocity() const {
    // Reading does not flush, so a body still waiting to be placed answers with the stored value.
    if (rec_ && rec_->inWorld) return toGlm(rec_->rb->getLinearVelocity());
    return velocity_;
}
void RigidBody::setVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (btRigidBody* rb = live(rec_); rb && !isKinematic_) {
        // The linear factor is 0 on frozen axes: with FreezePositionY, a velocity of (1, 2, 3)
        // becomes (1, 0, 3).
        rb->setLinearVelocity(toBt(v) * rb->getLinearFactor());
        // Bullet does not move a sleeping body, so it must be woken for the new velocity to show.
        rb->activate(true);
    }
}
glm::vec3 RigidBody::angularVelocity() const {
    if (rec_ && rec_->inWorld) return toGlm(rec_->rb->getAngularVelocity());
    return angularVelocity_;
}
void RigidBody::setAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (btRigidBody* rb = live(rec_); rb && !isKinematic_) {
        rb->setAngularVelocity(toBt(w) * rb->getAngularFactor());
        rb->activate(true);
    }
}

glm::vec3 RigidBody::position() const { return transform().position(); }
glm::quat RigidBody::rotation() const { return transform().rotation(); }

void RigidBody::addForce(const glm::vec3& f, ForceMode mode) {
    btRigidBody* rb = live(rec_);
    if (isKinematic_) return;
    if (!rb) {
        // Not simulated yet: impulses and velocity changes are kept for the first step.
        if (mode == ForceMode::Impulse) velocity_ += f / std::max(mass_, 1e-4f);
        else if (mode == ForceMode::VelocityChange) velocity_ += f;
        return;
    }
    btVector3 v = toBt(f);
    switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(v); break;
    // Bullet divides a force by the mass, so multiplying by it first gives the same acceleration
    // for any mass. The lower bound matches configureBody.
    case ForceMode::Acceleration: rb->applyCentralForce(v * std::max(mass_, 1e-4f)); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + v * rb->getLinearFactor()); break;
    }
    rb->activate(true);
}

void RigidBody::movePosition(const glm::vec3& p) {
    // The target waits in the record until syncFromScene applies it; a second call before that
    // replaces the first.
    if (rec_) rec_->movePos = p;
    else transform().setPosition(p);
}

void RigidBody::moveRotation(const glm::quat& q) {
    if (rec_) rec_->moveRot = q;
    else transform().setRotation(q);
}

bool RigidBody::isSleeping() const {
    return rec_ && rec_->inWorld && rec_->rb->getActivationState() == ISLAND_SLEEPING;
}
void RigidBody::sleep() {
    if (btRigidBody* rb = live(rec_); rb && !isKinematic_) {
        // Velocities are cleared first, so a later wake-up does not resume the old motion.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
    }
}
void RigidBody::wakeUp() {
    if (btRigidBody* rb = live(rec_); rb && !isKinematic_) rb->activate(true);
}

// ---- HingeJoint -----------------------------------------------------------------------
HingeJoint::~HingeJoint() {
    if (rec_) rec_->world->removeJoint(rec_);
}

void HingeJoint::onEnabled() {
    if (auto* w = World::get(true)) w->addJoint(*this);
}

void HingeJoint::onDisabled() {
    // Joint records are not parked; enabling again makes a new one.
    if (rec_) rec_->world->removeJoint(rec_);
}

} // namespace kestle

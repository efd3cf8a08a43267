/*
 * Links colliders to the physics world and passes contact events to behaviours. Enabling and
 * disabling move a collider in and out of the world, and changes made while it is inside are only
 * marked for the world to apply. The send functions pick a hook by event and run it through
 * eachBehaviour.
 */
#include "platform/kestle/Collider.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/detail/EngineImpl.h"
#include "platform/kestle/detail/ScratchCopy.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/detail/World.h"

namespace kestle {

using physics::detail::World;

Collider::~Collider() {
    if (rec_) rec_->world->removeCollider(rec_);
    // A disabled collider may still have a record the world kept for reuse; it must be dropped
    // with its owner.
    if (parked_) parked_->world->dropParked(parked_);
}

void Collider::setIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    structureChanged();
}

RigidBody* Collider::attachedRigidbody() const { return gameObjectPtr() ? gameObject().getComponent<RigidBody>() : nullptr; }

void Collider::onEnabled() {
    // With no world available the collider simply stays out and rec_ remains null, which the other
    // methods check for.
    if (auto* w = World::get(true)) w->addCollider(*this);
}

void Collider::onDisabled() {
    if (rec_) rec_->world->removeCollider(rec_, true);
}

void Collider::shapeChanged() {
    if (rec_) rec_->world->markReshape(rec_);
}

void Collider::structureChanged() {
    // Marks the whole object, not just this collider. Outside the world there is nothing to mark.
    if (rec_) rec_->world->markDirty(*rec_->object);
}

namespace {
// Nothing is delivered to a destroyed or inactive object, exit events included. The enabled flag
// is not tested, so disabled behaviours are called too.
template <class Fn> void eachBehaviour(GameObject& self, const char* what, Fn&& fn) {
    if (self.isDestroyed() || !self.activeInHierarchy()) return;
    detail::ScratchCopy comps(self.components()); // a hook may add or destroy components
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // The copy can still hold a behaviour that an earlier hook in this loop destroyed.
        if (!b || b->isDestroyed()) continue;
        detail::safeCall(what, *b, [&] { fn(*b); });
    }
}
} // namespace

void sendTrigger(GameObject& self, Collider& other, ContactEvent e) {
    switch (e) {
    case ContactEvent::Enter: eachBehaviour(self, "onContactBegin", [&](Behaviour& b) { b.onContactBegin(other); }); break;
    case ContactEvent::Stay: eachBehaviour(self, "onContactStay", [&](Behaviour& b) { b.onContactStay(other); }); break;
    case ContactEvent::Exit: eachBehaviour(self, "onContactEnd", [&](Behaviour& b) { b.onContactEnd(other); }); break;
    }
}

void sendCollision(GameObject& self, Collision& c, ContactEvent e) {
    switch (e) {
    case ContactEvent::Enter: eachBehaviour(self, "onCollideBegin", [&](Behaviour& b) { b.onCollideBegin(c); }); break;
    case ContactEvent::Stay: eachBehaviour(self, "onCollideStay", [&](Behaviour& b) { b.onCollideStay(c); }); break;
    case ContactEvent::Exit: eachBehaviour(self, "onCollideEnd", [&](Behaviour& b) { b.onCollideEnd(c); }); break;
    }
}

} // namespace kestle

/*
 * Sends begin and stay contacts to the same callback, which gets no sign of which one occurred;
 * with none set they are dropped.
 */
#include "gameplay/props/PhysicsTrigger.h"

#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(PhysicsTrigger) {}

void PhysicsTrigger::onContactBegin(kestle::Collider& other) {
    if (triggerCallback) triggerCallback(other);
}

void PhysicsTrigger::onContactStay(kestle::Collider& other) {
    if (triggerCallback) triggerCallback(other);
}

/*
 * Sets the floor object's local position from the hole's contact begin and end; both positions are
 * absolute, so the floor has to rest at local zero in its parent.
 */
#include "gameplay/props/GrinderFloorObjectScript.h"

#include "gameplay/hole/playerHoleRealScript.h"

#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(GrinderFloorObjectScript) { c.field("realFloorObject", &GrinderFloorObjectScript::realFloorObject); }

void GrinderFloorObjectScript::onContactBegin(kestle::Collider& other) {
    if (!other.gameObject().getComponent<playerHoleRealScript>()) return;
    // A floor object that is unset or gone makes the contact do nothing.
    if (auto* floor = realFloorObject.get()) floor->transform().setLocalPosition({0, -0.1f, 0});
}

void GrinderFloorObjectScript::onContactEnd(kestle::Collider& other) {
    if (!other.gameObject().getComponent<playerHoleRealScript>()) return;
    if (auto* floor = realFloorObject.get()) floor->transform().setLocalPosition({0, 0, 0});
}

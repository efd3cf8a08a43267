/*
 * Switches a rigid body between falling, resting and swallowed through its kinematic and gravity
 * flags; a kinematic body does not respond to gravity, so fallBody has to clear that flag too.
 */
#include "gameplay/eat/BodyStates.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/physics/RigidBody.h"

namespace eat {

void fallBody(kestle::RigidBody& body) {
    body.setIsKinematic(false);
    body.setUseGravity(true);
}

void restBody(kestle::RigidBody& body) {
    body.setIsKinematic(true);
    body.setUseGravity(false);
}

void putAwaySwallowed(kestle::RigidBody& body) {
    body.setIsKinematic(false);
    body.setUseGravity(false);
    body.gameObject().setActive(false);
}

} // namespace eat

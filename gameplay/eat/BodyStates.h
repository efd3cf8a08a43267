// The rigid-body states a swallowable object (prop or letter) goes through.
#pragma once

namespace kestle { class RigidBody; }

namespace eat {

// Hit: falls under gravity.
void fallBody(kestle::RigidBody& body);
// At rest where it stopped: kinematic, no gravity, until the hole touches it again.
void restBody(kestle::RigidBody& body);
// Swallowed below -3: no longer kinematic nor falling, and its object is hidden.
void putAwaySwallowed(kestle::RigidBody& body);

} // namespace eat

// Small helpers the gameplay scripts share: showing an object held by handle, telling
// the player's hole among the colliders met, a random rotation.
#pragma once
#include "gameplay/hole/playerHoleRealScript.h"

#include "framework/utils/Tools.h"
#include "platform/kestle/Collider.h"
#include "platform/kestle/GameObject.h"

#include <glm/vec3.hpp>

namespace gameplay {

// Turns the object on or off; nothing when it is gone.
inline void show(const kestle::Handle<kestle::GameObject>& h, bool on) {
    if (auto* o = h.get()) o->setActive(on);
}

// The collider met belongs to the player's hole.
inline bool isHole(const kestle::Collider& other) {
    return other.gameObject().getComponent<playerHoleRealScript>() != nullptr;
}

// Euler angles of whole degrees, each drawn from 0 .. maxDegrees.
inline glm::vec3 randomAngles(int maxDegrees = 360) {
    return {float(Tools::random(0, maxDegrees)), float(Tools::random(0, maxDegrees)), float(Tools::random(0, maxDegrees))};
}

} // namespace gameplay

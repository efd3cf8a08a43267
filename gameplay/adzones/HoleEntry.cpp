/*
 * Maps a collider to the hole that owns it, comparing layers first so that other colliders return
 * null without a search up the parents.
 */
#include "gameplay/adzones/HoleEntry.h"

#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"

#include "platform/kestle/GameObject.h"

namespace adzones {

playerHoleRealScript* holeOf(kestle::Collider& other) {
    if (other.gameObject().layer() != kestle::LayerMask::nameToLayer(EatableObjectScript::kEatCheckLayer)) return nullptr;
    return other.gameObject().getComponentInParent<playerHoleRealScript>();
}

} // namespace adzones

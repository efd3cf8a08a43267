// How the in-world zones and skin showcases recognise the player's hole entering their
// trigger: a collider on the hole's eat-check layer ("HoleHitEatCheck") whose object,
// or an ancestor, carries playerHoleRealScript. Testing one layer keeps a hole with
// several colliders (eat check, money check, body) from entering a zone several times.
#pragma once
#include "platform/kestle/Collider.h"

class playerHoleRealScript;

namespace adzones {

// The hole entering with this collider, or null.
playerHoleRealScript* holeOf(kestle::Collider& other);

} // namespace adzones

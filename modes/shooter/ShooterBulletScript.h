// A bullet of the shooter mode. It carries the level of the unit that fired it; the
// stage view moves and recycles it, and its collider hits the targets.
#pragma once
#include "platform/kestle/Component.h"

class ShooterBulletScript : public kestle::Behaviour {
public:
    int lv = 0;
};

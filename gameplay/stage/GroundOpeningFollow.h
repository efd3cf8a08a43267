// Keeps a ground collider's first opening under the hole: each physics step it moves to
// the hole object's position with a radius of `radius` times the hole's scale, so props
// fall through the ground only where the hole is, as wide as the hole has grown.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

class GroundOpeningFollow : public kestle::Behaviour {
public:
    kestle::Handle<kestle::GameObject> hole;
    float radius = 1.2f; // at hole scale 1

    void onPhysicsStep() override;
};

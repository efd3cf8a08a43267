// The grinder's floor: it sinks a little (0.1) while the hole stands on it, so the hole
// shows over it, and comes back when the hole leaves.
#pragma once
#include "platform/kestle/Collider.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

class GrinderFloorObjectScript : public kestle::Behaviour {
public:
    kestle::Handle<kestle::GameObject> realFloorObject;

    void onContactBegin(kestle::Collider& other) override;
    void onContactEnd(kestle::Collider& other) override;
};

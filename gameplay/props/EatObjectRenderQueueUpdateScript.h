// Puts the shared materials of its object's mesh renderer in the swallowable objects'
// draw queue (2490) at start, for objects drawn like props without being one.
#pragma once
#include "platform/kestle/Component.h"

class EatObjectRenderQueueUpdateScript : public kestle::Behaviour {
public:
    void onBegin() override;
};

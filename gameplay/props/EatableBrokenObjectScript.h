// A breakable group of swallowable objects: when the tornado or the cleaner takes one of
// them, the whole group drops (once): the camera shakes, the phone buzzes and every
// swallowable object of the group that is still there gets gravity.
#pragma once
#include "platform/kestle/Component.h"

class EatableBrokenObjectScript : public kestle::Behaviour {
public:
    bool bEnabledGravity = false;
    void enableChildrenGravity();
};

// Where the cleaner attachment's swallowed objects fly to; its particle shows while the
// joystick is held (the hole calls show/hide when a drag starts and ends).
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

class CleanerEatHolderScript : public kestle::Behaviour {
public:
    kestle::Handle<kestle::GameObject> eatParticle;
    void showEatParticle();
    void hideEatParticle();
};

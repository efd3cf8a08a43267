// The beam point on the flying saucer's model: walkers beamed up fly to its position.
// Its particle is template data; showing and hiding it does nothing.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

class UFOEatHolderScript : public kestle::Behaviour {
public:
    kestle::Handle<kestle::GameObject> eatParticle;
    void showEatParticle() {}
    void hideEatParticle() {}
};

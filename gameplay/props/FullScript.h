// A looping "full" animation of two parts: each time its object becomes active it starts
// (once) both parts swinging about their starting places, in opposite phase.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/tween/Sequence.h"

#include <glm/glm.hpp>

class FullScript : public kestle::Behaviour {
public:
    kestle::Handle<kestle::GameObject> uObj, pObj;
    glm::vec3 uObjOoriginPos{0.0f}, pObjOoriginPos{0.0f};
    tween::SequencePtr uObjSeq, pObjSeq;

    void onBegin() override;
    void onEnabled() override;

private:
    void startAnimation();
    bool originsStored_ = false;
};

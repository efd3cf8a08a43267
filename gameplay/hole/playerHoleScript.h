// The hole's root component, on the object the stage controller moves with its
// character controller. Every frame it places the hole object (holeSceneObject, which
// carries playerHoleRealScript) at the root; in modes 26 and 28 4 units further along z.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

#include <glm/glm.hpp>

class playerHoleScript : public kestle::Behaviour {
public:
    kestle::Handle<kestle::GameObject> holeSceneObject;

    void onFrame() override { adaptRealHolePosition(); }
    // Places the hole object at the root now (modes 26 and 28: 4 further along z).
    void adaptRealHolePosition();
    // Where the money machine's bills start: the root raised by 0.3.
    glm::vec3 getMoneyMachineBeginWp() const;
};

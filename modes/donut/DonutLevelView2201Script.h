// The first donut stage's view: at camera step 1 the walls of that step stop blocking
// (their pieces go to the physics layer "Default"). Its other steps and QTEs are the
// base view's.
#pragma once
#include "modes/donut/DonutLevelViewScript.h"

class DonutLevelView2201Script : public DonutLevelViewScript {
public:
    kestle::Handle<kestle::GameObject> cameraStep0WallContainer;
    kestle::Handle<kestle::GameObject> cameraStep1WallContainer;
    kestle::Handle<kestle::GameObject> cameraStep2WallContainer;

    void execCameraStep1() override;
};

namespace donut {
// Puts every direct child of `container` (when set) on the physics layer "Default".
void releaseWalls(kestle::GameObject* container);
} // namespace donut

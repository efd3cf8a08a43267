/*
 * Opens the way at camera step 1 by moving that step's wall pieces to another physics layer,
 * through a helper other donut views can call.
 */
#include "modes/donut/DonutLevelView2201Script.h"

KESTLE_COMPONENT(DonutLevelView2201Script) {
    DonutLevelViewScript::describe(c);
    c.field("cameraStep0WallContainer", &DonutLevelView2201Script::cameraStep0WallContainer);
    c.field("cameraStep1WallContainer", &DonutLevelView2201Script::cameraStep1WallContainer);
    c.field("cameraStep2WallContainer", &DonutLevelView2201Script::cameraStep2WallContainer);
}

namespace donut {
// An unset container handle arrives as null and changes nothing, so the view works without one.
void releaseWalls(kestle::GameObject* container) {
    if (!container) return;
    const int layer = kestle::LayerMask::nameToLayer("Default");
    for (int i = 0; i < container->childCount(); ++i)
        if (auto* wall = container->child(i)) wall->setLayer(layer);
}
} // namespace donut

void DonutLevelView2201Script::execCameraStep1() { donut::releaseWalls(cameraStep1WallContainer.get()); }

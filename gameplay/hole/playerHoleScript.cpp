/*
 * Copies the root's position to the hole object, so whatever moves the root decides where the hole
 * appears; its rotation and scale are left as they are.
 */
#include "gameplay/hole/playerHoleScript.h"

#include "progress/mgrGame.h"

#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(playerHoleScript) { c.field("holeSceneObject", &playerHoleScript::holeSceneObject); }

void playerHoleScript::adaptRealHolePosition() {
    auto* hole = holeSceneObject.get();
    if (!hole) return;
    // p is a copy, so the shift below moves only the hole object.
    glm::vec3 p = transform().position();
    if (mgrGame::usingModeId == 26 || mgrGame::usingModeId == 28) p.z += 4;
    hole->transform().setPosition(p);
}

glm::vec3 playerHoleScript::getMoneyMachineBeginWp() const { return transform().position() + glm::vec3(0, 0.3f, 0); }

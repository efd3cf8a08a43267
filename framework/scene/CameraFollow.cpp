/*
 * Puts the wanted pose on the transform itself, reads it back, then sets a blend of it with the
 * pose saved beforehand; only the final two writes decide where the object ends the frame.
 */
#include "framework/scene/CameraFollow.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

KESTLE_COMPONENT(CameraFollow) {
    c.field("offset", &CameraFollow::offset);
    c.field("euler", &CameraFollow::euler);
    c.field("dis", &CameraFollow::dis);
    c.field("target", &CameraFollow::target);
    c.field("lockY", &CameraFollow::lockY);
    c.field("lerp", &CameraFollow::lerp);
}

void CameraFollow::onFrame() {
    auto* t = target.get();
    if (!t) return;
    auto& self = transform();
    const glm::vec3 oldPos = self.position();
    const glm::quat oldRot = self.rotation();

    // Turned first, because forward() and rotation() below must already reflect euler.
    self.setEulerAngles(euler);
    glm::vec3 aim = t->position();
    if (lockY) aim.y = 0;
    glm::vec3 place = aim - self.forward() * dis;
    place += self.rotation() * offset;
    const glm::quat newRot = self.rotation();

    // The share is per frame and not scaled by frame time: at 0.5 with a still target, a quarter
    // of the gap is left after two frames.
    const float k = std::clamp(lerp, 0.0f, 1.0f);
    self.setPosition(oldPos + (place - oldPos) * k);
    // The normalised linear blend of the two rotations, along the shorter way.
    glm::quat to = glm::dot(oldRot, newRot) < 0 ? -newRot : newRot;
    self.setRotation(glm::normalize(oldRot * (1 - k) + to * k));
}

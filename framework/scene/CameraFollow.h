// Follows a target from behind: each frame the object turns to `euler`, stands `dis`
// behind the target along its own forward (the target's height taken as 0 with lockY),
// moves by `offset` along its own axes, and then blends from where it was towards that
// place by `lerp` (clamped to 0..1; 1 jumps, 0 never moves). Without a target it stays.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/Transform.h"

#include <glm/vec3.hpp>

class CameraFollow : public kestle::Behaviour {
public:
    glm::vec3 offset{0.0f};
    glm::vec3 euler{0.0f};
    float dis = 1.0f;
    kestle::Handle<kestle::Transform> target;
    bool lockY = false;
    float lerp = 0.5f;

    void onFrame() override;
};

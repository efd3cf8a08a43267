// Keeps the object at its target's position plus `offset` every frame; the offset is set
// to (0, -1.1, 0) when the behaviour starts.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/Transform.h"

#include <glm/vec3.hpp>

class FollowTarget : public kestle::Behaviour {
public:
    glm::vec3 offset{0.0f};
    kestle::Handle<kestle::Transform> target;

    void onBegin() override { offset = {0.0f, -1.1f, 0.0f}; }
    void onFrame() override;
};

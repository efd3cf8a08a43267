// Physics settings carried by content: a scene or template object with this component
// sets the world's gravity and the layer pairs that do not touch when it is created.
//   {"type": "PhysicsSettings", "fields": {"gravity": [0, -88, 0],
//     "ignoreLayerCollisions": [["HoleHitEatCheck", "Ground"], [8, 9]]}}
// Layers are given by name or number; an unknown one is logged and skipped.
#pragma once
#include "platform/kestle/Component.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace kestle {

class PhysicsSettings : public Behaviour {
public:
    glm::vec3 gravity{0, -9.81f, 0};
    std::vector<std::vector<std::string>> ignoreLayerCollisions;
    void onCreated() override;
};

} // namespace kestle

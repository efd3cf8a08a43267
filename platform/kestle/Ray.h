// A half-line in world space: camera picking and physics queries.
#pragma once
#include <glm/glm.hpp>

namespace kestle {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1}; // unit length
    glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

} // namespace kestle

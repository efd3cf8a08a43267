/*
 * Searches an object tree by name, hands layer changes to the engine and computes the turn between
 * two directions.
 */
#include "framework/utils/Tools3D.h"

#include <algorithm>
#include <cmath>

kestle::Transform* Tools3D::findChild(kestle::Transform* root, std::string_view childName) {
    if (!root) return nullptr;
    if (root->gameObject().name() == childName) return root;
    // Each branch is searched to its end first, so a deep match under an earlier child wins over a
    // later direct child.
    for (int i = 0; i < root->childCount(); ++i)
        if (auto* found = findChild(root->getChild(i), childName)) return found;
    return nullptr;
}

void Tools3D::setAllLayer(kestle::GameObject* go, int layer) {
    if (go) go->setLayerRecursively(layer);
}

glm::quat Tools3D::createQuaternionFromTo(const glm::vec3& from, const glm::vec3& to, float& angle) {
    double lengths = static_cast<double>(glm::length(from)) * static_cast<double>(glm::length(to));
    if (lengths < 1e-15) {
        angle = 0;
    } else {
        // Rounding can push the quotient slightly past 1, where acos gives NaN, hence the clamp.
        double cosine = std::clamp(static_cast<double>(glm::dot(from, to)) / lengths, -1.0, 1.0);
        angle = static_cast<float>(std::acos(cosine) * 57.29578);
    }
    glm::vec3 axis = glm::cross(from, to);
    float len = glm::length(axis);
    axis = len <= 1e-5f ? glm::vec3(0) : axis / len;
    if (axis == glm::vec3(0)) return glm::quat(1, 0, 0, 0); // no axis: no turn
    return glm::angleAxis(glm::radians(angle), axis);
}

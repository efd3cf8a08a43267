// Declarations of the engine's own components to the registry.
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Transform.h"

namespace kestle::detail {

void declareBuiltinComponents() {
    ComponentRegistry::declare<Transform>("Transform", [](ClassBuilder<Transform>& c) {
        c.property<glm::vec3>("localPosition", &Transform::localPosition, &Transform::setLocalPosition);
        c.property<glm::quat>("localRotation", &Transform::localRotation, &Transform::setLocalRotation);
        c.property<glm::vec3>("localScale", &Transform::localScale, &Transform::setLocalScale);
    });
}

} // namespace kestle::detail

// Declarations of the engine's own components to the registry. They are declared from
// one function (called on the registry's first lookup) rather than from static
// initialisers, so they are present however the library is linked.
#include "platform/kestle/Audio.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Transform.h"

namespace kestle::detail {

void declarePhysicsComponents(); // physics/Registry.cpp: bodies, colliders, joints
void declareRenderComponents(); // BuiltinsRender.cpp: render data and the animator

void declareBuiltinComponents() {
    declarePhysicsComponents();
    ComponentRegistry::declare<Transform>("Transform", [](ClassBuilder<Transform>& c) {
        c.property<glm::vec3>("localPosition", &Transform::localPosition, &Transform::setLocalPosition);
        c.property<glm::quat>("localRotation", &Transform::localRotation, &Transform::setLocalRotation);
        c.property<glm::vec3>("localScale", &Transform::localScale, &Transform::setLocalScale);
    });
    ComponentRegistry::declare<AudioSource>("AudioSource", [](ClassBuilder<AudioSource>& c) {
        c.field("clip", &AudioSource::clip);
        c.field("volume", &AudioSource::volume);
        c.field("pitch", &AudioSource::pitch);
        c.field("loop", &AudioSource::loop);
        c.field("mute", &AudioSource::mute);
        c.field("playOnAwake", &AudioSource::playOnAwake);
        c.field("bypassEffects", &AudioSource::bypassEffects);
    });
    declareRenderComponents();
}

} // namespace kestle::detail

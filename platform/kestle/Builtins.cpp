// Declarations of the engine's own components to the registry. They are declared from
// one function (called on the registry's first lookup) rather than from static
// initialisers, so they are present however the library is linked.
#include "platform/kestle/Audio.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Light.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/TextMesh.h"
#include "platform/kestle/Transform.h"

namespace kestle::detail {

void declarePhysicsComponents(); // platform/kestle/physics/Registry.cpp

void declareBuiltinComponents() {
    declarePhysicsComponents();
    ComponentRegistry::declare<Transform>("Transform", [](ClassBuilder<Transform>& c) {
        c.property<glm::vec3>("localPosition", &Transform::localPosition, &Transform::setLocalPosition);
        c.property<glm::quat>("localRotation", &Transform::localRotation, &Transform::setLocalRotation);
        c.property<glm::vec3>("localScale", &Transform::localScale, &Transform::setLocalScale);
    });
    ComponentRegistry::declare<Camera>("Camera", [](ClassBuilder<Camera>& c) {
        c.field("fieldOfView", &Camera::fieldOfView);
        c.field("nearClipPlane", &Camera::nearClipPlane);
        c.field("farClipPlane", &Camera::farClipPlane);
        c.field("depth", &Camera::depth);
        c.field("cullingMask", &Camera::cullingMask);
        c.field("backgroundColor", &Camera::backgroundColor);
    });
    ComponentRegistry::declare<MeshFilter>("MeshFilter", [](ClassBuilder<MeshFilter>& c) { c.field("mesh", &MeshFilter::mesh); });
    ComponentRegistry::declare<Renderer>("Renderer", [](ClassBuilder<Renderer>& c) {
        c.field("materials", &Renderer::sharedMaterials);
        c.field("castShadows", &Renderer::castShadows);
        c.field("receiveShadows", &Renderer::receiveShadows);
        c.field("sortingOrder", &Renderer::sortingOrder);
    });
    ComponentRegistry::declare<MeshRenderer>("MeshRenderer", [](ClassBuilder<MeshRenderer>& c) { c.base<Renderer>(); });
    ComponentRegistry::declare<Light>("Light", [](ClassBuilder<Light>& c) {
        c.field("type", &Light::type);
        c.field("color", &Light::color);
        c.field("intensity", &Light::intensity);
        c.field("range", &Light::range);
        c.field("spotAngle", &Light::spotAngle);
        c.field("shadows", &Light::shadows);
        c.field("cullingMask", &Light::cullingMask);
    });
    ComponentRegistry::declare<TextMesh>("TextMesh", [](ClassBuilder<TextMesh>& c) {
        c.field("text", &TextMesh::text);
        c.field("fontSize", &TextMesh::fontSize);
        c.field("characterSize", &TextMesh::characterSize);
        c.field("color", &TextMesh::color);
        c.field("anchor", &TextMesh::anchor);
        c.field("font", &TextMesh::font);
    });
    ComponentRegistry::declare<ParticleSystem>("ParticleSystem", [](ClassBuilder<ParticleSystem>& c) {
        c.field("duration", &ParticleSystem::duration);
        c.field("loop", &ParticleSystem::loop);
        c.field("playOnAwake", &ParticleSystem::playOnAwake);
        c.field("startSize", &ParticleSystem::startSize);
        c.field("simulationSpeed", &ParticleSystem::simulationSpeed);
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
}

} // namespace kestle::detail

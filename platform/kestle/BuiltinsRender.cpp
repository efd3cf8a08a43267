// Declarations of the engine's render-data components and the animator to the registry
// (called from declareBuiltinComponents, like the other built-ins). Field names are the
// ones templates use; docs/kestle-templates.md lists them.
#include "platform/kestle/Animator.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Light.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/SpriteRenderer.h"
#include "platform/kestle/TextMesh.h"
#include "platform/kestle/TrailRenderer.h"

namespace kestle::detail {

// Hands the registry a name and a describe function for each class. A lookup in
// ComponentRegistry.cpp runs an entry's describe step the first time that class is found, so this
// function registers the classes and their field lists are built on demand. The strings are the
// keys templates use, so a member can be renamed here without touching them, while a changed
// string breaks the templates that set it.
void declareRenderComponents() {
    ComponentRegistry::declare<Camera>("Camera", [](ClassBuilder<Camera>& c) {
        // The picking maths in Camera.cpp reads fieldOfView (vertical degrees) while orthographic
        // is false and orthographicSize while it is true; the value not in use is ignored there.
        c.field("fieldOfView", &Camera::fieldOfView);
        c.field("orthographic", &Camera::orthographic);
        // Half the view height in world units, so the default of 5 spans 10 units from the bottom
        // of the screen to the top.
        c.field("orthographicSize", &Camera::orthographicSize);
        // Also the depth at which screenPointToRay places the ray origin, so changing it moves
        // where picking starts.
        c.field("nearClipPlane", &Camera::nearClipPlane);
        c.field("farClipPlane", &Camera::farClipPlane);
        c.field("depth", &Camera::depth);
        c.field("cullingMask", &Camera::cullingMask);
        c.field("backgroundColor", &Camera::backgroundColor);
    });
    // The key is "mesh" although the member is sharedMesh; SkinnedMeshRenderer uses the same key
    // for its own mesh.
    ComponentRegistry::declare<MeshFilter>("MeshFilter", [](ClassBuilder<MeshFilter>& c) { c.field("mesh", &MeshFilter::sharedMesh); });
    // The fields common to renderers are listed once here, and the derived classes below take them
    // up through base<Renderer>(). A field added here therefore reaches the mesh, skinned, sprite
    // and trail renderers together.
    ComponentRegistry::declare<Renderer>("Renderer", [](ClassBuilder<Renderer>& c) {
        c.field("materials", &Renderer::sharedMaterials);
        c.field("castShadows", &Renderer::castShadows);
        c.field("receiveShadows", &Renderer::receiveShadows);
        c.field("sortingOrder", &Renderer::sortingOrder);
    });
    // Adds nothing to the shared renderer fields; the mesh key belongs to MeshFilter, whereas
    // SkinnedMeshRenderer carries its own.
    ComponentRegistry::declare<MeshRenderer>("MeshRenderer", [](ClassBuilder<MeshRenderer>& c) { c.base<Renderer>(); });
    ComponentRegistry::declare<SkinnedMeshRenderer>("SkinnedMeshRenderer", [](ClassBuilder<SkinnedMeshRenderer>& c) {
        c.base<Renderer>();
        c.field("mesh", &SkinnedMeshRenderer::sharedMesh);
        c.field("rootBone", &SkinnedMeshRenderer::rootBone);
    });
    ComponentRegistry::declare<SpriteRenderer>("SpriteRenderer", [](ClassBuilder<SpriteRenderer>& c) {
        c.base<Renderer>();
        c.field("sprite", &SpriteRenderer::sprite);
        c.field("color", &SpriteRenderer::color);
        c.field("flipX", &SpriteRenderer::flipX);
        c.field("flipY", &SpriteRenderer::flipY);
    });
    ComponentRegistry::declare<TrailRenderer>("TrailRenderer", [](ClassBuilder<TrailRenderer>& c) {
        c.base<Renderer>();
        c.field("time", &TrailRenderer::time);
        c.field("minVertexDistance", &TrailRenderer::minVertexDistance);
        c.field("startWidth", &TrailRenderer::startWidth);
        c.field("endWidth", &TrailRenderer::endWidth);
        c.field("emitting", &TrailRenderer::emitting);
    });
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
    ComponentRegistry::declare<Animator>("Animator", [](ClassBuilder<Animator>& c) {
        c.field("controller", &Animator::controller);
        c.field("speed", &Animator::speed);
        c.field("keepStateOnDisable", &Animator::keepStateOnDisable);
    });
}

} // namespace kestle::detail

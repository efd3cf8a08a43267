/*
 * Drives two kinds of water surface. WaterScript starts one endless offset tween per layer and
 * kills them on removal. StylizedWaterScript picks the vertices near the centre once in onBegin,
 * and onFrame places them anew from their stored originals whenever the centre or the scale
 * changes. onFrame and the touch methods each edit a copy of the vertices and hand it to
 * writeMesh.
 */
#include "gameplay/props/WaterScript.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/tween/Ease.h"

#include <glm/geometric.hpp>

KESTLE_COMPONENT(WaterScript) {
    c.field("waterMeshrenderer1", &WaterScript::waterMeshrenderer1);
    c.field("waterMeshrenderer2", &WaterScript::waterMeshrenderer2);
}

KESTLE_COMPONENT(StylizedWaterScript) {
    c.field("meshFilter", &StylizedWaterScript::meshFilter);
    c.field("meshCollider", &StylizedWaterScript::meshCollider);
    c.field("radius", &StylizedWaterScript::radius);
    c.field("speed", &StylizedWaterScript::speed);
    c.field("centerSpeedRatio", &StylizedWaterScript::centerSpeedRatio);
    c.field("holeCenter", &StylizedWaterScript::holeCenter);
}

// ---- scrolling layers -----------------------------------------------------------------

void WaterScript::onBegin() {
    for (auto* handle : {&waterMeshrenderer1, &waterMeshrenderer2}) {
        auto* renderer = handle->get();
        kestle::Material* m = renderer ? renderer->material() : nullptr;
        if (!m) continue;
        // The tween can outlast the renderer, so the lambdas hold a handle by value and look the
        // material up at each step; once the renderer is gone nothing is written.
        kestle::Handle<kestle::MeshRenderer> r = *handle;
        // From an offset of zero this is 0.02 a second on each axis. The jump back spans 10 whole
        // texture lengths, so it does not show on a repeating texture.
        auto scroll = tween::to<glm::vec2>(
            [r]() -> glm::vec2 {
                auto* mr = r.get();
                auto* mat = mr ? mr->material() : nullptr;
                return mat ? mat->mainTextureOffset : glm::vec2(0.0f);
            },
            [r](const glm::vec2& v) {
                auto* mr = r.get();
                if (auto* mat = mr ? mr->material() : nullptr) mat->mainTextureOffset = v;
            },
            glm::vec2(-10.0f, 10.0f), kScrollSeconds);
        scroll->setEase(tween::Ease::Linear)->setLoops(-1, tween::LoopType::Restart);
        scroll->setTarget(kestle::Handle<kestle::Object>(renderer));
        scrolls_.push_back(scroll);
    }
}

void WaterScript::onRemoved() {
    // These loops never finish by themselves, so removal has to stop them.
    for (auto& t : scrolls_)
        if (t) t->kill();
    scrolls_.clear();
}

// ---- the opening ------------------------------------------------------------------------

void StylizedWaterScript::onBegin() {
    holeVertices.clear();
    holeVerticesOriginDict.clear();
    localToWorld = transform().localToWorldMatrix();
    auto* filter = meshFilter.get();
    if (!filter) {
        kestle::Log::error("StylizedWaterScript: no meshFilter on " + gameObject().name());
        return;
    }
    mesh = filter->mesh();
    auto* centre = holeCenter.get();
    if (!centre) {
        kestle::Log::error("StylizedWaterScript: no holeCenter on " + gameObject().name());
        return;
    }
    const glm::vec3 c = centre->position();
    const auto& vertices = mesh->vertices();
    for (int i = 0; i < static_cast<int>(vertices.size()); ++i) {
        currentVertexPosition = vertices[static_cast<size_t>(i)];
        const glm::vec3 world = glm::vec3(localToWorld * glm::vec4(currentVertexPosition, 1.0f));
        // World positions are compared, so radius is in world units whatever the surface's scale;
        // a vertex exactly at the radius stays out.
        if (glm::distance(world, c) < radius) {
            holeVertices.push_back(i);
            holeVerticesOriginDict[std::to_string(i)] = currentVertexPosition;
        }
    }
}

// Callers check that mesh is set before they come here; the filter and the collider are each
// optional.
void StylizedWaterScript::writeMesh(std::vector<glm::vec3> vertices) {
    mesh->setVertices(std::move(vertices));
    if (auto* filter = meshFilter.get()) filter->setMesh(mesh);
    if (auto* collider = meshCollider.get()) collider->setSharedMesh(mesh);
}

void StylizedWaterScript::onFrame() {
    auto* centre = holeCenter.get();
    if (!mesh || !centre || holeVertices.empty()) return;
    const glm::vec3 lp = centre->localPosition();
    const glm::vec3 scale = transform().localScale();
    // Unchanged inputs give the same vertices: nothing to write.
    if (placedBy_ && placedBy_->first == lp && placedBy_->second == scale) return;
    placedBy_ = std::pair{lp, scale};
    // A zero scale on either axis cannot be divided by; the vertices then stay where they are.
    if (scale.x == 0 || scale.z == 0) return;
    // Vertices are in mesh space, so the scale is taken out: a centre at x 4, z 6 under scale x 2,
    // z 3 shifts them by 2 and 2. Height is left alone.
    const glm::vec3 shift(lp.x / scale.x, 0.0f, lp.z / scale.z);
    std::vector<glm::vec3> vertices = mesh->vertices();
    // Adding to the stored originals, not to the present vertices, keeps the shift from piling up.
    for (int i : holeVertices) vertices[static_cast<size_t>(i)] = holeVerticesOriginDict[std::to_string(i)] + shift;
    writeMesh(std::move(vertices));
}

void StylizedWaterScript::touchMove() {
    auto* centre = holeCenter.get();
    if (!mesh || kestle::Input::touchCount() < 1) return;
    const glm::vec2 d = kestle::Input::getTouch(0).deltaPosition;
    touchX = d.x;
    touchY = d.y;
    const float dt = kestle::Time::deltaTime();
    std::vector<glm::vec3> vertices = mesh->vertices();
    for (int i : holeVertices) {
        // With a touch movement of (10, 4), speed 5 and 0.02 s, each vertex moves by (-1, 0.4, 0)
        // in mesh space.
        vertices[static_cast<size_t>(i)] += glm::vec3(-d.x * speed * dt, d.y * speed * dt, 0.0f);
        if (centre) centre->setPosition(centre->position() + glm::vec3(-d.x, 0.0f, -d.y) * speed / centerSpeedRatio * dt);
    }
    writeMesh(std::move(vertices));
}

void StylizedWaterScript::touchMoveRaw() {
    if (!mesh) return;
    std::vector<glm::vec3> vertices = mesh->vertices();
    for (int i : holeVertices) vertices[static_cast<size_t>(i)] += glm::vec3(-touchX, touchY, 0.0f);
    writeMesh(std::move(vertices));
}

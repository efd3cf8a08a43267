// Water surfaces of a stage view.
//
// WaterScript: two layers whose main textures scroll endlessly (each renderer's own
// material's offset runs to (-10, 10) over 500 s, linearly, and starts again).
//
// StylizedWaterScript: a water mesh with an opening that follows a centre point (the
// hole's centre, holeCenter). At start it collects the vertices whose world position
// lies within `radius` of the centre; every frame they are moved with the centre's
// local position (divided by the surface's local scale), and the mesh collider, when
// there is one, is given the deformed mesh. A centre that does not move leaves the
// mesh as it was. The touch controls move the opening by the first touch (nothing in
// the game calls them).
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/Transform.h"
#include "platform/kestle/physics/MeshCollider.h"
#include "platform/tween/Tween.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WaterScript : public kestle::Behaviour {
public:
    static constexpr float kScrollSeconds = 500.0f;

    kestle::Handle<kestle::MeshRenderer> waterMeshrenderer1, waterMeshrenderer2;

    void onBegin() override;
    void onRemoved() override;

private:
    std::vector<tween::TweenPtr> scrolls_;
};

class StylizedWaterScript : public kestle::Behaviour {
public:
    kestle::Handle<kestle::MeshFilter> meshFilter;
    kestle::Handle<kestle::MeshCollider> meshCollider;
    float radius = 20;
    float speed = 5;
    float centerSpeedRatio = 9;
    kestle::Handle<kestle::Transform> holeCenter;
    std::shared_ptr<kestle::Mesh> mesh;
    std::vector<int> holeVertices;
    std::map<std::string, glm::vec3> holeVerticesOriginDict; // by vertex index as decimal text
    glm::mat4 localToWorld{1.0f};
    glm::vec3 currentVertexPosition{0.0f};
    float touchX = 0, touchY = 0;

    void onBegin() override;
    void onFrame() override;

    // The first touch's movement moves the opening (by frame time) and the centre.
    void touchMove();
    // The opening moves by the last stored touch movement, without frame time.
    void touchMoveRaw();

private:
    void writeMesh(std::vector<glm::vec3> vertices);
    // The centre's local position and the surface's scale the opening was last placed by.
    std::optional<std::pair<glm::vec3, glm::vec3>> placedBy_;
};

// Triangle data a MeshCollider is built from: vertices in the object's space and three
// vertex indices per triangle. The engine's mesh data feeds it through
// ColliderMeshSource: a component on the same object that implements it (the mesh
// filter) supplies the mesh when the collider was given none of its own.
#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace kestle {

struct ColliderMesh {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
};

class ColliderMeshSource {
public:
    virtual ~ColliderMeshSource() = default;
    // The current mesh, or null when there is none.
    virtual std::shared_ptr<const ColliderMesh> colliderMesh() const = 0;
};

} // namespace kestle

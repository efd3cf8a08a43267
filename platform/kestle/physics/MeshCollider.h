// A mesh collider: triangles from its shared mesh, or from the object's mesh (a
// ColliderMeshSource component on the same object) when none is set. `convex` wraps
// the vertices in their convex hull, which dynamic bodies need; a concave mesh serves
// static and kinematic colliders. Assigning a mesh again (a deformed surface) rebuilds
// the shape at the next step.
#pragma once
#include "platform/kestle/Collider.h"
#include "platform/kestle/physics/ColliderMesh.h"

#include <memory>
#include <vector>

namespace kestle {

class MeshCollider : public Collider {
public:
    bool convex() const { return convex_; }
    void setConvex(bool on);
    const std::shared_ptr<const ColliderMesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<const ColliderMesh> m);
    ColliderShape shape() const override;

    // Template form of the mesh (used when no shared mesh is set and no source exists).
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;

private:
    bool convex_ = false;
    std::shared_ptr<const ColliderMesh> mesh_;
    mutable std::shared_ptr<const ColliderMesh> fromSource_; // held while the shape is in use
};

} // namespace kestle

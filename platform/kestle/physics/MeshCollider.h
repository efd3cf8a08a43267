// A mesh collider: the triangles of its shared mesh, or of the object's MeshFilter mesh
// when none is set. `convex` wraps the vertices in their convex hull, which dynamic
// bodies need; a concave mesh serves static and kinematic colliders. Assigning a mesh
// again (a surface deformed every frame) rebuilds the shape at the next step; so does
// a new `sharedMesh` of the filter when the collider takes the filter's.
#pragma once
#include "platform/kestle/Collider.h"
#include "platform/kestle/Mesh.h"

#include <memory>

namespace kestle {

class MeshCollider : public Collider {
public:
    bool convex() const { return convex_; }
    void setConvex(bool on);
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(const std::shared_ptr<Mesh>& m);
    ColliderShape shape() const override;
    const void* shapeSource() const override;

private:
    bool convex_ = false;
    std::shared_ptr<Mesh> mesh_;
    mutable std::shared_ptr<Mesh> inUse_; // the mesh the shape was last built from
};

} // namespace kestle

// Mesh data for a back end: MeshFilter holds the mesh, MeshRenderer and
// SkinnedMeshRenderer the materials it is drawn with (Renderer.h).
//
// MeshFilter::sharedMesh may be shared with other filters (built-in primitives, mesh
// files); mesh() gives this filter its own copy, made once, for code that edits the
// vertices. Templates name the mesh in the field "mesh" (Mesh.h lists the forms).
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Mesh.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/Renderer.h"
#include "platform/kestle/Transform.h"

#include <memory>

namespace kestle {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;

    // This filter's own copy of its mesh (an empty mesh when it has none), kept while
    // sharedMesh still holds it.
    std::shared_ptr<Mesh> mesh();
    // Makes `m` this filter's mesh, as its own: mesh() returns it without copying.
    void setMesh(std::shared_ptr<Mesh> m);

private:
    std::weak_ptr<Mesh> own_;
};

class MeshRenderer : public Renderer {};

// A mesh drawn deformed by a skeleton; headless, the mesh and root bone are data only.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    Handle<Transform> rootBone;
};

} // namespace kestle

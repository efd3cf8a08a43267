// Mesh data: vertices, normals, texture coordinates, triangles and bounds, for a later
// draw back end and for mesh colliders. Nothing is drawn headless.
//
// Meshes come from three places, all usable from templates (MeshFilter's "mesh"):
//   "builtin:box" | "builtin:sphere" | "builtin:cylinder" | "builtin:capsule" |
//   "builtin:plane" | "builtin:quad"       shared built-in primitives;
//   "Assets/Game/mesh/x"                    a mesh file (JSON, cached by address);
//   {"vertices": [[x,y,z], ...], "triangles": [0, 1, 2, ...], "normals": [...], "uv": [...]}
//                                           inline data.
// Primitive sizes: box 1 x 1 x 1, sphere diameter 1, cylinder and capsule height 2 and
// diameter 1 along Y, plane 10 x 10 facing +Y, quad 1 x 1 facing -Z; all centred on the
// origin. Triangles wind clockwise seen from the side their normal points to.
//
// Writes keep the mesh consistent: bounds follow the vertices, and a write that would
// leave a triangle pointing past the vertices is refused (logged, nothing changed).
#pragma once
#include "platform/kestle/Bounds.h"
#include "platform/kestle/FieldCodec.h"
#include "platform/kestle/Json.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace kestle {

enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Quad };

class Mesh {
public:
    std::string name;

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    // Three vertex indices per triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
    const Bounds& bounds() const { return bounds_; }
    // The address or built-in name this mesh was loaded from; "" for meshes made in code
    // and for per-filter copies.
    const std::string& source() const { return source_; }

    // Each returns false (logged) and changes nothing when the data does not fit: fewer
    // vertices than the triangles use, normals or uv neither empty nor one per vertex,
    // triangle indices not in threes or out of range.
    bool setVertices(std::vector<glm::vec3> v);
    bool setNormals(std::vector<glm::vec3> n);
    bool setUV(std::vector<glm::vec2> uv);
    bool setTriangles(std::vector<int> t);
    // Everything emptied.
    void clear();
    // Normals from the triangles (area-weighted, one per vertex).
    void recalculateNormals();
    void recalculateBounds();

    // The shared built-in primitive (one instance per type until clearCache).
    static std::shared_ptr<Mesh> primitive(PrimitiveType type);
    // "box", "sphere", ...; false for an unknown name.
    static bool primitiveFromName(const std::string& name, PrimitiveType& out);
    // A mesh file by address, cached; null and `error` set when missing or malformed.
    static std::shared_ptr<Mesh> load(const std::string& address, std::string* error = nullptr);
    // Reads mesh data; throws FieldError naming the member at fault.
    static std::shared_ptr<Mesh> fromJson(const Json& j);
    Json toJson() const;
    // Forgets loaded files and built-in primitives (tests start clean).
    static void clearCache();

    // A copy that belongs to nobody else (no source).
    std::shared_ptr<Mesh> copy() const;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::string source_;
};

// A mesh field in templates: a built-in name, a mesh file address or inline data (see
// the top of this file). Clones share the mesh.
template <> struct FieldCodec<std::shared_ptr<Mesh>> {
    static void read(std::shared_ptr<Mesh>& m, const Json& j, FieldContext& ctx);
    static Json write(const std::shared_ptr<Mesh>& m);
    static void copy(const std::shared_ptr<Mesh>& s, std::shared_ptr<Mesh>& d, const CloneMap&) { d = s; }
};

} // namespace kestle

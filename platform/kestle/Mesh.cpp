/*
 * Builds, checks, loads and writes triangle meshes. Stored indices name existing vertices, and
 * normals and texture coordinates are either absent or one per vertex: the setters keep this by
 * refusing or dropping data, while fromJson throws. Built-in shapes are assembled by MeshBuilder,
 * handed to a mesh through those setters and kept one per type; files go through fromJson and a
 * separate cache. The source string, set by primitive() and load(), decides whether the field
 * codec writes a reference or the whole data.
 */
#include "platform/kestle/Mesh.h"
#include "platform/kestle/JsonRead.h"

#include "platform/kestle/detail/AssetFile.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kestle {

namespace {
constexpr float kPi = 3.14159265358979323846f;

bool indicesFit(const std::vector<int>& t, size_t vertexCount) {
    for (int i : t)
        if (i < 0 || static_cast<size_t>(i) >= vertexCount) return false;
    return true;
}

// Per-vertex data must be absent or one per vertex; logs a refusal.
bool perVertex(size_t got, size_t vertexCount, const std::string& mesh, const char* what) {
    if (got == 0 || got == vertexCount) return true;
    Log::error("Mesh \"" + mesh + "\": " + std::to_string(got) + " " + what + " for " + std::to_string(vertexCount) +
               " vertices; not changed");
    return false;
}

// Builds a primitive from vertices with outward normals; triangles are turned to wind
// clockwise from outside (the face normal must agree with the vertex normals).
struct MeshBuilder {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<int> t;

    // Positions, normals and texture coordinates grow together, so the returned index is valid in
    // all three; corners that need different normals must be added separately.
    int add(glm::vec3 p, glm::vec3 normal, glm::vec2 tc) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tc);
        return static_cast<int>(v.size()) - 1;
    }
    void tri(int a, int b, int c) {
        glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        // The cross product's length is twice the triangle's area, so this drops areas below about
        // 5e-8. In a sphere's first and last bands one of each pair of triangles collapses at the
        // pole, leaving 24 there instead of 48.
        if (glm::dot(face, face) < 1e-14f) return; // pole rows: skip degenerate triangles
        // Swapping two corners reverses the face, so callers may pass corners in either order.
        // recalculateNormals uses the same cross product and so agrees with the result.
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    // A flat rectangle centred at `c` spanned by u and v, facing `normal`.
    void quad(glm::vec3 c, glm::vec3 u, glm::vec3 w, glm::vec3 normal) {
        int a = add(c - u * 0.5f - w * 0.5f, normal, {0, 0});
        int b = add(c + u * 0.5f - w * 0.5f, normal, {1, 0});
        int d = add(c + u * 0.5f + w * 0.5f, normal, {1, 1});
        int e = add(c - u * 0.5f + w * 0.5f, normal, {0, 1});
        tri(a, b, d);
        tri(a, d, e);
    }
    // Rows of latitude rings joined into a band; each ring has segs + 1 vertices (the
    // seam is doubled for texture coordinates).
    void band(const std::vector<int>& ringStarts, int segs) {
        for (size_t r = 0; r + 1 < ringStarts.size(); ++r)
            for (int s = 0; s < segs; ++s) {
                int a = ringStarts[r] + s, b = a + 1, c = ringStarts[r + 1] + s, d = c + 1;
                tri(a, c, d);
                tri(a, d, b);
            }
    }
    int ring(float radius, float y, float normalY, float normalXZ, float vCoord, int segs) {
        int start = static_cast<int>(v.size());
        // The last step lands where the first did but with u = 1 instead of 0; sharing one vertex
        // would squeeze the whole texture backwards into the last segment.
        for (int s = 0; s <= segs; ++s) {
            float th = 2 * kPi * static_cast<float>(s) / static_cast<float>(segs);
            glm::vec3 dir(std::sin(th), 0, std::cos(th));
            add({dir.x * radius, y, dir.z * radius}, glm::normalize(glm::vec3(dir.x * normalXZ, normalY, dir.z * normalXZ)),
                {static_cast<float>(s) / static_cast<float>(segs), vCoord});
        }
        return start;
    }
    // Latitude rings of a sphere of `radius`; rings of the upper half lift by `lift`, of
    // the lower half drop by it (a capsule), and the equator is doubled when lift > 0.
    void roundBody(float radius, float lift, int segs, int rows) {
        std::vector<int> starts;
        for (int r = 0; r <= rows; ++r) {
            // Latitude runs from +90 degrees at row 0 to -90 at the last; with 16 rows each step
            // is 11.25 degrees and row 8 is the equator.
            float phi = kPi * 0.5f - kPi * static_cast<float>(r) / static_cast<float>(rows);
            float cy = std::sin(phi), cr = std::cos(phi);
            float vc = 1.0f - static_cast<float>(r) / static_cast<float>(rows);
            // Two equator rings, at +lift and -lift with the same level normals, make the straight
            // wall of a capsule. The match needs an even row count. Radius 0.5 and lift 0.5 give a
            // body from y = -1 to 1.
            if (lift > 0 && r * 2 == rows) {
                starts.push_back(ring(radius * cr, radius * cy + lift, cy, cr, vc, segs));
                starts.push_back(ring(radius * cr, radius * cy - lift, cy, cr, vc, segs));
                continue;
            }
            float off = phi > 1e-6f ? lift : (phi < -1e-6f ? -lift : 0.0f);
            starts.push_back(ring(radius * cr, radius * cy + off, cy, cr, vc, segs));
        }
        band(starts, segs);
    }
    void cap(float radius, float y, float ny, int segs) {
        // The cap has its own rim vertices because its flat normals differ from the side's, which
        // keeps the edge sharp.
        int centre = add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
        int start = static_cast<int>(v.size());
        for (int s = 0; s <= segs; ++s) {
            float th = 2 * kPi * static_cast<float>(s) / static_cast<float>(segs);
            add({std::sin(th) * radius, y, std::cos(th) * radius}, {0, ny, 0},
                {0.5f + std::sin(th) * 0.5f, 0.5f + std::cos(th) * 0.5f});
        }
        for (int s = 0; s < segs; ++s) tri(centre, start + s, start + s + 1);
    }
};

std::shared_ptr<Mesh> buildPrimitive(PrimitiveType type) {
    MeshBuilder b;
    const int segs = 24;
    switch (type) {
    case PrimitiveType::Box: {
        const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int a = 0; a < 3; ++a)
            for (float sign : {1.0f, -1.0f}) {
                glm::vec3 n = axes[a] * sign;
                // For the x axis the face spans y and z, and the modulo wraps round for the
                // others. Six faces of four vertices give 24, so each face keeps a flat normal.
                b.quad(n * 0.5f, axes[(a + 1) % 3], axes[(a + 2) % 3], n);
            }
        break;
    }
    case PrimitiveType::Sphere: b.roundBody(0.5f, 0.0f, segs, 16); break;
    case PrimitiveType::Capsule: b.roundBody(0.5f, 0.5f, segs, 16); break;
    case PrimitiveType::Cylinder: {
        int top = b.ring(0.5f, 1.0f, 0.0f, 1.0f, 1.0f, segs);
        int bottom = b.ring(0.5f, -1.0f, 0.0f, 1.0f, 0.0f, segs);
        b.band({top, bottom}, segs);
        b.cap(0.5f, 1.0f, 1.0f, segs);
        b.cap(0.5f, -1.0f, -1.0f, segs);
        break;
    }
    case PrimitiveType::Plane: {
        const int cells = 10;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x)
                b.add({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                      {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                // Each row has 11 vertices, so at z = 2, x = 3 a is 25 and c, one row further on,
                // is 36.
                int a = z * (cells + 1) + x, c = a + cells + 1;
                b.tri(a, c, c + 1);
                b.tri(a, c + 1, a + 1);
            }
        break;
    }
    case PrimitiveType::Quad: b.quad({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}); break;
    }
    auto m = std::make_shared<Mesh>();
    // Vertices must go first: the other setters check against the vertex count and would refuse
    // their data on an empty mesh.
    m->setVertices(std::move(b.v));
    m->setNormals(std::move(b.n));
    m->setUV(std::move(b.uv));
    m->setTriangles(std::move(b.t));
    return m;
}

struct Caches {
    detail::AssetCache<Mesh> files;
    std::map<PrimitiveType, std::shared_ptr<Mesh>> primitives;
};
Caches& caches() {
    static Caches c;
    return c;
}

// Indexed by the integer value of PrimitiveType in primitive() and primitiveFromName(), so the
// order must match the enum and the loop bound there must match the length.
const char* kPrimitiveNames[] = {"box", "sphere", "cylinder", "capsule", "plane", "quad"};
constexpr const char* kBuiltinPrefix = "builtin:";

template <int N> std::vector<glm::vec<N, float, glm::defaultp>> readVectors(const Json& j, const char* member) {
    std::vector<glm::vec<N, float, glm::defaultp>> out;
    if (!j.contains(member)) return out;
    const Json& a = j[member];
    if (!a.is_array()) throw FieldError(std::string(member) + ": expected a list");
    FieldContext none;
    out.resize(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        try {
            VecCodec<N>::read(out[i], a[i], none);
        } catch (const FieldError& e) {
            throw FieldError(std::string(member) + "/" + std::to_string(i) + ": " + e.what());
        }
    }
    return out;
}
} // namespace

bool Mesh::setVertices(std::vector<glm::vec3> v) {
    // Shrinking below the highest index in use is refused; to replace a mesh with a smaller one,
    // call clear() or set empty triangles first.
    if (!indicesFit(triangles_, v.size())) {
        Log::error("Mesh \"" + name + "\": " + std::to_string(v.size()) +
                   " vertices are fewer than its triangles use; vertices not changed");
        return false;
    }
    vertices_ = std::move(v);
    // Data of the wrong length is dropped, but a matching count is kept even if the points moved,
    // so call recalculateNormals() after reshaping.
    if (!normals_.empty() && normals_.size() != vertices_.size()) normals_.clear();
    if (!uv_.empty() && uv_.size() != vertices_.size()) uv_.clear();
    recalculateBounds();
    return true;
}

bool Mesh::setNormals(std::vector<glm::vec3> n) {
    if (!perVertex(n.size(), vertices_.size(), name, "normals")) return false;
    normals_ = std::move(n);
    return true;
}

bool Mesh::setUV(std::vector<glm::vec2> uv) {
    if (!perVertex(uv.size(), vertices_.size(), name, "texture coordinates")) return false;
    uv_ = std::move(uv);
    return true;
}

bool Mesh::setTriangles(std::vector<int> t) {
    if (t.size() % 3 != 0 || !indicesFit(t, vertices_.size())) {
        Log::error("Mesh \"" + name + "\": triangle indices must come in threes and name one of its " +
                   std::to_string(vertices_.size()) + " vertices; triangles not changed");
        return false;
    }
    triangles_ = std::move(t);
    return true;
}

void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    // The name and source stay, so a cleared mesh from a file is still written as its address.
    bounds_ = Bounds{};
}

void Mesh::recalculateNormals() {
    std::vector<glm::vec3> n(vertices_.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The face vector is added unnormalised, so larger triangles weigh more. For corners
        // (0,0,0), (0,0,1), (1,0,0) it is (0,1,0), facing up.
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (auto& x : n) {
        float len = glm::length(x);
        // A vertex in no triangle, or whose faces cancel out, sums to zero; dividing by that
        // length would give NaN, so it points up.
        x = len > 1e-12f ? x / len : glm::vec3(0, 1, 0);
    }
    normals_ = std::move(n);
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from a real point and not from zero keeps the origin from stretching the box: x
    // values 3 and 5 give 3 to 5.
    glm::vec3 lo = vertices_[0], hi = vertices_[0];
    for (auto& p : vertices_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_.setMinMax(lo, hi);
}

bool Mesh::primitiveFromName(const std::string& n, PrimitiveType& out) {
    for (int i = 0; i < 6; ++i)
        if (n == kPrimitiveNames[i]) {
            out = static_cast<PrimitiveType>(i);
            return true;
        }
    return false;
}

std::shared_ptr<Mesh> Mesh::primitive(PrimitiveType type) {
    // Indexing inserts a null slot the first time, and the reference fills it in place. Callers
    // then share one mesh, so use copy() before editing it.
    auto& slot = caches().primitives[type];
    if (!slot) {
        slot = buildPrimitive(type);
        slot->name = kPrimitiveNames[static_cast<int>(type)];
        slot->source_ = std::string(kBuiltinPrefix) + slot->name;
    }
    return slot;
}

std::shared_ptr<Mesh> Mesh::fromJson(const Json& j) {
    if (!j.is_object()) throw FieldError(std::string("expected mesh data {\"vertices\", \"triangles\"}, got ") + j.type_name());
    // Refusing unknown keys turns a misspelt "normal" into an error instead of silently computed
    // normals.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "vertices" && it.key() != "normals" && it.key() != "uv" &&
            it.key() != "triangles")
            throw FieldError("a mesh has no member \"" + it.key() + "\"");
    auto m = std::make_shared<Mesh>();
    if (j.contains("name")) {
        if (!j["name"].is_string()) throw FieldError("name: expected a text");
        m->name = j["name"].get<std::string>();
    }
    m->vertices_ = readVectors<3>(j, "vertices");
    auto normals = readVectors<3>(j, "normals");
    auto uv = readVectors<2>(j, "uv");
    if (j.contains("triangles")) {
        const Json& t = j["triangles"];
        if (!t.is_array()) throw FieldError("triangles: expected a list");
        for (size_t i = 0; i < t.size(); ++i) {
            auto idx = jsonInteger<int>(t[i]);
            if (!idx) throw FieldError("triangles/" + std::to_string(i) + ": expected a vertex index");
            m->triangles_.push_back(*idx);
        }
    }
    if (m->triangles_.size() % 3 != 0) throw FieldError("triangles: indices must come in threes");
    // This has to pass before recalculateNormals runs, since that indexes the vertices without
    // checks.
    if (!indicesFit(m->triangles_, m->vertices_.size()))
        throw FieldError("triangles: an index names no vertex (there are " + std::to_string(m->vertices_.size()) + ")");
    if (!normals.empty() && normals.size() != m->vertices_.size()) throw FieldError("normals: expected one per vertex");
    if (!uv.empty() && uv.size() != m->vertices_.size()) throw FieldError("uv: expected one per vertex");
    m->uv_ = std::move(uv);
    // An empty list counts as absent, so a mesh written without normals gets computed ones when
    // read back.
    if (normals.empty()) m->recalculateNormals();
    else m->normals_ = std::move(normals);
    m->recalculateBounds();
    return m;
}

Json Mesh::toJson() const {
    Json j = Json::object();
    j["name"] = name;
    Json v = Json::array(), n = Json::array(), uv = Json::array();
    for (auto& p : vertices_) v.push_back(VecCodec<3>::write(p));
    for (auto& p : normals_) n.push_back(VecCodec<3>::write(p));
    for (auto& p : uv_) uv.push_back(VecCodec<2>::write(p));
    j["vertices"] = std::move(v);
    j["normals"] = std::move(n);
    j["uv"] = std::move(uv);
    j["triangles"] = triangles_;
    return j;
}

std::shared_ptr<Mesh> Mesh::load(const std::string& address, std::string* error) {
    return detail::loadAsset(caches().files, address, error, "mesh", [&](const Json& doc) {
        auto m = fromJson(doc);
        m->source_ = address;
        // For "Assets/Props/Rock" the name is "Rock". Without a slash find_last_of gives npos, and
        // adding 1 wraps to 0, so the whole address is used.
        if (m->name.empty()) m->name = address.substr(address.find_last_of('/') + 1);
        return m;
    });
}

void Mesh::clearCache() {
    caches().files.clear();
    // Meshes still held elsewhere live on, but the next primitive() call builds a new object, so
    // pointers from before and after differ.
    caches().primitives.clear();
}

std::shared_ptr<Mesh> Mesh::copy() const {
    auto m = std::make_shared<Mesh>(*this);
    m->source_.clear();
    return m;
}

void FieldCodec<std::shared_ptr<Mesh>>::read(std::shared_ptr<Mesh>& m, const Json& j, FieldContext&) {
    if (j.is_null()) {
        m.reset();
        return;
    }
    if (j.is_object()) {
        m = Mesh::fromJson(j);
        return;
    }
    if (!j.is_string()) detail::fieldTypeError("a mesh (\"builtin:box\", an address or mesh data)", j);
    std::string s = j.get<std::string>();
    // Searching backwards from position 0 can only match at the start, so this is a starts-with
    // test.
    if (s.rfind(kBuiltinPrefix, 0) == 0) {
        PrimitiveType type;
        if (!Mesh::primitiveFromName(s.substr(std::string(kBuiltinPrefix).size()), type))
            throw FieldError("unknown built-in mesh \"" + s +
                             "\" (builtin:box, sphere, cylinder, capsule, plane or quad)");
        m = Mesh::primitive(type);
        return;
    }
    m = detail::assetForField<Mesh>(s, "mesh", Mesh::load);
}

Json FieldCodec<std::shared_ptr<Mesh>>::write(const std::shared_ptr<Mesh>& m) {
    if (!m) return nullptr;
    // A built-in box is written as "builtin:box", which read() turns back into the shared mesh.
    if (!m->source().empty()) return m->source();
    return m->toJson();
}

} // namespace kestle

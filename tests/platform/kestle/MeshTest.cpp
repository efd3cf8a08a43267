// Meshes: built-in primitives, consistent writes, bounds, and a filter's own copy.
#include "platform/kestle/GameObject.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/Template.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using hole::test::EngineTest;
using namespace kestle;

TEST_F(EngineTest, PrimitivesHaveTheirSizesAndOutwardWinding) {
    // Sizes are full extents, not half extents. A plane is flat in y and a quad is flat in z.
    struct Case {
        PrimitiveType type;
        glm::vec3 size;
    } cases[] = {{PrimitiveType::Box, {1, 1, 1}},      {PrimitiveType::Sphere, {1, 1, 1}},
                 {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Capsule, {1, 2, 1}},
                 {PrimitiveType::Plane, {10, 0, 10}},  {PrimitiveType::Quad, {1, 1, 0}}};
    for (auto& c : cases) {
        auto m = Mesh::primitive(c.type);
        SCOPED_TRACE(m->name);
        // The length of the difference checks all three axes at once.
        EXPECT_NEAR(glm::length(m->bounds().size() - c.size), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(m->bounds().center), 0.0f, 1e-4f);
        ASSERT_GT(m->triangleCount(), 0);
        // Stops the test on a mismatch, because the loop below uses vertex indices to read the
        // normals.
        ASSERT_EQ(m->normals().size(), m->vertices().size());
        // Every triangle winds so that its face normal agrees with its vertices' normals
        // (clockwise seen from outside), and its corners lie on the surface's side.
        auto& v = m->vertices();
        auto& t = m->triangles();
        int wrong = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            // The sum of the three corner normals stands for the outward direction. A triangle
            // without area has a zero cross product and so also counts as wrong.
            glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            if (glm::dot(face, m->normals()[t[i]] + m->normals()[t[i + 1]] + m->normals()[t[i + 2]]) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Quad)->normals()[0], glm::vec3(0, 0, -1)) << "a quad faces -Z";
    // Compares pointers, so both calls must return the same mesh object.
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Box), Mesh::primitive(PrimitiveType::Box)) << "built-ins are shared";
}

TEST_F(EngineTest, MeshWritesKeepItConsistent) {
    Mesh m;
    m.name = "tri";
    // Index 0 is already out of range on an empty mesh, so vertices have to be set before
    // triangles.
    EXPECT_FALSE(m.setTriangles({0, 1, 2})) << "no vertices yet";
    ASSERT_TRUE(m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}));
    ASSERT_TRUE(m.setTriangles({0, 1, 2}));
    EXPECT_EQ(m.bounds().min(), glm::vec3(0, 0, 0));
    EXPECT_EQ(m.bounds().max(), glm::vec3(1, 1, 0));

    // Each write below breaks one rule, and the checks after them make sure that neither the
    // vertices nor the triangles were changed.
    EXPECT_FALSE(m.setTriangles({0, 1})) << "not in threes";
    EXPECT_FALSE(m.setTriangles({0, 1, 3})) << "past the vertices";
    EXPECT_FALSE(m.setVertices({{0, 0, 0}})) << "fewer vertices than the triangles use";
    EXPECT_FALSE(m.setNormals({{0, 0, 1}})) << "one normal for three vertices";
    EXPECT_EQ(m.vertexCount(), 3);
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2})) << "refused writes change nothing";
    EXPECT_TRUE(log().contains("Mesh \"tri\""));

    m.recalculateNormals();
    // The edges are (0,1,0) and (1,0,0), and their cross product is (0,0,-1).
    EXPECT_NEAR(glm::dot(m.normals()[0], glm::vec3(0, 0, -1)), 1.0f, 1e-5f) << "clockwise from -Z faces -Z";
    // More vertices than the triangles use are accepted. The fourth belongs to no triangle and
    // still widens the bounds to -2.
    ASSERT_TRUE(m.setVertices({{0, 0, 0}, {0, 3, 0}, {1, 0, 0}, {-2, 0, 0}}));
    EXPECT_EQ(m.bounds().min(), glm::vec3(-2, 0, 0)) << "bounds follow the vertices";
}

TEST_F(EngineTest, MeshFilterEditsItsOwnCopyOnce) {
    auto* f = GameObject::create("Water")->addComponent<MeshFilter>();
    auto shared = Mesh::primitive(PrimitiveType::Plane);
    f->sharedMesh = shared;
    // The first call copies the shared mesh and puts the copy in sharedMesh, which is why the
    // bounds read through sharedMesh further down show the edit.
    auto own = f->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(f->mesh(), own) << "the copy is made once";
    // A copy of the list. Changing it does nothing to the mesh until setVertices takes it back,
    // which also updates the bounds.
    auto v = own->vertices();
    v[0].y = 5;
    own->setVertices(v);
    EXPECT_EQ(shared->vertices()[0].y, 0.0f) << "the shared primitive is untouched";
    EXPECT_EQ(f->sharedMesh->bounds().max().y, 5.0f);

    f->sharedMesh = shared; // a shared mesh set again is copied again when edited
    EXPECT_NE(f->mesh(), own);
}

TEST_F(EngineTest, MeshesComeFromTemplatesByNameFileOrData) {
    auto file = dataDir() / "tri.mesh";
    std::ofstream(file) << R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})";
    // FILE is a placeholder. The real path is known just at run time and is put in below, before
    // the template is built.
    Json doc = Json::parse(R"({"components": [{"type": "MeshFilter", "fields": {"mesh": "builtin:capsule"}}],
        "children": [{"name": "F", "components": [{"type": "MeshFilter", "fields": {"mesh": "FILE"}}]},
                     {"name": "D", "components": [{"type": "SkinnedMeshRenderer", "fields": {"rootBone": "D",
                        "mesh": {"vertices": [[0,0,0],[2,0,0],[0,0,2]], "triangles": [0,2,1]}}}]}]})");
    doc["children"][0]["components"][0]["fields"]["mesh"] = file.string();
    std::string err;
    auto t = Template::fromJson(doc, "meshes", &err);
    ASSERT_TRUE(t) << err;
    auto* o = t->instantiate();
    EXPECT_EQ(o->getComponent<MeshFilter>()->sharedMesh->source(), "builtin:capsule");
    auto fileMesh = o->findChild("F")->getComponent<MeshFilter>()->sharedMesh;
    EXPECT_EQ(fileMesh->triangleCount(), 1);
    // Compares pointers across two instances, so both must share the mesh loaded from the file.
    EXPECT_EQ(fileMesh, t->instantiate()->findChild("F")->getComponent<MeshFilter>()->sharedMesh) << "a file is loaded once";
    auto* skin = o->findChild("D")->getComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(skin->sharedMesh->bounds().size(), glm::vec3(2, 0, 2));
    // The name D is resolved inside the new instance, here to the transform of the very object
    // that holds the renderer.
    EXPECT_EQ(skin->rootBone.get(), &o->findChild("D")->transform());
    // The indices run 0, 2, 1, so the edges are (0,0,2) and (2,0,0). Their cross product is
    // (0,4,0), which points up.
    EXPECT_NEAR(glm::dot(skin->sharedMesh->normals()[0], glm::vec3(0, 1, 0)), 1.0f, 1e-5f) << "normals made when absent";
}

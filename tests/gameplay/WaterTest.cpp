// Water surfaces: the two layers' texture offsets scroll to (-10, 10) over 500 s on the
// renderers' own materials and start again; the stylized surface's opening keeps the
// mesh as it is while the centre stays and follows the centre (by the surface's scale)
// when it moves, the other vertices untouched.
#include "GameplayFixture.h"

#include "gameplay/props/WaterScript.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Mesh.h"

namespace {

using gameplay_test::GameplayFixture;
using kestle::GameObject;

class Water : public GameplayFixture {};

TEST_F(Water, LayersScrollTheirOwnMaterialsForEver) {
    auto* surface = GameObject::create("river");
    auto* lower = surface->addComponent<kestle::MeshRenderer>();
    auto shared = std::make_shared<kestle::Material>();
    lower->setSharedMaterial(shared);
    auto* upper = GameObject::create("layer2", surface)->addComponent<kestle::MeshRenderer>();
    upper->setSharedMaterial(std::make_shared<kestle::Material>());
    auto* water = surface->addComponent<WaterScript>();
    water->waterMeshrenderer1 = kestle::Handle<kestle::MeshRenderer>(lower);
    water->waterMeshrenderer2 = kestle::Handle<kestle::MeshRenderer>(upper);
    runFrames(1);
    runFrames(250, 1.0f); // 250 s
    for (auto* r : {lower, upper}) {
        EXPECT_NEAR(r->material()->mainTextureOffset.x, -5.0f, 0.05f);
        EXPECT_NEAR(r->material()->mainTextureOffset.y, 5.0f, 0.05f);
    }
    EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.0f)) << "the shared material does not scroll";
    runFrames(300, 1.0f); // 550 s: 50 s into the second run
    EXPECT_NEAR(lower->material()->mainTextureOffset.x, -1.0f, 0.05f);
}

TEST_F(Water, TheOpeningFollowsTheCentreAndStaysPutWithIt) {
    auto* surface = GameObject::create("sea");
    surface->transform().setLocalScale({2, 1, 2});
    auto* filter = surface->addComponent<kestle::MeshFilter>();
    auto grid = std::make_shared<kestle::Mesh>();
    std::vector<glm::vec3> vertices;
    for (int x = -5; x <= 5; ++x)
        for (int z = -5; z <= 5; ++z) vertices.emplace_back(x, 0, z);
    ASSERT_TRUE(grid->setVertices(vertices));
    filter->sharedMesh = grid;
    auto* centre = GameObject::create("holeCenter", surface);
    auto* water = surface->addComponent<StylizedWaterScript>();
    water->meshFilter = kestle::Handle<kestle::MeshFilter>(filter);
    water->holeCenter = kestle::Handle<kestle::Transform>(&centre->transform());
    water->radius = 3.1f; // world units: vertices within 1.55 local of the centre
    runFrames(3);
    EXPECT_EQ(water->holeVertices.size(), 9u);
    EXPECT_EQ(filter->mesh()->vertices(), vertices) << "a centre that stays keeps the mesh";
    EXPECT_EQ(grid->vertices(), vertices) << "the shared mesh is never written";

    centre->transform().setLocalPosition({1, 0, -2});
    runFrames(1);
    const auto& now = filter->mesh()->vertices();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const bool opening = std::count(water->holeVertices.begin(), water->holeVertices.end(), static_cast<int>(i)) > 0;
        const glm::vec3 want = opening ? vertices[i] + glm::vec3(0.5f, 0, -1.0f) : vertices[i];
        EXPECT_EQ(now[i], want) << i;
    }
}

} // namespace

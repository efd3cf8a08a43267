// Draw queues of props and letters, and the grinder's scrolling belt.
#include "gameplay/eat/RenderQueues.h"
#include "gameplay/props/EatObjectRenderQueueUpdateScript.h"
#include "gameplay/props/GrinderScript.h"
#include "gameplay/props/NextWordScript.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/MeshRenderer.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using hole::test::EngineTest;
using kestle::GameObject;

std::shared_ptr<kestle::Material> material(const std::string& name) {
    auto m = std::make_shared<kestle::Material>();
    m->name = name;
    return m;
}

TEST_F(EngineTest, PropQueueIsSharedAndLetterQueueIsOwn) {
    auto shared = material("Prop");
    auto* prop = GameObject::create("prop");
    // Two slots are filled so that the checks cover the whole material list: an update of the
    // first entry alone would leave the second away from 2490.
    prop->addComponent<kestle::MeshRenderer>()->sharedMaterials = {shared, material("Second")};
    prop->addComponent<EatObjectRenderQueueUpdateScript>();

    auto letterMat = material("Letter");
    auto* word = GameObject::create("next");
    // Both letters point at the same material, so a queue written straight into it, rather than
    // into each letter's own copy, would show up in the letterMat check.
    for (const char* n : {"N", "E"})
        GameObject::create(n, word)->addComponent<kestle::MeshRenderer>()->sharedMaterials = {letterMat};
    word->addComponent<NextWordScript>();
    step();
    EXPECT_EQ(shared->renderQueue, eat::kEatableRenderQueue);
    EXPECT_EQ(prop->getComponent<kestle::MeshRenderer>()->sharedMaterials[1]->renderQueue, 2490);
    // Letters take own copies: the shared letter material keeps its queue.
    EXPECT_EQ(letterMat->renderQueue, kestle::Material::kGeometryQueue);
    for (auto& ch : word->children())
        EXPECT_EQ(ch->getComponent<kestle::MeshRenderer>()->sharedMaterial()->renderQueue, eat::kNextWordRenderQueue);
    // An object without a renderer is left alone.
    auto* bare = GameObject::create("bare");
    // No expectation follows because the check is that the call returns normally when there is no
    // renderer to take materials from.
    eat::setSharedRenderQueue(*bare, 2490);
}

TEST_F(EngineTest, GrinderBeltScrollsItsConveyorMaterialOnly) {
    auto belt = material("BeltConveyorMat");
    auto frame = material("Frame");
    auto* grinder = GameObject::create("grinder");
    auto* beltObj = GameObject::create("belt", grinder);
    auto* r = beltObj->addComponent<kestle::MeshRenderer>();
    // The belt material sits in the second slot, so a script that simply scrolled the first one
    // would move the frame and fail the last check.
    r->sharedMaterials = {frame, belt};
    auto g = std::make_shared<GrinderScript>();
    // The handle is set before the component is attached, so the renderer is already known when
    // onBegin runs.
    g->beltMeshRender = kestle::Handle<kestle::MeshRenderer>(r);
    auto* script = static_cast<GrinderScript*>(grinder->addComponent(g));
    runFrames(30); // onBegin runs before the first frame's scroll
    ASSERT_TRUE(script->beltMoveMaterial);
    EXPECT_NE(script->beltMoveMaterial, belt); // the renderer's own copy
    // Thirty frames of 1/60 s at -1.8 a second give -0.9. The full thirty count, so the first
    // frame scrolls too.
    EXPECT_NEAR(script->beltMoveMaterial->mainTextureOffset.y, -1.8f * 30 / 60, 1e-4f);
    EXPECT_EQ(belt->mainTextureOffset, glm::vec2(0.0f));
    EXPECT_EQ(r->sharedMaterials[0]->mainTextureOffset, glm::vec2(0.0f));
}

} // namespace

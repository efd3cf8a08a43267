// 3D helpers over engine object trees, and the layer masks asked of the engine.
#include "framework/utils/Tools3D.h"

#include <gtest/gtest.h>

#include "framework/const/PhyMask.h"
#include "framework/utils/Tools.h"
#include "tests/support/EngineTest.h"

namespace {

using hole::test::EngineTest;

// Builds small object trees and checks the helpers that search them, set their layers and turn
// them, then compares the layer masks with the engine's layer names. Marker is an empty behaviour
// that gives the component search something to find. The search goes below a child before moving
// on to its next sibling.
struct Marker : kestle::Behaviour {};

class Tools3DTest : public EngineTest {};

TEST_F(Tools3DTest, FindChildIsDepthFirstAndIncludesRoot) {
    auto* root = kestle::GameObject::create("root");
    auto* a = kestle::GameObject::create("a", root);
    auto* deep = kestle::GameObject::create("x", a);
    auto* b = kestle::GameObject::create("b", root);
    kestle::GameObject::create("x", b);
    EXPECT_EQ(Tools3D::findChild(&root->transform(), "root"), &root->transform());
    // Both a and b have a child named x; a's branch is walked first, so its x is returned.
    EXPECT_EQ(Tools3D::findChild(&root->transform(), "x"), &deep->transform());
    EXPECT_EQ(Tools3D::findChild(&root->transform(), "none"), nullptr);
}

TEST_F(Tools3DTest, FindComponentsSkipsRootAndAppendsToGivenList) {
    auto* root = kestle::GameObject::create("root");
    root->addComponent<Marker>();
    auto* a = kestle::GameObject::create("a", root);
    auto* ma = a->addComponent<Marker>();
    auto* aa = kestle::GameObject::create("aa", a);
    auto* maa = aa->addComponent<Marker>();
    auto* b = kestle::GameObject::create("b", root);
    auto* mb = b->addComponent<Marker>();
    auto found = Tools3D::findComponents<Marker>(&root->transform());
    // Going down first gives ma, maa, mb, where a level by level walk would give ma, mb, maa.
    // Root's own Marker is left out.
    EXPECT_EQ(found, (std::vector<Marker*>{ma, maa, mb}));
    // The null entry stands for earlier content that must survive: b's own Marker is not counted,
    // so nothing is appended after it.
    std::vector<Marker*> list{nullptr};
    Tools3D::findComponents<Marker>(&b->transform(), &list);
    EXPECT_EQ(list.size(), 1u); // b has no children with a Marker
}

TEST_F(Tools3DTest, SetAllLayerCoversTheTree) {
    auto* root = kestle::GameObject::create("root");
    auto* child = kestle::GameObject::create("c", kestle::GameObject::create("b", root));
    Tools3D::setAllLayer(root, 5);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(child->layer(), 5);
}

TEST_F(Tools3DTest, QuaternionFromTo) {
    // The angle is an output in degrees; starting at -1 shows that the call wrote it.
    float angle = -1;
    glm::quat q = Tools3D::createQuaternionFromTo({1, 0, 0}, {0, 0, 1}, angle);
    EXPECT_NEAR(angle, 90, 1e-3);
    glm::vec3 turned = q * glm::vec3(1, 0, 0);
    EXPECT_NEAR(turned.z, 1, 1e-5);
    // A zero vector has no direction, and the angle comes back as 0.
    Tools3D::createQuaternionFromTo({0, 0, 0}, {0, 0, 1}, angle);
    EXPECT_EQ(angle, 0);
}

TEST_F(Tools3DTest, GameObjectRotateRotationTurnsForwardAndUp) {
    auto* go = kestle::GameObject::create("g");
    // A quarter turn about y takes +z to +x. With false the rotation is returned and the transform
    // stays as it is; with true it is applied.
    glm::quat q = Tools::gameObjectRotateRotation(go->transform(), {0, 1, 0}, 90, false);
    EXPECT_NEAR(go->transform().forward().z, 1, 1e-5); // not applied
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-4);
    Tools::gameObjectRotateRotation(go->transform(), {0, 1, 0}, 90, true);
    EXPECT_NEAR(go->transform().forward().x, 1, 1e-4);
}

TEST_F(Tools3DTest, PhysicsMasksComeFromEngineLayerNames) {
    // First use reads the engine's layer names; "UI" is a built-in layer.
    int ui = kestle::LayerMask::nameToLayer("UI");
    ASSERT_GE(ui, 0);
    // One gives the layer's index, the other a mask with that bit set: index 5 would be mask 32.
    EXPECT_EQ(LayerMaskValue::UI(), ui);
    EXPECT_EQ(PhyMask::UI(), 1 << ui);
}

} // namespace

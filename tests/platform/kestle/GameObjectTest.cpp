// Engine objects: tree, find, layers, handles and destroy semantics, kept objects.
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Scene.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using hole::test::EngineTest;
using namespace kestle;

namespace {
struct Marker : Behaviour {
    // Counts the onRemoved calls, so a test can tell one from none or two.
    int destroyed = 0;
    void onRemoved() override { ++destroyed; }
};
} // namespace

TEST_F(EngineTest, FindSearchesActiveObjectsAndChildrenDepthFirst) {
    auto* root = GameObject::create("Root");
    auto* a = GameObject::create("A", root);
    auto* b = GameObject::create("B", root);
    auto* deep = GameObject::create("Target", a);
    auto* later = GameObject::create("Target", b);
    (void)later;
    // Both A and B hold a "Target"; depth first reaches the one under A before B is looked at.
    EXPECT_EQ(GameObject::find("Target"), deep);
    EXPECT_EQ(root->findInChildren("Target"), deep);
    // findChild looks at direct children only, and Target is a grandchild.
    EXPECT_EQ(root->findChild("Target"), nullptr);
    EXPECT_EQ(root->transform().find("A/Target"), &deep->transform());

    // Only A is switched off, yet deep is skipped as well, because an object under an inactive
    // parent counts as inactive.
    a->setActive(false);
    EXPECT_EQ(GameObject::find("Target"), later) << "find skips inactive objects";
    EXPECT_EQ(root->findInChildren("Target", false), later);
    EXPECT_EQ(root->findInChildren("Target", true), deep);
}

TEST_F(EngineTest, LayersByNameMaskAndWholeTree) {
    LayerMask::setLayerName(8, "Hole");
    EXPECT_EQ(LayerMask::nameToLayer("Hole"), 8);
    EXPECT_EQ(LayerMask::nameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::nameToLayer("Nope"), -1);
    // The unknown name adds no bit, so its -1 never becomes a shift; the result is 1 + 256 = 257.
    EXPECT_EQ(LayerMask::getMask({"Default", "Hole", "Nope"}), (1u << 0) | (1u << 8));

    auto* root = GameObject::create("Root");
    auto* kid = GameObject::create("Kid", GameObject::create("Mid", root));
    root->setLayerRecursively(8);
    EXPECT_EQ(kid->layer(), 8);
    // A layer out of range is refused with a warning and the old one stays.
    root->setLayer(40);
    EXPECT_EQ(root->layer(), 8);
    EXPECT_TRUE(log().contains("out of range", LogLevel::Warning));
}

TEST_F(EngineTest, ReparentKeepsWorldOrLocalPlacement) {
    auto* p = GameObject::create("P");
    p->transform().setPosition({10, 0, 0});
    p->transform().setEulerAngles({0, 90, 0});
    p->transform().setLocalScale({2, 2, 2});
    auto* c = GameObject::create("C");
    c->transform().setPosition({1, 2, 3});

    // With true, the local values are recomputed so the world placement stays: under a parent
    // scaled by 2, the local scale becomes 0.5 and the world scale is still 1.
    c->setParent(p, true);
    auto w = c->transform().position();
    EXPECT_NEAR(w.x, 1, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(w.z, 3, 1e-4);
    EXPECT_NEAR(c->transform().lossyScale().x, 1, 1e-4);

    auto* d = GameObject::create("D");
    d->transform().setLocalPosition({1, 0, 0});
    // With false, the local numbers stay and the object moves in the world instead.
    d->setParent(p, false);
    EXPECT_EQ(d->transform().localPosition(), glm::vec3(1, 0, 0));
    // Rotated 90 degrees about up: local +X lands on world -Z, scaled by 2.
    auto dw = d->transform().position();
    EXPECT_NEAR(dw.x, 10, 1e-4);
    EXPECT_NEAR(dw.z, -2, 1e-4);

    // Detaching keeps the world placement by default and makes the object a root of the active
    // scene.
    c->setParent(nullptr);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(c->scene(), SceneManager::activeScene());
    EXPECT_NEAR(c->transform().position().z, 3, 1e-4);
}

TEST_F(EngineTest, DestroyedObjectsAndComponentsReadAsGoneThroughHandles) {
    auto* o = GameObject::create("O");
    auto* kid = GameObject::create("Kid", o);
    auto* m = o->addComponent<Marker>();
    auto* km = kid->addComponent<Marker>();
    Handle<GameObject> ho(o), hk(kid);
    Handle<Marker> hm(m), hkm(km);
    ASSERT_TRUE(ho && hk && hm && hkm);

    destroy(o);
    // Gone through every handle at once, children and components included...
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hk);
    EXPECT_FALSE(hm);
    EXPECT_FALSE(hkm.alive());
    EXPECT_EQ(hm.get(), nullptr);
    // ...but unlinked and told only at the end of the frame.
    EXPECT_EQ(GameObject::find("O"), nullptr);
    // The destroyed root is still counted until step ends the frame, although find no longer
    // returns it.
    EXPECT_EQ(SceneManager::activeScene()->rootCount(), 1);
    step();
    EXPECT_EQ(SceneManager::activeScene()->rootCount(), 0);

    // A component on its own, at once.
    auto* o2 = GameObject::create("O2");
    auto* m2 = o2->addComponent<Marker>();
    Handle<Marker> hm2(m2);
    destroyImmediate(m2);
    EXPECT_FALSE(hm2);
    EXPECT_EQ(o2->getComponent<Marker>(), nullptr);
    // The one component left is the Transform.
    EXPECT_EQ(o2->components().size(), 1u);
}

TEST_F(EngineTest, ChildrenGoWithTheirParentAndOnDestroyRunsOnce) {
    auto* o = GameObject::create("O");
    auto* kid = GameObject::create("Kid", o);
    auto* grandkid = GameObject::create("GrandKid", kid);
    auto* m = grandkid->addComponent<Marker>();
    auto keep = std::static_pointer_cast<Marker>(m->shared_from_this()); // hold memory to read the count
    destroy(o);
    destroy(o);
    // The immediate destroy reaches the grandchild while its root is still waiting for the end of
    // the frame. The count is 1 at once, and the later clean-up of O must not raise it again.
    destroyImmediate(kid);
    EXPECT_EQ(keep->destroyed, 1);
    step();
    EXPECT_EQ(keep->destroyed, 1);
    EXPECT_EQ(GameObject::find("GrandKid"), nullptr);
}

TEST_F(EngineTest, TransformCannotBeDestroyedAlone) {
    auto* o = GameObject::create("O");
    // Refused with an error, and the object lives on with its Transform.
    destroy(&o->transform());
    step();
    EXPECT_TRUE(Handle<GameObject>(o));
    EXPECT_TRUE(log().contains("Transform cannot be destroyed", LogLevel::Error));
}

TEST_F(EngineTest, KeptObjectsSurviveASceneLoad) {
    auto scenePath = dataDir() / "Next.kestle";
    std::ofstream(scenePath) << R"({"scene": "Next", "objects": [{"name": "Fresh"}]})";

    auto* kept = GameObject::create("Kept");
    auto* keptKid = GameObject::create("KeptKid", kept);
    auto* km = kept->addComponent<Marker>();
    auto* lost = GameObject::create("Lost");
    auto* lm = lost->addComponent<Marker>();
    // Keeps the component's memory alive, so its count can be read after the scene load has
    // destroyed it.
    auto lmKeep = std::static_pointer_cast<Marker>(lm->shared_from_this());
    dontDestroyOnLoad(kept);
    // The call is refused, but the child survives all the same, because it goes with its kept
    // parent.
    dontDestroyOnLoad(keptKid); // not a root: refused with a warning
    EXPECT_TRUE(log().contains("only root objects", LogLevel::Warning));

    Handle<GameObject> hk(kept), hkk(keptKid), hl(lost);
    Handle<Marker> hkm(km);
    ASSERT_NE(SceneManager::loadScene(scenePath.string()), nullptr);
    EXPECT_TRUE(hk && hkk && hkm);
    EXPECT_FALSE(hl);
    EXPECT_EQ(lmKeep->destroyed, 1);
    // find also covers the kept objects, although they now live in a scene of their own.
    EXPECT_EQ(GameObject::find("Kept"), kept);
    EXPECT_NE(GameObject::find("Fresh"), nullptr);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Next");
    EXPECT_EQ(kept->scene(), SceneManager::dontDestroyOnLoadScene());
    runFrames(2);
    EXPECT_TRUE(hk);
}

// A plain TEST without the fixture, so no engine is started.
TEST(EngineAbsent, CreateWithoutEngineIsRefused) {
    ASSERT_EQ(Engine::current(), nullptr);
    // The capture must exist before create is called, or the error would be missed.
    LogCapture cap;
    Log::setConsole(false);
    EXPECT_EQ(GameObject::create("Orphan"), nullptr);
    EXPECT_TRUE(cap.contains("no engine", LogLevel::Error));
    // Undoes the console setting, so it does not carry over into later tests.
    Log::reset();
}

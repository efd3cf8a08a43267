// Scene loading: single, additive, asynchronous with progress and held activation.
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Scene.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using hole::test::EngineTest;
using namespace kestle;

namespace {
// Loads small scene files written into the test's data directory and checks which objects exist
// afterwards. The helper turns a name and a comma-separated run of JSON objects into a file and
// returns its path, which the tests pass to SceneManager. Results are read back through the scene
// count, lookups by object name and the log. Asynchronous loads move on only as the test steps
// frames.
class Scenes : public EngineTest {
protected:
    std::string scene(const std::string& name, const std::string& objects) {
        auto p = dataDir() / (name + ".kestle");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(p) << R"({"scene": ")" << name << R"(", "objects": [)" << objects << "]}";
        return p.string();
    }
};
} // namespace

TEST_F(Scenes, SingleReplacesAndAdditiveAdds) {
    std::string a = scene("A", R"({"name": "InA"}, {"name": "AlsoA", "children": [{"name": "Kid"}]})");
    std::string b = scene("B", R"({"name": "InB"})");
    ASSERT_NE(SceneManager::loadScene(a), nullptr);
    // Only InA and AlsoA count as roots; Kid is a child of AlsoA.
    EXPECT_EQ(SceneManager::activeScene()->rootCount(), 2);
    // The handle follows this one object, not the name. After the reload it is empty, although a
    // new Kid can be found.
    Handle<GameObject> kid(GameObject::find("Kid"));
    ASSERT_TRUE(kid);

    Scene* sb = SceneManager::loadScene(b, LoadSceneMode::Additive);
    ASSERT_NE(sb, nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_NE(GameObject::find("InA"), nullptr);
    EXPECT_EQ(GameObject::find("InB")->scene(), sb);

    // A load without a mode replaces every loaded scene, the additive one included.
    ASSERT_NE(SceneManager::loadScene(a), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::find("InB"), nullptr);
    EXPECT_FALSE(kid) << "the old copy went with its scene";
    EXPECT_NE(GameObject::find("Kid"), nullptr);
}

TEST_F(Scenes, AMalformedSceneLeavesTheLoadedOnesAlone) {
    std::string good = scene("Good", R"({"name": "Stay"})");
    ASSERT_NE(SceneManager::loadScene(good), nullptr);
    std::string bad = scene("Bad", R"({"name": "X", "components": [{"type": "Nope"}]})");
    EXPECT_EQ(SceneManager::loadScene(bad), nullptr);
    // The message gives the file and the JSON path to the fault, with list positions counted from
    // 0.
    EXPECT_TRUE(log().contains("Bad.kestle: /objects/0/components/0/type: unknown component class", LogLevel::Error));
    EXPECT_NE(GameObject::find("Stay"), nullptr);
    EXPECT_EQ(SceneManager::loadScene(dataDir().string() + "/Missing.kestle"), nullptr);
    EXPECT_TRUE(log().contains("no such file", LogLevel::Error));
    auto p = dataDir() / "NotAScene.kestle";
    std::ofstream(p) << R"({"objects": 3})";
    EXPECT_EQ(SceneManager::loadScene(p.string()), nullptr);
    EXPECT_TRUE(log().contains("a scene needs a list of objects", LogLevel::Error));
}

TEST_F(Scenes, AsyncLoadReportsProgressAndHoldsActivation) {
    std::string s = scene("Main3D", R"({"name": "Stage"})");
    auto op = SceneManager::loadSceneAsync(s);
    // Must be set before the first step, or the scene could activate as soon as it is read.
    op->setAllowSceneActivation(false);
    int completions = 0;
    op->completed = [&](AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.error().empty());
    };
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    step();
    // 0.9 means loaded but not activated. Progress stays below 1 while activation is held, so a
    // loop waiting for isDone() would not end before it is allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    runFrames(3);
    EXPECT_FALSE(op->isDone()) << "held while activation is not allowed";
    EXPECT_EQ(GameObject::find("Stage"), nullptr);

    op->setAllowSceneActivation(true);
    step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    // The callback runs once for the whole load, not on each frame of waiting.
    EXPECT_EQ(completions, 1);
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_EQ(op->scene()->name(), "Main3D");
    EXPECT_NE(GameObject::find("Stage"), nullptr);

    // A failed load also becomes done, so isDone() alone does not mean success: check error() or
    // scene() before using the result.
    auto failed = SceneManager::loadSceneAsync(dataDir().string() + "/Nowhere.kestle");
    step();
    EXPECT_TRUE(failed->isDone());
    EXPECT_FALSE(failed->error().empty());
    EXPECT_EQ(failed->scene(), nullptr);
}

TEST_F(Scenes, SceneObjectsWakeAfterAllOfThemExist) {
    struct Finder : Behaviour {
        bool sawOther = false;
        // First stands before Second in the file, so this is true only if all objects are built
        // before the first one wakes.
        void onCreated() override { sawOther = GameObject::find("Second") != nullptr; }
    };
    // Registered locally for this test only.
    static const bool reg = ComponentRegistry::declare<Finder>("SceneTestFinder", nullptr);
    (void)reg;
    std::string s = scene("Order", R"({"name": "First", "components": [{"type": "SceneTestFinder"}]}, {"name": "Second"})");
    ASSERT_NE(SceneManager::loadScene(s), nullptr);
    EXPECT_TRUE(GameObject::find("First")->getComponent<Finder>()->sawOther);
}

// The engine's and the UI library's formats inside packed bundles: an object template,
// a scene and a UI package with a picture, loaded through ResLoader.
#include "ResFixture.h"

#include "framework/res/ResKestle.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Scene.h"
#include "platform/wexa/Package.h"

using namespace restest;

// Loads real content through packed bundles: files are put in the assets folder, start() packs
// them and reads the manifest, ResLoader is asked for them by address, and frames() runs the
// engine until the callbacks have come. The first test checks what was built from each format, the
// second that malformed documents still bring an answer, with an error logged. TearDown drops the
// UI packages before the base fixture destroys the engine.
class ResContentTest : public ResFixture {
protected:
    void TearDown() override {
        wexa::Package::removeAllPackages();
        ResFixture::TearDown();
    }
};

TEST_F(ResContentTest, TemplateSceneAndUiPackageLoadFromPackedBundles) {
    put("Game/res/playerHole.json", R"({"name": "Hole", "children": [{"name": "Body"}]})");
    put("Game/SceneMain.kestle", R"({"scene": "SceneMain", "objects": [{"name": "Ground"}, {"name": "Sun"}]})");
    put("Game/wexa/load/load_wex.bytes", R"({"name": "load", "items": [
        {"name": "logo", "type": "image", "file": "logo.png", "width": 10, "height": 10},
        {"name": "PanelLoading", "type": "component", "width": 576, "height": 1024}]})");
    // The package "load" lists the file as "logo.png", and the picture is packed beside it as
    // load_logo.png.
    put("Game/wexa/load/load_logo.png", png(64, 32));
    start();

    // The engine addresses templates without ".json".
    std::shared_ptr<res::TemplateAsset> tpl;
    ResLoader::loadRes<res::TemplateAsset>("Assets/Game/res/playerHole", [&](auto t) { tpl = t; });
    frames(4);
    ASSERT_TRUE(tpl);
    // The scene load below replaces the scene this object lives in, so the pointer must not be
    // used after it.
    auto* hole = tpl->instantiate();
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->name(), "Hole");
    EXPECT_EQ(hole->childCount(), 1);

    bool sceneDone = false;
    ResLoader::loadSceneAsync("Assets/Game/SceneMain.kestle", [&] { sceneDone = true; });
    frames(4);
    ASSERT_TRUE(sceneDone);
    ASSERT_TRUE(kestle::SceneManager::activeScene());
    EXPECT_EQ(kestle::SceneManager::activeScene()->name(), "SceneMain");
    EXPECT_TRUE(kestle::GameObject::find("Ground"));
    EXPECT_FALSE(kestle::GameObject::find("Hole")); // the single load replaced the old scene

    int answers = 0;
    bool ok = false;
    ResLoader::loadWexPackageAsync("Assets/Game/wexa/load/load", [&](bool r) {
        ++answers;
        ok = r;
    });
    frames(8);
    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(ok);
    auto* item = wexa::Package::getItemByURL("ui://load/logo");
    ASSERT_TRUE(item);
    auto tex = wexa::Package::textureOf(*item);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width, 64); // the packed picture, not the item's placeholder size
    EXPECT_EQ(tex->height, 32);
    EXPECT_TRUE(wexa::Package::createObjectFromURL("ui://load/PanelLoading"));

    // Starts true, so the check passes only if the callback ran and reported failure.
    bool missing = true;
    ResLoader::loadWexPackageAsync("Assets/Game/wexa/none/none", [&](bool r) { missing = r; });
    frames(4);
    EXPECT_FALSE(missing);
}

TEST_F(ResContentTest, MalformedTemplateOrSceneGivesAClearErrorAndNull) {
    // A child's name is a number here, and in the scene below children is a string where a list
    // belongs.
    put("Game/res/broken.json", R"({"name": "Broken", "children": [{"name": 5}]})");
    put("Game/Broken.kestle", R"({"scene": "Broken", "objects": [{"name": "A", "children": "x"}]})");
    start();
    kestle::LogCapture log;
    std::shared_ptr<res::TemplateAsset> tpl = nullptr;
    int answers = 0;
    ResLoader::loadRes<res::TemplateAsset>("Assets/Game/res/broken", [&](auto t) {
        ++answers;
        tpl = t;
    });
    // The scene callback takes no result and fires on failure too, so the logged error is what
    // tells the two apart.
    bool sceneDone = false;
    ResLoader::loadSceneAsync("Assets/Game/Broken.kestle", [&] { sceneDone = true; });
    frames(5);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(tpl);
    EXPECT_TRUE(sceneDone);
    EXPECT_TRUE(log.contains("broken", kestle::LogLevel::Error));
    EXPECT_TRUE(log.contains("Broken", kestle::LogLevel::Error));
    EXPECT_FALSE(kestle::GameObject::find("A"));
}

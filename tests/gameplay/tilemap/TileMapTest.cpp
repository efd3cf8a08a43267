// The tile map: how many tiles a screen needs, their names, and their placement on
// the fixed world grid under an orthographic camera, loaded from the packed bundles.
#include "gameplay/tilemap/TileMap.h"

#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/ResLoader.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/GameObject.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using hole::test::EngineTest;

class TileMapTest : public EngineTest {
protected:
    // The tiles come from the bundles, and the manager reports that it is ready through a callback
    // some frames later. The loop steps until then, at most 10 times, and the assertion stops a
    // test whose bundles never came.
    void SetUp() override {
        EngineTest::SetUp();
        AssetBundleManager::Create();
        bool ready = false;
        AssetBundleManager::Inst->Initialize(AppConst::PublishAssetDirName, [&ready] { ready = true; });
        for (int i = 0; i < 10 && !ready; ++i) step();
        ASSERT_TRUE(ready);
    }
    // The loader and the bundle manager are static and would carry over into the next test; they
    // are reset while the engine is still up.
    void TearDown() override {
        ResLoader::reset();
        AssetBundleManager::reset();
        EngineTest::TearDown();
    }
    kestle::Camera* camera(glm::vec3 at) {
        auto* o = kestle::GameObject::create("Camera");
        o->transform().setPosition(at);
        auto* c = o->addComponent<kestle::Camera>();
        c->orthographic = true;
        // Half the height of the view in world units, so the view is 10 units high whatever the
        // screen size.
        c->orthographicSize = 5;
        return c;
    }
    // Tiles arrive some frames after the map is built. The wait looks at tile [0][0] alone and
    // gives up after 30 steps, returning the map either way, so callers check the tiles they use.
    std::unique_ptr<TileMap> loaded(kestle::Camera& cam) {
        auto map = std::make_unique<TileMap>(cam);
        for (int i = 0; i < 30 && !map->tiles[0][0]; ++i) step();
        return map;
    }
};

TEST_F(TileMapTest, TileCountAndNamesFollowTheScreen) {
    struct Case { int w, h, columns, rows; };
    // The counts follow one tile per started 512 pixels plus one spare: 1080 pixels start 3 tiles
    // and give 4, 512 give 2, and 513 already give 3.
    for (auto c : {Case{1080, 1920, 4, 5}, Case{512, 1024, 2, 3}, Case{513, 1, 3, 2}, Case{600, 6200, 3, 14}}) {
        kestle::Screen::setSize(c.w, c.h);
        auto map = loaded(*camera({0, 0, -10}));
        EXPECT_EQ(map->tileWidth, c.columns) << c.w;
        EXPECT_EQ(map->tileHeight, c.rows) << c.h;
        std::set<std::string> names;
        for (int i = 0; i < map->tileWidth; ++i)
            for (int j = 0; j < map->tileHeight; ++j) {
                ASSERT_TRUE(map->tiles[i][j]) << i << "," << j;
                names.insert(map->tiles[i][j]->name());
            }
        // A set drops duplicates, so a full count proves that no two tiles share a name.
        EXPECT_EQ(names.size(), static_cast<size_t>(c.columns * c.rows));
        // The name is the column followed by the row with nothing between: the last of 4 x 5 tiles
        // is "34".
        EXPECT_TRUE(names.count(std::to_string(c.columns - 1) + std::to_string(c.rows - 1)));
        if (c.rows > 12) {
            EXPECT_TRUE(names.count("112")) << "column 1, row 12";
        }
        // Clears the scene of these tiles before the next screen size builds its own.
        for (auto& col : map->tiles)
            for (auto& t : col) kestle::destroyImmediate(t.get());
    }
    // A screen not sized yet gets one tile each way.
    kestle::Screen::setSize(0, -300);
    TileMap map(*camera({0, 0, -10}));
    EXPECT_EQ(map.tileWidth, 1);
    EXPECT_EQ(map.tileHeight, 1);
    EXPECT_TRUE(log().contains("TileMap: screen edge of -300 pixels, using one tile"));
}

TEST_F(TileMapTest, TilesSnapToTheWorldGridEveryFrame) {
    kestle::Screen::setSize(1080, 1920);
    // Half the view: 5 high, 5 x 1080 / 1920 = 2.8125 wide.
    auto* cam = camera({10, 7, -10});
    auto map = loaded(*cam);
    ASSERT_TRUE(map->tiles[0][0]);
    // Camera centre minus half the view: 10 - 2.8125 = 7.1875 across and 7 - 5 = 2 up.
    EXPECT_NEAR(TileMap::bottomLeft.x, 7.1875f, 1e-4);
    EXPECT_NEAR(TileMap::bottomLeft.y, 2.0f, 1e-4);
    auto at = [&](int i, int j) { return map->tiles[i][j]->transform().position(); };
    EXPECT_NEAR(at(0, 0).x, 1.5f * 5.12f, 1e-4); // cell 1 holds x 7.1875
    EXPECT_NEAR(at(0, 0).y, 0.5f * 5.12f, 1e-4);
    // Tile [3][4] lies 3 columns and 4 rows on from cell (1, 0), so in cell (4, 4), whose centre
    // is at 4.5 cells both ways.
    EXPECT_NEAR(at(3, 4).x, 4.5f * 5.12f, 1e-4);
    EXPECT_NEAR(at(3, 4).y, 4.5f * 5.12f, 1e-4);
    EXPECT_EQ(at(3, 4).z, 0);

    cam->transform().setPosition({-10, -7, -10}); // bottom-left (-12.8125, -12): cells -3, -3
    step();
    // -12.8125 / 5.12 is about -2.5 and has to round down to cell -3, centre -2.5. Rounding
    // towards zero would give cell -2 and leave a gap at the edge of the view.
    EXPECT_NEAR(at(0, 0).x, -2.5f * 5.12f, 1e-4);
    EXPECT_NEAR(at(0, 0).y, -2.5f * 5.12f, 1e-4);

    // Placement ends with the tile [0, 0] that owns it.
    kestle::destroyImmediate(map->tiles[0][0].get());
    cam->transform().setPosition({100, 100, -10});
    step();
    step();
    // Still the centre of cell -2, where the camera at (-10, -7) put it; the move to (100, 100) no
    // longer reaches it.
    EXPECT_NEAR(at(1, 1).x, -1.5f * 5.12f, 1e-4);
}

} // namespace

// The first donut stage in the desktop window: holegame --window with the input script
// assets/input/play_donut_first_stage.json, stopped while the hole drives along the lane.
// The screenshot shows the mode's clue-count box in its colour at its place on the HUD,
// and the hole on the stage below it.
#include "tests/app/window/AppWindow.h"

#include "tests/support/GameRun.h"

namespace {

using namespace hole::test;
using kestle::Json;

// The mode is unlocked and started by 12.1 s; the hole has driven since 14.55 s.
constexpr int kFrames = 1000;

using DonutStageWindowTest = AppWindowTest;

} // namespace

TEST_F(DonutStageWindowTest, TheScreenshotShowsTheClueCountOverTheDonutStage) {
    std::string shot, log;
    ASSERT_EQ(playScriptInWindow(dataDir(), "donut", "play_donut_first_stage.json", kFrames, shot, log), 0) << log;
    ASSERT_NE(log.find("donut: camera step 0 (step1)"), std::string::npos) << log;
    const Shot s = readPng(shot);
    ASSERT_GT(s.w, 0) << "no screenshot at " << shot;

    const Json package = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/wexa/pgame/pgame_wex.bytes");
    ASSERT_TRUE(package.is_object());
    const AuthoredNode tip = panelNode(package, "cc_comDonutCollectTip");
    ASSERT_TRUE(tip.found);
    EXPECT_GT(share(s, tip.x, tip.y, tip.w, tip.h, tip.colour, 12), 0.4);
    EXPECT_LT(share(s, tip.x, tip.y + tip.h + 4, tip.w, 20, tip.colour, 12), 0.1);
    // The hole on the stage, in the lower middle of the screen.
    const std::vector<Rgb> hole = holeColours();
    ASSERT_EQ(hole.size(), 2u);
    EXPECT_GT(countColours(s, hole, 8, 0.2f, 0.4f, 0.8f, 1.0f), s.w * s.h / 200);
}

// The small-man mode's HUD as the window shows it: holegame --window with the input
// script assets/input/play_small_man_mode.json, stopped while the clock runs, leaves its
// last frame as a screenshot with the mode's level bar and score box at their places on
// the main game panel, filled by their widgets (the level, the score, the bar's fill),
// and none of the saucer's energy bar.
#include "tests/app/window/AppWindow.h"

#include "tests/support/GameRun.h"

namespace {

using namespace hole::test;
using kestle::Json;

// The script steers the hole from 10 s on; at 16 s the clock has run for a few seconds.
constexpr int kHudFrames = 960;

using ModeHudWindowTest = AppWindowTest;

} // namespace

TEST_F(ModeHudWindowTest, TheSmallManModeShowsItsLevelBarAndScore) {
    std::string shot, log;
    ASSERT_EQ(playScriptInWindow(dataDir(), "hud", "play_small_man_mode.json", kHudFrames, shot, log), 0) << log;
    ASSERT_NE(log.find("smallman: the clock runs"), std::string::npos) << log;
    const Shot s = readPng(shot);
    ASSERT_GT(s.w, 0) << "no screenshot at " << shot;

    const Json package = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/wexa/pgame/pgame_wex.bytes");
    ASSERT_TRUE(package.is_object());
    // The boxes' backgrounds show around their labels and the bar.
    for (const char* name : {"cc_comMode18Exp", "cc_LRT_comMode18Score"}) {
        const AuthoredNode n = panelNode(package, name);
        ASSERT_TRUE(n.found) << name;
        EXPECT_GT(share(s, n.x, n.y, n.w, n.h, n.colour, 10), 0.15) << name;
    }
    // Drawn by the widgets: the level ("Lv" and a number) and the score in white (or near
    // it, where the small text blends into its box) over their boxes, and the bar's fill
    // (the first level is a few swallows away).
    const Rgb white{255, 255, 255};
    const AuthoredNode exp = panelNode(package, "cc_comMode18Exp");
    const AuthoredNode score = panelNode(package, "cc_LRT_comMode18Score");
    const double levelInk = share(s, exp.x, exp.y, 70, exp.h, white, 110);
    const double scoreInk = share(s, score.x, score.y, score.w, score.h, white, 110);
    const double fill = share(s, exp.x + 66, exp.y + 4, 40, 22, parseColour("#55aaee"), 12);
    EXPECT_GT(levelInk, 0.02);
    EXPECT_GT(scoreInk, 0.02);
    EXPECT_GT(fill, 0.3);
    const AuthoredNode energy = panelNode(package, "cc_comMode19Energy");
    ASSERT_TRUE(energy.found);
    EXPECT_LT(share(s, energy.x, energy.y, energy.w, energy.h, energy.colour, 10), 0.05);
}

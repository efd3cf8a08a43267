// The fish-boss fight in the desktop window: holegame --window with the input script
// assets/input/play_fish_boss_win.json stopped during the fight (16.5 s: the eat phase
// ended by the eat target, two throws made and landing). Its last frame shows the fight's controls as
// a player sees them: the throw box with its buttons, the boss's hit-point bar, and the
// start page's mode panel gone.
#include "tests/app/window/AppWindow.h"

#include "tests/support/GameRun.h"

namespace {

using namespace hole::test;
using kestle::Json;

constexpr int kFightFrames = 990;

using BossFightWindowTest = AppWindowTest;

} // namespace

TEST_F(BossFightWindowTest, TheFightShowsItsThrowButtonsAndTheBossBar) {
    std::string shot, log;
    ASSERT_EQ(playScriptInWindow(dataDir(), "fight", "play_fish_boss_win.json", kFightFrames, shot, log), 0) << log;
    ASSERT_NE(log.find("boss: the attack controls show 18, 0, 0 throws"), std::string::npos) << log;
    EXPECT_EQ(log.find("boss: won"), std::string::npos) << log;
    const Shot s = readPng(shot);
    ASSERT_GT(s.w, 0) << "no screenshot at " << shot;

    const Json package = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/wexa/pgame/pgame_wex.bytes");
    ASSERT_TRUE(package.is_object());
    // The throw box: its background around the buttons.
    const AuthoredNode box = panelNode(package, "cc_comFishBossAttack");
    ASSERT_TRUE(box.found);
    EXPECT_GT(share(s, box.x, box.y, box.w, box.h, box.colour, 10), 0.3);
    // Its first throw button, in the button's own colour.
    const Json* attack = nullptr;
    for (const auto& it : package["items"])
        if (it.value("name", "") == "ButtonAttack") attack = &it;
    ASSERT_TRUE(attack);
    const Rgb red = parseColour((*attack)["children"][0]["fillColor"].get<std::string>());
    EXPECT_GT(share(s, box.x + 10, box.y + 20, 100, 100, red, 10), 0.3);
    // The boss's hit-point bar at its place.
    const AuthoredNode bar = panelNode(package, "cc_comFightBossHpProgress");
    ASSERT_TRUE(bar.found);
    EXPECT_GT(share(s, bar.x, bar.y, bar.w, bar.h, bar.colour, 10), 0.1);
    // The mode panel is gone.
    const AuthoredNode modes = panelNode(package, "cc_comModeBtns");
    ASSERT_TRUE(modes.found);
    EXPECT_LT(share(s, modes.x, modes.y, modes.w, modes.h, modes.colour, 10), 0.2);
}

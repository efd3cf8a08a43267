// The army fight in the desktop window: holegame --window with the input script
// assets/input/play_army_fight.json stopped just after the battle has begun (21 s: the
// first soldier called and landed, the fight button pressed). Its last frame shows the
// field as a player sees it: the blue soldier on the landing row in front of the hole,
// the red enemy line beyond it, and the soldier controls in their box.
#include "tests/app/window/AppWindow.h"

#include "tests/support/GameRun.h"

#include <functional>

namespace {

using namespace hole::test;
using kestle::Json;

constexpr int kBattleFrames = 1260;

using ArmyFightWindowTest = AppWindowTest;

// Pixels of a design rectangle (of the 576 x 1024 design) that pass `is`.
int countWhere(const Shot& s, float x, float y, float w, float h, const std::function<bool(Rgb)>& is) {
    const float k = float(s.w) / 576.0f;
    int n = 0;
    for (int py = int(y * k); py < int((y + h) * k) && py < s.h; ++py)
        for (int px = int(x * k); px < int((x + w) * k) && px < s.w; ++px)
            if (is(s.at(px, py))) ++n;
    return n;
}

} // namespace

TEST_F(ArmyFightWindowTest, TheBattleShowsTheSoldierTheEnemyLineAndTheControls) {
    std::string shot, log;
    ASSERT_EQ(playScriptInWindow(dataDir(), "battle", "play_army_fight.json", kBattleFrames, shot, log), 0) << log;
    ASSERT_NE(log.find("army: the battle begins, 1 soldiers on the field"), std::string::npos) << log;
    EXPECT_EQ(log.find("army: the battle is"), std::string::npos) << log;
    const Shot s = readPng(shot);
    ASSERT_GT(s.w, 0) << "no screenshot at " << shot;

    const auto blue = [](Rgb c) { return c.b > c.r + 60 && c.b > c.g + 30; };
    const auto red = [](Rgb c) { return c.r > c.g + 80 && c.r > c.b + 80; };
    // The soldier stands on the left of the landing row, between the enemies and the hole.
    EXPECT_GT(countWhere(s, 100, 400, 160, 200, blue), 300);
    // The enemy line ahead of it, across the field; the ground around is green.
    EXPECT_GT(countWhere(s, 100, 330, 380, 120, red), 300);
    EXPECT_EQ(countWhere(s, 0, 650, 120, 100, red), 0);
    // The soldier controls' box.
    const Json package = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/wexa/pgame/pgame_wex.bytes");
    ASSERT_TRUE(package.is_object());
    const AuthoredNode box = panelNode(package, "cc_comFishBossAttack");
    ASSERT_TRUE(box.found);
    EXPECT_GT(share(s, box.x, box.y, box.w, box.h, box.colour, 10), 0.3);
}

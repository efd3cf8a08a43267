// The built game run headless with assets/input/play_shooter_mode.json: a new player on
// the demo channel taps the shooter mode (31) on the start page, its unlock ad is
// simulated, the first view loads, the first touch starts the stage and holds the stick
// (the units fire at the auto-press gap) until the monsters and decorations are down,
// then answers the win dialog and the next view loads. The save holds the finished
// stage and the money the hits paid.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;

TEST(PlayShooterMode, TheScriptWinsTheFirstShooterStageAndTheNextViewLoads) {
    const fs::path data = fs::temp_directory_path() / ("hole_shooter_" + std::to_string(::getpid()));
    std::string log;
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/play_shooter_mode.json";
    ASSERT_EQ(hole::test::playInputScript(HOLE_GAME_EXE, data, script, 1800, log), 0) << log;
    // The first view's next stage is the harbour (its view row's place name).
    hole::test::expectInOrder(log, {"---> on_click_buttonStartMode31", "广告弹出成功:unlock_game_mode31", "Loading CoinShoot_stage1", "ShooterLevelViewScript: stage 155001 won after", "恭喜，可以去港口了", "打开:ui://main/PanelDialog True", "---> on_click_button_yes", "Loading CoinShoot_stage2"});
    const std::string won = "ShooterLevelViewScript: stage";
    EXPECT_EQ(log.find(won, log.find(won) + 1), std::string::npos) << "one win: " << log;

    const auto save = hole::test::savedGame(data);
    ASSERT_FALSE(save.is_null()) << log;
    EXPECT_EQ(save["modeToStageIdDict"]["31"], "155002") << save.dump();
    // Every hit paid into the mode's money.
    EXPECT_GT(save["modeToPlayerItemMoneyDict"]["31"]["pirce"].get<double>(), 0.0) << save.dump();
    const auto bag = hole::test::savedBag(data);
    ASSERT_FALSE(bag.is_null()) << log;
    EXPECT_EQ(bag["531"]["amount"], 0) << "the mode's lock item is taken";
    fs::remove_all(data);
}

} // namespace

#endif

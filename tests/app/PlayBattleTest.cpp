// The built game run headless with the battle scripts on the fixed clock: the battle mode
// (13) unlocked on the start page by its ad, map 1 chosen and driven straight to the
// letters, which wins it (assets/input/play_battle_win.json); and map 2 played standing
// still until the battle is lost, whose revive offer is taken
// (assets/input/play_battle_loss.json). Each run ends 0; its log tells the battle's road
// and the save it leaves holds the versus stage reached.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;
using hole::test::expectInOrder;

int play(const fs::path& data, const std::string& script, int frames, std::string& log) {
    return hole::test::playInputScript(HOLE_GAME_EXE, data, std::string(HOLE_SOURCE_DIR) + "/assets/input/" + script, frames,
                                       log);
}
std::string versusStage(const fs::path& data, const std::string& log) {
    const auto save = hole::test::savedGame(data);
    EXPECT_FALSE(save.is_null()) << log;
    if (save.is_null() || !save.contains("modeToStageIdDict") || !save["modeToStageIdDict"].contains("13")) return {};
    return save["modeToStageIdDict"]["13"].get<std::string>();
}

TEST(PlayBattle, MapOneDrivenToTheLettersWinsAndTheBannerLeadsToTheResult) {
    const fs::path data = fs::temp_directory_path() / ("hole_battle_win_" + std::to_string(::getpid()));
    std::string log;
    ASSERT_EQ(play(data, "play_battle_win.json", 1800, log), 0) << log;
    expectInOrder(log, {"广告弹出成功:unlock_game_mode13", "---> on_click_buttonMap1", "computer holes on DuiZhan_stage1",
                        "battle: the clock runs, 120 s", "stage: stage 65001 of mode 13 ended",
                        "打开:ui://main/PanelDuiZhanSuc", "打开:ui://main/PanelResultSuccess"});
    EXPECT_EQ(log.find("swallowed the player"), std::string::npos) << log;
    // The first versus stage is finished: the next one is current.
    EXPECT_EQ(versusStage(data, log), "65002");
    fs::remove_all(data);
}

TEST(PlayBattle, MapTwoLostStandingStillOffersTheReviveAndTheReviveRestartsTheClock) {
    const fs::path data = fs::temp_directory_path() / ("hole_battle_loss_" + std::to_string(::getpid()));
    std::string log;
    ASSERT_EQ(play(data, "play_battle_loss.json", 8400, log), 0) << log;
    expectInOrder(log, {"---> on_click_buttonMap2", "computer holes on DuiZhan_stage2", "battle: the clock runs, 120 s",
                        "打开:ui://main/PanelSuperRevive", "广告弹出成功:mode13_super_revive", "battle: revived, 120 s"});
    EXPECT_EQ(log.find("PanelDuiZhanSuc"), std::string::npos) << log;
    // Map 2's stage, not finished.
    EXPECT_EQ(versusStage(data, log), "65002");
    fs::remove_all(data);
}

} // namespace

#endif

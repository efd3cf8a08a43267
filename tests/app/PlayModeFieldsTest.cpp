// The built game run headless with the walker-field scripts on the fixed clock: the
// small-man mode (18) played from the start page to the end of its clock, its one
// add-time offer taken, then the score dialog (assets/input/play_small_man_mode.json);
// and the flying-saucer mode (19) flown until the saucer runs out of energy
// (assets/input/play_ufo_mode.json); the donut puzzle mode (12) unlocked in the
// more-modes list and its first stage played along its lane and over the letters to the
// next view (assets/input/play_donut_first_stage.json), then continued on its second
// view and that one played to the view after it (play_donut_second_stage.json: the
// continue button stands at the bottom of the screen on the demo channel); and the boss fights of modes 14
// and 20 played to a win (assets/input/play_fish_boss_win.json, play_summer_boss_win.json)
// and mode 14 to a loss (play_fish_boss_loss.json); the boss variants of modes 24, 26
// and 28 won and closed through the lucky chest (play_verrin_boss.json,
// play_main_game_boss.json, play_new_year_dinner.json). Each run ends 0; its log tells
// the mode's road and the save it leaves holds the finished (or repeated) stage.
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

int playFields(const fs::path& data, const std::string& script, int frames, std::string& log) {
    return hole::test::playInputScript(HOLE_GAME_EXE, data, std::string(HOLE_SOURCE_DIR) + "/assets/input/" + script, frames,
                                       log);
}

TEST(PlayModeFields, TheSmallManClockRunsOutTwiceAroundOneAddTimeOffer) {
    const fs::path data = fs::temp_directory_path() / ("hole_small_man_" + std::to_string(::getpid()));
    std::string log;
    ASSERT_EQ(playFields(data, "play_small_man_mode.json", 7800, log), 0) << log;
    expectInOrder(log, {"Loading XiaoRen_stage1", "smallman: 185 men on the field", "smallman: the clock runs, 70 s",
                        "stage: small-man time offer 1 of 1", "广告弹出成功:mode18_super_revive",
                        "smallman: 30 s more, 30 s left", "stage: 游戏结束，你本次得分",
                        // The answer reloads the mode's view for a new play.
                        "smallman: 185 men on the field"});
    // One offer only: the second time-out goes straight to the score.
    EXPECT_EQ(log.find("stage: small-man time offer 2"), std::string::npos) << log;
    const auto save = hole::test::savedGame(data);
    ASSERT_FALSE(save.is_null()) << log;
    EXPECT_EQ(save["modeToStageIdDict"]["18"], "90002") << save.dump();
    fs::remove_all(data);
}

TEST(PlayModeFields, TheSaucerRunsOutOfEnergyAndTheScoreEndsThePlay) {
    const fs::path data = fs::temp_directory_path() / ("hole_ufo_" + std::to_string(::getpid()));
    std::string log;
    ASSERT_EQ(playFields(data, "play_ufo_mode.json", 5400, log), 0) << log;
    expectInOrder(log, {"Loading UFO_stage1", "ufo: out of energy after", "PanelMode19Revive",
                        "stage: 游戏结束，你本次得分"});
    // The next view loads: preloaded while the saucer fills the stage's progress, or after
    // the answer.
    EXPECT_NE(log.find("Loading UFO_stage2"), std::string::npos) << log;
    const auto save = hole::test::savedGame(data);
    ASSERT_FALSE(save.is_null()) << log;
    // The play's state is cleared and the stage finished when the player answers.
    EXPECT_EQ(save["modeToStageIdDict"]["19"], "95002") << save.dump();
    fs::remove_all(data);
}

TEST(PlayModeFields, TheFirstDonutStageIsPlayedToTheNextView) {
    const fs::path data = fs::temp_directory_path() / ("hole_donut_" + std::to_string(::getpid()));
    std::string log;
    ASSERT_EQ(playFields(data, "play_donut_first_stage.json", 2700, log), 0) << log;
    expectInOrder(log, {"广告弹出成功:unlock_game_mode12", "Loading JieMi_stage1", "donut: camera step 0 (step1)",
                        " of mode 12 ended", " on JieMi_stage2, waiting for continue"});
    const auto save = hole::test::savedGame(data);
    ASSERT_FALSE(save.is_null()) << log;
    // The save holds the stage the run arrived at: the one the log names with the next view.
    const auto next = log.find(" on JieMi_stage2, waiting for continue");
    const auto from = log.rfind("stage: stage ", next) + std::string("stage: stage ").size();
    EXPECT_EQ(save["modeToStageIdDict"]["12"], log.substr(from, next - from)) << save.dump();
    fs::remove_all(data);
}

TEST(PlayModeFields, TheSecondDonutStageIsContinuedAndPlayedToTheViewAfterIt) {
    const fs::path data = fs::temp_directory_path() / ("hole_donut2_" + std::to_string(::getpid()));
    std::string log;
    ASSERT_EQ(playFields(data, "play_donut_second_stage.json", 4100, log), 0) << log;
    expectInOrder(log, {"Loading JieMi_stage1", "stage: stage 60001 of mode 12 ended",
                        "stage: stage 60002 on JieMi_stage2, waiting for continue", "---> on_click_buttonContinueGame",
                        "donut: camera step 0 (step1)", "stage: stage 60002 of mode 12 ended", "---> on_click_buttonOk",
                        "stage: stage 60003 on JieMi_stage1, waiting for continue"});
    const auto save = hole::test::savedGame(data);
    ASSERT_FALSE(save.is_null()) << log;
    EXPECT_EQ(save["modeToStageIdDict"]["12"], "60003") << save.dump();
    fs::remove_all(data);
}

// The boss fights: the lane swallowed, the eat target ends the eat phase, the throws, the
// result and the end dialog; the save holds the next stage after a win, the same one
// after a loss.
struct BossRun {
    const char* script;
    const char* view;
    std::vector<std::string> road;
    const char* mode;
    const char* stageSaved;
};

class PlayBossFight : public ::testing::TestWithParam<BossRun> {};

TEST_P(PlayBossFight, FromTheStartPageToTheEnd) {
    const BossRun& r = GetParam();
    const fs::path data = fs::temp_directory_path() / ("hole_boss_" + std::to_string(::getpid()) + "_" + r.mode);
    std::string log;
    ASSERT_EQ(playFields(data, r.script, 2400, log), 0) << log;
    std::vector<std::string> road = {std::string("Loading ") + r.view, "boss: the clock runs, 60 s",
                                     "boss: the eat phase ends, the eat target reached",
                                     "boss: the attack controls show 18, 0, 0 throws", "boss: a throw of"};
    road.insert(road.end(), r.road.begin(), r.road.end());
    expectInOrder(log, road);
    // The fight is decided once.
    EXPECT_EQ(log.find("boss: won", log.find("boss: won") + 1), std::string::npos) << log;
    EXPECT_EQ(log.find("boss: lost", log.find("boss: lost") + 1), std::string::npos) << log;
    const auto save = hole::test::savedGame(data);
    ASSERT_FALSE(save.is_null()) << log;
    EXPECT_EQ(save["modeToStageIdDict"][r.mode], r.stageSaved) << save.dump();
    // Mode 26 keeps the best of the stage played (the first), not of the next one.
    if (std::string(r.mode) == "26") {
        EXPECT_EQ(save["stageMaxEnergyDict"]["1"]["maxEnergyRatio"], 100.0) << save.dump();
        EXPECT_FALSE(save["stageMaxEnergyDict"].contains("2")) << save.dump();
    }
    fs::remove_all(data);
}

const std::vector<std::string> kWon = {"boss: the boss is beaten", "PanelResultSuccessInFishBoss: the reward 25K",
                                       "---> on_click_buttonOk", "boss: won", "---> on_click_button_yes"};

// The lucky chest closes the variants' stage: a free box, then its button.
const std::vector<std::string> kChest = {"打开:ui://prize/PanelPrize", "PanelPrize: free box pays",
                                         "---> on_click_buttonOk"};

// ... and the next stage's view places its boss.
std::vector<std::string> variantRoad(std::vector<std::string> road, const char* nextBoss) {
    road.insert(road.end(), kChest.begin(), kChest.end());
    road.push_back(std::string("boss: ") + nextBoss + " placed");
    return road;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PlayBossFight,
    ::testing::Values(
        BossRun{"play_fish_boss_win.json", "FishBoss_stage1", kWon, "14", "70002"},
        BossRun{"play_summer_boss_win.json", "Summer_stage1", kWon, "20", "100002"},
        BossRun{"play_fish_boss_loss.json", "FishBoss_stage1",
                {"boss: the boss reached the hole", "boss: lost, stage 70001 again", "boss: 很遗憾！",
                 "---> on_click_button_yes"},
                "14", "70001"},
        // Mode 24: ten hits (power 1, all eaten) may win; the last one decides.
        BossRun{"play_verrin_boss.json", "Verrin_stage1",
                variantRoad({"boss: won, stage 120002 is next"}, "verrinBoss2"), "24", "120002"},
        BossRun{"play_main_game_boss.json", "MainGame_stage1",
                variantRoad({"boss: the boss is beaten", "boss: won, stage 130002 is next",
                             "打开:ui://main/PanelResultMainGame"},
                            "mainGameBoss2"),
                "26", "130002"},
        BossRun{"play_new_year_dinner.json", "NewYearDinner_stage1",
                variantRoad({"boss: the boss is beaten", "boss: won, stage 140002 is next",
                             "打开:ui://main/PanelResultMainGame"},
                            // the mode's one view again
                            "newYearDinnerBoss1"),
                "28", "140002"}),
    [](const ::testing::TestParamInfo<BossRun>& i) {
        return std::string(i.param.script).substr(5, std::string(i.param.script).size() - 10);
    });

} // namespace

#endif

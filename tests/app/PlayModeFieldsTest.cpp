// The built game run headless with the walker-field scripts on the fixed clock: the
// small-man mode (18) played from the start page to the end of its clock, its one
// add-time offer taken, then the score dialog (assets/input/play_small_man_mode.json);
// and the flying-saucer mode (19) flown until the saucer runs out of energy
// (assets/input/play_ufo_mode.json). Each run ends 0; its log tells the mode's road and
// the save it leaves holds the finished stage.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;

int play(const fs::path& data, const std::string& script, int frames, std::string& log) {
    return hole::test::playScript(HOLE_GAME_EXE, data, std::string(HOLE_SOURCE_DIR) + "/assets/input/" + script, frames, log);
}

// Fails at the first of `needles` missing from the log or found before the one ahead.
void expectInOrder(const std::string& log, const std::vector<std::string>& needles) {
    EXPECT_EQ(hole::test::firstMissingInOrder(log, needles), "") << log;
}

TEST(PlayModeFields, TheSmallManClockRunsOutTwiceAroundOneAddTimeOffer) {
    const fs::path data = fs::temp_directory_path() / ("hole_small_man_" + std::to_string(::getpid()));
    std::string log;
    ASSERT_EQ(play(data, "play_small_man_mode.json", 7800, log), 0) << log;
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
    ASSERT_EQ(play(data, "play_ufo_mode.json", 5400, log), 0) << log;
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

} // namespace

#endif

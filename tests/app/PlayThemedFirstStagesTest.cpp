// The built game run headless with the input scripts that play the first stage of the
// tornado mode (6), the cleaner mode (7) and the concert mode (30) on the demo channel:
// from the start page the script taps the mode (on the start page, or for mode 30 in the
// more-modes list; its unlock ad is simulated), starts the stage, drives the hole along
// the first view's lane and over the letters, and goes through the result panel to the
// next view's continue layer.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;
using hole::test::quoted;
using hole::test::savedGame;

struct Case {
    int mode;
    const char* script;
    const char* nextView;
};

class PlayThemedFirstStage : public ::testing::TestWithParam<Case> {};

TEST_P(PlayThemedFirstStage, TheScriptPlaysTheModesFirstStageToTheNextView) {
    const Case& c = GetParam();
    const std::string mode = std::to_string(c.mode);
    const fs::path data = fs::temp_directory_path() / ("hole_play_mode" + mode + "_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/" + c.script;
    std::string log;
    const int rc = hole::test::runCommand(quoted(HOLE_GAME_EXE) + " --headless --seed 1 --frames 3000 --data " +
                                              quoted(data) + " --input '" + script + "'",
                                          data.parent_path() / (data.filename().string() + ".log"), log);
    ASSERT_EQ(rc, 0) << log;
    const auto shown = log.find("广告弹出成功:unlock_game_mode" + mode);
    const auto ended = log.find(" of mode " + mode + " ended");
    const std::string arrived = " on " + std::string(c.nextView) + ", waiting for continue";
    const auto next = log.find(arrived);
    ASSERT_NE(shown, std::string::npos) << log;
    ASSERT_NE(ended, std::string::npos) << log;
    ASSERT_NE(next, std::string::npos) << log;
    EXPECT_LT(shown, ended);
    EXPECT_LT(ended, next);

    const auto saved = savedGame(data);
    ASSERT_FALSE(saved.is_null()) << log;
    // The save holds the stage the run arrived at: the one the log names with the next view.
    const auto from = log.rfind("stage: stage ", next) + std::string("stage: stage ").size();
    EXPECT_EQ(saved["modeToStageIdDict"][mode], log.substr(from, next - from)) << log.substr(from, next - from);
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayThemedFirstStage,
                         ::testing::Values(Case{6, "play_tornado_first_stage.json", "XuanFeng_stage2"},
                                           Case{7, "play_cleaner_first_stage.json", "XiChen_stage2"},
                                           Case{30, "play_concert_first_stage.json", "Concert_stage2"}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

} // namespace

#endif

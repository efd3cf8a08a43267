// The built game run headless with assets/input/play_first_stage.json: the script's
// touches play the first common stage on the real configuration, from the start page to
// the next view's continue layer. The run ends 0, its log tells the stage end and the
// money, and the save it leaves on disk holds the second stage and the money earned.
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

// Runs the game headless on a fresh data folder; returns the exit code, the log in `log`.
int runGame(const fs::path& data, const std::string& args, std::string& log) {
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path out = data.parent_path() / (data.filename().string() + ".log");
    return hole::test::runCommand(quoted(HOLE_GAME_EXE) + " --headless --data " + quoted(data) + " " + args, out, log);
}

TEST(PlayFirstStage, TheScriptPlaysTheFirstCommonStageToTheNextView) {
    const fs::path base = fs::temp_directory_path() / ("hole_play_first_stage_" + std::to_string(::getpid()));
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/play_first_stage.json";

    // Without touches the game waits on the start page with the start money.
    std::string idle;
    ASSERT_EQ(runGame(base / "idle", "--seed 1 --frames 300", idle), 0) << idle;
    const auto before = savedGame(base / "idle");
    ASSERT_TRUE(before.contains("playerItemMoney")) << idle;
    const float startMoney = before["playerItemMoney"]["pirce"].get<float>();

    std::string log;
    ASSERT_EQ(runGame(base / "play", "--seed 1 --frames 3000 --input '" + script + "'", log), 0) << log;
    EXPECT_NE(log.find("holegame: playing input script"), std::string::npos);
    // The common mode is open from the start: its button shows without its unlock ad.
    ASSERT_NE(log.find("---> on_click_buttonStartMode0_top"), std::string::npos) << log;
    EXPECT_NE(log.find("stage: stage 1 of mode 0 ended, money 20"), std::string::npos) << log;
    EXPECT_NE(log.find("result: paid +250, money 270"), std::string::npos) << log;
    EXPECT_NE(log.find("stage: stage 2 on common_stage2, waiting for continue"), std::string::npos) << log;

    const auto after = savedGame(base / "play");
    ASSERT_FALSE(after.is_null()) << log;
    EXPECT_EQ(after["modeToStageIdDict"]["0"], "2");
    EXPECT_GT(after["playerItemMoney"]["pirce"].get<float>(), startMoney);
    EXPECT_FLOAT_EQ(after["playerItemMoney"]["pirce"].get<float>(), 270.0f);
    fs::remove_all(base);
}

} // namespace

#endif

// The built game run headless with assets/input/play_upgrade_machine.json: the first
// common stage played as far as selling and collecting the bills, then the hole drives
// into the upgrade machine, the upgrade bar shows and one speed level is bought with the
// money, as the log and the save left on disk show. The start loads every sound it
// plays without a failure.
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

TEST(PlayUpgradeMachine, TheHoleDrivesIntoTheMachineAndBuysASpeedLevelWithMoney) {
    const fs::path data = fs::temp_directory_path() / ("hole_play_upgrade_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/play_upgrade_machine.json";
    std::string log;
    const int rc = hole::test::runCommand(quoted(HOLE_GAME_EXE) + " --headless --seed 1 --frames 1900 --data " +
                                              quoted(data) + " --input '" + script + "'",
                                          data.parent_path() / (data.filename().string() + ".log"), log);
    ASSERT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("Loading bgm_main from Assets_Game_sound_bgm_main_wav bundle"), std::string::npos) << log;
    EXPECT_EQ(log.find("load sound error"), std::string::npos) << log;
    EXPECT_EQ(log.find("audio: clip"), std::string::npos) << log;

    const auto enter = log.find("UpgradeMachineScript roleEnter");
    ASSERT_NE(enter, std::string::npos) << log;
    const auto bought = log.find("upgrade: levelup_hole_speed to level 1 for 15, money 5");
    ASSERT_NE(bought, std::string::npos) << log;
    EXPECT_LT(enter, bought);
    EXPECT_EQ(log.find("UpgradeMachineScript roleOut"), std::string::npos) << "the hole stays at the machine";

    const auto save = savedGame(data);
    ASSERT_FALSE(save.is_null()) << log;
    EXPECT_EQ(save["holeRealSpeedLevelModeDict"]["0"], 1);
    EXPECT_FLOAT_EQ(save["playerItemMoney"]["pirce"].get<float>(), 5.0f);
    fs::remove_all(data);
}

} // namespace

#endif

// The built game run headless on the fixed clock with assets/input/play_army_fight.json:
// the army fight (mode 22) unlocked on the start page, the first view's lane swallowed
// (every object arms the first soldier), the soldier called (a second tap on its
// disabled control calls no one), the battle started and won against the stage's three
// enemies, and the success dialog answered. The run ends 0 and its save holds the next
// stage of the mode.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;

TEST(PlayArmyFight, FromTheStartPageToTheSuccessDialog) {
    const fs::path data = fs::temp_directory_path() / ("hole_army_" + std::to_string(::getpid()));
    std::string log;
    ASSERT_EQ(hole::test::playInputScript(HOLE_GAME_EXE, data,
                                          std::string(HOLE_SOURCE_DIR) + "/assets/input/play_army_fight.json", 2400, log),
              0)
        << log;
    hole::test::expectInOrder(log, {"广告弹出成功:unlock_game_mode22", "Loading Army_stage1", "army: 4 soldiers against 3 enemies",
                                    "boss: the clock runs, 30 s", "boss: the eat phase ends, the eat target reached",
                                    "army: soldier 1 called, 18 health", "army: the battle begins, 1 soldiers on the field",
                                    "army: the battle is won", "boss: won, stage 110002 is next", "boss: 恭喜！",
                                    "---> on_click_button_yes", "Loading armyBoss2"});
    // One call, one decision.
    const auto once = [&log](const std::string& line) { return log.find(line, log.find(line) + 1) == std::string::npos; };
    EXPECT_TRUE(once("army: soldier 1 called")) << log;
    EXPECT_TRUE(once("army: the battle is")) << log;
    const auto save = hole::test::savedGame(data);
    ASSERT_FALSE(save.is_null()) << log;
    EXPECT_EQ(save["modeToStageIdDict"]["22"], "110002") << save.dump();
    fs::remove_all(data);
}

} // namespace

#endif

// The built game run headless with assets/input/open_game_panels.json: from the common
// mode's start page the script opens the skin shop, the more-modes panel and the
// settings panel in turn and closes each with its close button (the settings twice, so
// the last close is seen to have let the start page through again).
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;
using hole::test::quoted;

TEST(OpenGamePanels, TheScriptOpensAndClosesEachPanelFromTheStartPage) {
    const fs::path data = fs::temp_directory_path() / ("hole_open_game_panels_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/open_game_panels.json";
    std::string log;
    ASSERT_EQ(hole::test::runCommand(quoted(HOLE_GAME_EXE) + " --headless --seed 1 --frames 1560 --data " +
                                         quoted(data) + " --input '" + script + "'",
                                     data.parent_path() / (data.filename().string() + ".log"), log),
              0)
        << log;
    // Each line is looked for after the one before.
    const std::vector<std::string> steps = {
        "---> on_click_buttonStartMode0_top",
        "---> on_click_buttonSkin",       "打开:ui://skin/PanelNewSkinShop True", "---> on_click_buttonClose",
        "---> on_click_buttonMoreMode",   "打开:ui://pgame/PanelMoreMode True",   "---> on_click_buttonClose",
        "---> on_click_buttonSetting",    "打开:ui://main/PanelSetting True",     "---> on_click_buttonClose",
        "---> on_click_buttonSetting",    "打开:ui://main/PanelSetting True",     "---> on_click_buttonClose",
    };
    size_t at = 0;
    for (const auto& step : steps) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << step << "\n" << log;
        at = found + step.size();
    }
    EXPECT_EQ(log.find("exported node", 0), std::string::npos) << "every panel binds its nodes";
    fs::remove_all(data);
}

} // namespace

#endif

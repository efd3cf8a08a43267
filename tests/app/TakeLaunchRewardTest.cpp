// The built game run headless with assets/input/take_launch_reward.json: from the common
// mode's start page the script opens the side-bar reward, is sent to the demo channel's
// side bar, confirms the channel's simulated entry and takes the reward. The save holds
// the reward as received and skin 603 unlocked; the start page no longer offers it.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;

TEST(TakeLaunchReward, TheSideBarEntryOfTheDemoChannelPaysSkin603Once) {
    const fs::path data = fs::temp_directory_path() / ("hole_launch_reward_" + std::to_string(::getpid()));
    std::string log;
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/take_launch_reward.json";
    ASSERT_EQ(hole::test::playInputScript(HOLE_GAME_EXE, data, script, 1000, log), 0) << log;
    hole::test::expectInOrder(log, {"RegisterWex.registerClass: ", "---> on_click_buttonStartMode0_top",
                                    "---> on_click_buttonLaunchReward", "打开:ui://channel/PanelLaunchReward True",
                                    "---> on_click_button", "\"cmd\":\"/c/navigateLaunchRewardScene\"",
                                    "responseS:{\"cmd\":\"/c/launchRewardResult\"", "---> on_click_button",
                                    "打开:ui://main/PanelGotNewSkin True"});
    // Every widget class this build carries is bound.
    const size_t bound = log.find("RegisterWex.registerClass: ");
    const std::string line = log.substr(bound, log.find('\n', bound) - bound);
    EXPECT_NE(line.find(HOLE_DEBUG_TOOLS ? "26 of 26" : "20 of 20"), std::string::npos) << line;
    // Once the entry is reported the button pays: the side bar is asked for once only.
    const std::string nav = "requestS = {\"cmd\":\"/c/navigateLaunchRewardScene\"";
    EXPECT_EQ(log.find(nav, log.find(nav) + 1), std::string::npos);
    EXPECT_EQ(log.find("exported node"), std::string::npos) << "every panel binds its nodes";

    const auto save = hole::test::savedGame(data);
    ASSERT_FALSE(save.is_null()) << log;
    EXPECT_EQ(save["bReceivedLaunchReward"], true) << save.dump();
    EXPECT_EQ(save["skinInfoDict"]["603"]["bUnlocked"], true) << save.dump();
    fs::remove_all(data);
}

} // namespace

#endif

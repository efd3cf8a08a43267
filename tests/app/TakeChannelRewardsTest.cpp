// The built game run headless with assets/input/take_channel_rewards.json: from the
// common mode's start page the script opens the invitation goals, takes the reward of
// the goal the demo channel's one invited player reaches and goes back; then it opens
// the side-bar reward, is sent to the demo channel's side bar, confirms the channel's
// simulated entry and takes the skin. The save holds both rewards.
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef HOLE_GAME_EXE

namespace {

namespace fs = std::filesystem;

TEST(TakeChannelRewards, TheInviteGoalAndTheSideBarEntryOfTheDemoChannelPayOnce) {
    const fs::path data = fs::temp_directory_path() / ("hole_channel_rewards_" + std::to_string(::getpid()));
    std::string log;
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/take_channel_rewards.json";
    ASSERT_EQ(hole::test::playInputScript(HOLE_GAME_EXE, data, script, 1300, log), 0) << log;
    hole::test::expectInOrder(log, {"RegisterWex.registerClass: ", "---> on_click_buttonStartMode0_top",
                                    "---> on_click_buttonInviteReward", "打开:ui://channel/PanelInviteReward True",
                                    "responseS:{\"cmd\":\"/c/queryShareResult\"", "---> on_click_buttonReceive",
                                    "---> on_click_buttonBack", "---> on_click_buttonLaunchReward",
                                    "打开:ui://channel/PanelLaunchReward True", "---> on_click_button",
                                    "\"cmd\":\"/c/navigateLaunchRewardScene\"",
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
    // Goal 1 (one player) pays its 20 diamonds once; the larger goals stay open.
    const auto invites = hole::test::detail::savedRecordMember(data, "mgrInviteReward");
    ASSERT_FALSE(invites.is_null()) << log;
    EXPECT_EQ(invites["invitedSucCount"], 1) << invites.dump();
    EXPECT_EQ(invites["rewardDict"], (kestle::Json{{"1", true}})) << invites.dump();
    const auto bag = hole::test::savedBag(data);
    ASSERT_FALSE(bag.is_null()) << log;
    EXPECT_EQ(bag["1"]["amount"], 20) << bag.dump();
    fs::remove_all(data);
}

} // namespace

#endif

// The invitation goals as the holegame executable draws them in the desktop window: from
// the common mode's start page the invite-reward button of the demo channel opens the
// panel; the demo reports one invited player, so the first goal shows its receive
// button and none shows the done button, in the colours the "channel" package gives.
#include "tests/app/window/AppWindow.h"

#include "tests/support/GameRun.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using namespace hole::test;

TEST_F(AppWindowTest, TheInvitePanelShowsTheReachedGoalsReceiveButton) {
    const auto work = std::filesystem::temp_directory_path() / ("hole_invite_window_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    // The common mode's button, then the invite-reward button.
    writeTaps(work / "invite.json", {{5.6f, {88, 270}}, {7.0f, {476, 370}}});
    const std::string shot = (work / "invite.png").string();
    std::string log;
    ASSERT_EQ(runAppInWindow(work, "save",
                             "--seed 1 --frames 560 --input " + hole::test::quoted(work / "invite.json") + " --screenshot " +
                                 hole::test::quoted(shot),
                             log),
              0)
        << log;
    expectInOrder(log, {"---> on_click_buttonInviteReward", "打开:ui://channel/PanelInviteReward True",
                        "responseS:{\"cmd\":\"/c/queryShareResult\""});
    if (HasFatalFailure()) return;
    Shot s = readPng(shot);
    ASSERT_GT(s.w, 0) << "no screenshot at " << shot;

    const kestle::Json package = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/wexa/channel/channel_wex.bytes");
    ASSERT_TRUE(package.is_object());
    // The frame's left border, beside the list.
    EXPECT_GT(share(s, 30, 300, 16, 500, packageColour(package, "PanelInviteReward", "bg"), 10), 0.8);
    // The goals' entries fill the list; the first goal's receive button shows, no done one.
    const Rgb entry = packageColour(package, "CustomInviteRewardItem", "bg");
    EXPECT_GT(share(s, 48, 220, 480, 680, entry, 10), 0.3);
    const Rgb receive = packageColour(package, "InviteReceiveButton", "bg");
    EXPECT_GT(share(s, 376, 200, 130, 200, receive, 12), 0.05);
    EXPECT_LT(share(s, 48, 220, 480, 680, packageColour(package, "InviteDoneButton", "bg"), 8), 0.01);
    std::filesystem::remove_all(work);
}

} // namespace

// The timed chest as the holegame executable draws it in the desktop window. A first,
// headless run waits for the demo channel's chest offer and closes the diamond chest
// unopened, which arms its countdown; the window run starts on that save, where the
// start page shows the diamond chest's button with the countdown still going, and a tap
// on it opens the chest's closed page. The screenshot shows the panel's frame, the
// diamond icon alone, and the close and video buttons without the receive button, in
// the colours and at the places the "chest" UI package gives them.
#include "tests/app/window/AppWindow.h"
#include "tests/platform/desktop/VirtualDisplay.h"

#include "tests/support/GameRun.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace hole::test;

TEST(ChestWindow, AnArmedChestReopensOnItsClosedPageFromTheStartPage) {
    hole::test::VirtualDisplay display;
    if (!display.start()) GTEST_SKIP() << display.error();
    const auto work = std::filesystem::temp_directory_path() / ("hole_chest_window_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "save");

    // The offer comes at 140 s; its close button at 142 s.
    writeTaps(work / "close.json", {{142.0f, {168, 760}}});
    std::string log;
    ASSERT_EQ(runCommand(hole::test::quoted(HOLEGAME_EXE) + " --headless --seed 1 --frames 8700 --data " + hole::test::quoted(work / "save") +
                             " --input " + hole::test::quoted(work / "close.json"),
                         work / "close.log", log),
              0)
        << log;
    ASSERT_NE(log.find("---> on_click_button_no"), std::string::npos) << log;
    const auto save = savedGame(work / "save");
    ASSERT_GT(save.value("chest3OpenTime", 0), 0) << save.dump();

    // The window run: the common mode's button, then the diamond chest's.
    writeTaps(work / "reopen.json", {{5.6f, {88, 270}}, {7.0f, {476, 331}}});
    const std::string shot = (work / "chest.png").string();
    ASSERT_EQ(runAppInWindow(work, "save",
                             "--frames 500 --input " + hole::test::quoted(work / "reopen.json") + " --screenshot " + hole::test::quoted(shot), log,
                             true),
              0)
        << log;
    expectInOrder(log, {"---> on_click_buttonDiamondChest", "打开:ui://chest/PanelChest True"});
    if (HasFatalFailure()) return;
    Shot s = readPng(shot);
    ASSERT_GT(s.w, 0) << "no screenshot at " << shot;

    const kestle::Json package = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/wexa/chest/chest_wex.bytes");
    ASSERT_TRUE(package.is_object());
    auto colourOf = [&](const std::string& item, const std::string& child) {
        return packageColour(package, item, child);
    };
    const Rgb frame = colourOf("PanelChest", "bg");
    // The frame, left of the icon and clear of its texts.
    EXPECT_GT(share(s, 56, 220, 60, 260, frame, 10), 0.8);
    // The diamond icon (pulsing between 0.9 and 1.1 of its size) and no other.
    EXPECT_GT(share(s, 248, 320, 80, 80, colourOf("PanelChest", "cc_iconDiamondShape"), 12), 0.8);
    for (const char* other : {"cc_iconSilverShape", "cc_iconGoldShape"})
        EXPECT_LT(share(s, 248, 320, 80, 80, colourOf("PanelChest", other), 12), 0.05) << other;
    // The closed page's buttons along their top edges, above their titles; between them
    // the frame, where the reward page's receive button would stand.
    const Rgb blue = colourOf("PanelButton200x80", "bg");
    EXPECT_GT(share(s, 68, 722, 200, 16, blue, 10), 0.8);
    EXPECT_GT(share(s, 308, 722, 200, 16, colourOf("ChestAdButton", "bg"), 10), 0.8);
    EXPECT_GT(share(s, 270, 722, 36, 16, frame, 10), 0.8);
    EXPECT_LT(share(s, 270, 722, 36, 16, blue, 10), 0.05);
    std::filesystem::remove_all(work);
}

} // namespace

// The skin shop as the holegame executable draws it in the desktop window: the input
// script taps the common mode and then the skin button; the screenshot, taken while the
// shop is open, shows the shop's frame, its tabs and the first row of normal skins in
// the colours and at the places the "skin" UI package gives them.
#include "tests/app/window/AppWindow.h"
#include "tests/platform/desktop/VirtualDisplay.h"

#include "tests/support/GameRun.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using namespace hole::test;

TEST(SkinShopWindow, TheScreenshotShowsTheShopsFrameTabsAndSkins) {
    hole::test::VirtualDisplay display;
    if (!display.start()) GTEST_SKIP() << display.error();
    const auto work = std::filesystem::temp_directory_path() / ("hole_skin_shop_window_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    const std::string shot = (work / "shop.png").string();
    const std::string script = std::string(HOLE_SOURCE_DIR) + "/assets/input/open_game_panels.json";
    std::string appLog;
    // Frame 640 (10.7 s): the shop opened at 9 s and closes at 11 s.
    const int rc = runAppInWindow(work, "save", "--frames 640 --input '" + script + "' --screenshot " + hole::test::quoted(shot),
                                  appLog);
    ASSERT_EQ(rc, 0) << appLog;
    ASSERT_NE(appLog.find("打开:ui://skin/PanelNewSkinShop True"), std::string::npos) << appLog;
    Shot s = readPng(shot);
    ASSERT_GT(s.w, 0) << "no screenshot at " << shot;

    const kestle::Json package = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/wexa/skin/skin_wex.bytes");
    ASSERT_TRUE(package.is_object());
    auto colourOf = [&](const std::string& item, const std::string& child) {
        return packageColour(package, item, child);
    };
    const Rgb frame = colourOf("PanelNewSkinShop", "bg");
    const Rgb normalItem = colourOf("CustomNewSkinShopItem", "bg1");
    const Rgb tab = colourOf("Button", "bg");

    // The shop's frame fills the lower part of the screen, from y 200; above it the
    // game shows through the dimmed empty area.
    EXPECT_GT(share(s, 0, 360, 576, 36, frame, 10), 0.8);
    EXPECT_LT(share(s, 0, 150, 576, 40, frame, 10), 0.1);
    // The three tabs.
    for (float x : {40.0f, 208.0f, 376.0f}) EXPECT_GT(share(s, x, 270, 160, 60, tab, 10), 0.5) << x;
    // The first row of normal skins: three items in the normal tab's colour.
    for (float x : {28.0f, 208.0f, 388.0f}) EXPECT_GT(share(s, x, 410 + 150, 160, 30, normalItem, 10), 0.5) << x;
    std::filesystem::remove_all(work);
}

} // namespace

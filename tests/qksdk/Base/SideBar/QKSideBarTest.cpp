// The side bar: icon placement in screen pixels, the dialog's layout in portrait and
// landscape, the shortened game name, one dialog reused across calls, and the taps.
// Pictures come from a fixture folder with sizes chosen so every truncation shows.
#include "qksdk/Base/SideBar/QKSideBarManager.h"
#include "qksdk/Base/QKCmd.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Modules/QKModuleAdvTest/QKModuleAdvTest.h"
#include "qksdk/Modules/QKModuleRegistry.h"
#include "qksdk/UI/QKUiDriver.h"
#include "tests/qksdk/Modules/QKModuleTestHost.h"
#include "tests/qksdk/UI/QKUiTestEnv.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/ui/Canvas.h"

#include <filesystem>
#include <fstream>

using namespace QKSDK::Base::SideBar;
using QKSDK::UI::QKUiDriver;
using QKSDK::UI::QKUiManager;

namespace {

// Gives each test an empty side bar and a folder of made-up pictures. The manager's state is
// static and would otherwise carry an icon, a dialog or a listener from one test into the next, so
// it is reset on both sides.
class QKSideBarTest : public qkui::test::QKUiTest {
protected:
    void SetUp() override {
        QKUiTest::SetUp();
        QKSideBarManager::Reset();
        auto dir = dataDir() / "assets" / "Resources" / "_qksdk_ui" / "sidebar";
        std::filesystem::create_directories(dir);
        // A picture is just a small JSON file with its width and height. The layout depends on the
        // proportions alone, so no image data is needed.
        auto picture = [&](const std::string& name, int w, int h) {
            std::ofstream(dir / (name + ".json")) << "{\"width\": " << w << ", \"height\": " << h << "}";
        };
        picture("qk_sidebar_icon", 120, 120);
        // The background's 800 to 1000 sets the panel's width from its height: 1080 high gives 864
        // wide.
        picture("qk_sidebar_dialog_bg", 800, 1000);
        picture("qk_sidebar_game_icon", 144, 144);
        picture("qk_sidebar_enterButton", 400, 100);
        picture("qk_sidebar_close", 64, 64);
        // Five times as wide as high, which is where the 350 x 70 and 210 x 42 of the layout test
        // come from.
        picture("qk_sidebar_step3", 280, 56);
        picture("qk_sidebar_reward_icon", 128, 128);
        kestle::Application::setAssetsPath((dataDir() / "assets").string());
    }
    void TearDown() override {
        QKSideBarManager::Reset();
        QKUiTest::TearDown();
    }
    // Screen rectangles are read after this call, so that they reflect the sizes and positions
    // just set.
    static void layOut() { kestle::ui::Canvas::forceUpdateCanvases(); }
    // Dereferences the manager's dialog, so ShowSidebar must have been called since the last
    // Reset.
    static QKSideBarDialog& dialog() { return *QKSideBarManager::dialog(); }
    static bool tap(const std::string& path) { return QKUiDriver::PressButton(path); }
};

// Sizes are compared exactly because they are whole numbers after truncation; positions are
// fractions of the panel and get a tolerance. A missing view ends only this helper, so the
// caller's other views are still checked.
void expectView(const QKSDK::UI::View::QKAbstractView* v, glm::vec2 size, glm::vec2 pos, const std::string& what) {
    ASSERT_NE(v, nullptr) << what;
    EXPECT_EQ(v->sizeDelta(), size) << what;
    EXPECT_NEAR(v->localPosition().x, pos.x, 1e-3) << what;
    EXPECT_NEAR(v->localPosition().y, pos.y, 1e-3) << what;
}

TEST_F(QKSideBarTest, IconSitsAtItsScreenPixelsAndKeepsItsFirstGeometry) {
    // Width, height, left and top, in screen pixels, with top measured downwards from the upper
    // edge.
    QKSideBarManager::ShowSidebar(108, 120, 30, 1152, false, "游戏", nullptr);
    ASSERT_TRUE(QKSideBarManager::isOnDisplay());
    auto& icon = *QKSideBarManager::sideBarIcon->sidebarIcon;
    layOut();
    auto r = icon.transform().screenRect(); // bottom-left origin
    EXPECT_FLOAT_EQ(r.x, 30);
    // The top distance is turned into a bottom-left origin: 1920 - 1152 - 120 = 648.
    EXPECT_FLOAT_EQ(r.y, 1920 - 1152 - 120);
    EXPECT_FLOAT_EQ(r.width, 108);
    EXPECT_FLOAT_EQ(r.height, 120);
    EXPECT_EQ(icon.sprite()->name, "Assets/Resources/_qksdk_ui/sidebar/qk_sidebar_icon");

    // The second call asks for another size and place while the icon exists. The reference taken
    // above is used again, and the icon must still have its first x and size.
    QKSideBarManager::ShowSidebar(50, 50, 500, 100, false, "游戏", nullptr);
    layOut();
    EXPECT_EQ(icon.transform().screenRect().x, r.x);
    EXPECT_EQ(icon.sizeDelta(), glm::vec2(108, 120));
}

TEST_F(QKSideBarTest, DialogLayoutInPortraitAndLandscape) {
    struct Case {
        // The numbers fit truncated fractions of the panel's width: a tenth for s and c (86.4 to
        // 86, 51.8 to 51), a half for b, and a quarter of b for bh (64.75 to 64). The reward side
        // r is a fifth of W, not twice s: in landscape 518 / 5 gives 103, while 2 x 51 would be
        // 102.
        int screenW, screenH;
        int W, H, s, t, b, bh, c, stepW, stepH, r;
    };
    // Portrait: H 1080, W = 1080 / 1000 x 800 = 864. Landscape: H = 1080 / 5 x 3 = 648,
    // W = trunc(518.4) = 518.
    for (auto k : {Case{1080, 1920, 864, 1080, 86, 23, 432, 108, 86, 350, 70, 172},
                   Case{1920, 1080, 518, 648, 51, 14, 259, 64, 51, 210, 42, 103}}) {
        SCOPED_TRACE(std::to_string(k.screenW) + "x" + std::to_string(k.screenH));
        // An existing dialog would be reused with the layout of the previous screen, so both
        // managers are emptied before the size changes.
        QKSideBarManager::Reset();
        QKUiManager::Reset();
        kestle::Screen::setSize(k.screenW, k.screenH);
        QKSideBarManager::ShowSidebar(100, 100, 0, 0, true, "游戏", nullptr);
        auto& d = dialog();
        // Float copies, because the offsets below are fractions of the panel; for the game icon in
        // portrait, -0.22 x 864 is -190.08.
        const float W = static_cast<float>(k.W), H = static_cast<float>(k.H);
        EXPECT_EQ(d.panelWidth(), k.W);
        EXPECT_EQ(d.panelHeight(), k.H);
        EXPECT_EQ(d.background->gameObject()->name(), "backgound");
        EXPECT_EQ(d.background->color(), QKUiManager::COMMON_THEME_COLOR_BACKGROUD_TRANSLUCENT_RGBA);
        // The background covers the whole design area, not just the panel.
        EXPECT_EQ(d.background->sizeDelta(),
                  glm::vec2(QKUiManager::DesignWidth(), QKUiManager::DesignHeight()));
        expectView(d.panel.get(), {W, H}, {0, 0}, "panel");
        expectView(d.gameIcon.get(), {k.s, k.s}, {-0.22f * W, -0.1f * H}, "game icon");
        expectView(d.gameNameText.get(), {2 * k.s, k.t}, {-0.22f * W, -0.165f * H}, "name");
        EXPECT_EQ(d.gameNameText->fontSize(), k.t);
        EXPECT_EQ(d.gameNameText->contentColor(), kestle::Color::black());
        // The middle of the button lies its own height below the panel's lower edge: -(108 + 540)
        // = -648 in portrait, -(64 + 324) = -388 in landscape.
        expectView(d.enterButton.get(), {k.b, k.bh}, {0, -(k.bh + k.H / 2)}, "enter");
        // b is half the panel's width, so the close button is centred on the panel's top right
        // corner, at (432, 540) in portrait.
        expectView(d.closeButton.get(), {k.c, k.c}, {k.b, k.H / 2}, "close");
        expectView(d.stepPicture.get(), {k.stepW, k.stepH}, {-0.46f * k.b, -0.25f * H}, "step");
        expectView(d.rewardIcon.get(), {k.r, k.r}, {0, -0.375f * H}, "reward");
        EXPECT_FALSE(d.isVisible()); // built hidden
    }
}

TEST_F(QKSideBarTest, NoRewardMeansNoStepPictureOrRewardIcon) {
    QKSideBarManager::ShowSidebar(100, 100, 0, 0, false, "游戏", nullptr);
    // The views are not created at all here, which differs from the later case in which they exist
    // but are inactive. Code that uses them has to allow for null.
    EXPECT_EQ(dialog().stepPicture, nullptr);
    EXPECT_EQ(dialog().rewardIcon, nullptr);
    // A later call with a reward adds them to the same dialog; without one they hide.
    QKSideBarManager::ShowSidebar(100, 100, 0, 0, true, "游戏", nullptr);
    ASSERT_NE(dialog().rewardIcon, nullptr);
    EXPECT_TRUE(dialog().rewardIcon->active());
    QKSideBarManager::ShowSidebar(100, 100, 0, 0, false, "游戏", nullptr);
    EXPECT_FALSE(dialog().stepPicture->active());
    EXPECT_FALSE(dialog().rewardIcon->active());
}

TEST_F(QKSideBarTest, GameNameOverSixCharactersIsShortened) {
    struct Case { const char* name; const char* shown; };
    // The limit counts characters, not bytes: six Chinese characters take 18 bytes in UTF-8 and
    // stay whole. From seven on, the first five are kept and three dots follow, so "Puzzles"
    // becomes "Puzzl...".
    for (auto c : {Case{"一二三四五六", "一二三四五六"}, Case{"一二三四五六七", "一二三四五..."},
                   Case{"Puzzles", "Puzzl..."}, Case{"Game", "Game"}, Case{"", ""}}) {
        QKSideBarManager::ShowSidebar(100, 100, 0, 0, false, c.name, nullptr);
        EXPECT_EQ(dialog().gameNameText->content(), c.shown) << c.name;
    }
}

TEST_F(QKSideBarTest, OneDialogServesEveryCall) {
    QKSideBarManager::ShowSidebar(100, 100, 0, 0, false, "一号", nullptr);
    auto first = QKSideBarManager::dialog();
    auto* firstCanvas = first->canvasObject();
    QKSideBarManager::ShowSidebar(100, 100, 0, 0, true, "二号", nullptr);
    EXPECT_EQ(QKSideBarManager::dialog(), first);
    EXPECT_EQ(first->canvasObject(), firstCanvas);
    EXPECT_EQ(first->gameNameText->content(), "二号");
    size_t dialogs = 0;
    // Counts canvases by name, since a second one left behind in the UI would not show in the two
    // pointer comparisons above. Each match adds 1.
    for (auto* o : QKUiManager::canvasObjectList()) dialogs += o->name() == QKSideBarDialog::NAME;
    EXPECT_EQ(dialogs, 1u);

    // A dialog closed by someone is built afresh by the next call.
    first->Close();
    QKSideBarManager::ShowSidebar(100, 100, 0, 0, false, "三号", nullptr);
    // The canvas alone is checked, so the test leaves open whether the manager keeps the dialog
    // object or replaces it.
    EXPECT_NE(QKSideBarManager::dialog()->canvasObject(), nullptr);
}

TEST_F(QKSideBarTest, IconTapOpensDialogWhoseEnterCallsTheNewestListener) {
    // Two counters tell which listener an enter tap reached, the one from the first call or the
    // one from the second.
    int firstJumps = 0, secondJumps = 0;
    QKSideBarManager::ShowSidebar(120, 120, 0, 600, true, "游戏", [&] { ++firstJumps; });
    EXPECT_FALSE(gameInputBlocked()) << "the icon alone leaves the game's UI usable";
    ASSERT_TRUE(tap("QKSideBarIcon/QKSprite"));
    EXPECT_TRUE(dialog().isVisible());
    // Input is blocked as long as the dialog is open; closing it below lifts the block while the
    // icon stays on display.
    EXPECT_TRUE(gameInputBlocked());
    ASSERT_TRUE(tap("enterButton"));
    EXPECT_EQ(firstJumps, 1);
    EXPECT_TRUE(dialog().isVisible()) << "enter leaves the dialog open";
    ASSERT_TRUE(tap("closeButton"));
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(QKSideBarManager::isOnDisplay());
    EXPECT_FALSE(gameInputBlocked());

    // Showing the side bar again replaces the jump listener of the existing dialog, so firstJumps
    // has to stay at 1 from here on.
    QKSideBarManager::ShowSidebar(120, 120, 0, 600, true, "游戏", [&] { ++secondJumps; });
    ASSERT_TRUE(tap("QKSideBarIcon/QKSprite"));
    ASSERT_TRUE(tap("enterButton"));
    EXPECT_EQ(firstJumps, 1);
    EXPECT_EQ(secondJumps, 1);

    // Without a jump listener enter does nothing; hiding the side bar leaves the dialog.
    QKSideBarManager::ShowSidebar(120, 120, 0, 600, true, "游戏", nullptr);
    // The dialog is still open from the enter tap before, so the button can be pressed without
    // tapping the icon. The press itself succeeds; the null listener is simply not called.
    EXPECT_TRUE(tap("enterButton"));
    QKSideBarManager::HideSidebar();
    EXPECT_FALSE(QKSideBarManager::isOnDisplay());
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(secondJumps, 1);
}

TEST_F(QKSideBarTest, MissingPicturesAreLoggedAndDrawnSquare) {
    // SetUp has just written the fixture pictures, so they are taken away again before the first
    // ShowSidebar can load any.
    std::filesystem::remove_all(dataDir() / "assets" / "Resources" / "_qksdk_ui");
    QKSideBarManager::ShowSidebar(100, 100, 0, 0, true, "游戏", nullptr);
    EXPECT_TRUE(log().contains("missing picture _qksdk_ui/sidebar/qk_sidebar_dialog_bg"));
    // Without a picture the proportion is taken as 1 to 1: the panel is as wide as its height of
    // 1080, and the enter button, half of that, becomes 540 x 540 in place of 432 x 108.
    EXPECT_EQ(dialog().panelWidth(), 1080);
    EXPECT_EQ(dialog().enterButton->sizeDelta(), glm::vec2(540, 540));
}

TEST_F(QKSideBarTest, IconWithoutSizeIsLoggedAndStillBuilt) {
    // Zero and a negative value together: the call warns and goes on, so the side bar counts as
    // displayed although its icon cannot be pressed.
    QKSideBarManager::ShowSidebar(0, -5, 10, 10, false, "游戏", nullptr);
    EXPECT_TRUE(log().contains("icon size 0 x -5 is not positive", kestle::LogLevel::Warning));
    EXPECT_TRUE(QKSideBarManager::isOnDisplay());
    EXPECT_FALSE(tap("QKSideBarIcon/QKSprite"));
}

TEST_F(QKSideBarTest, ShippedPicturesLoad) {
    // Swaps the fixture folder for the project's own assets. The reward flag is on so that the
    // step picture and the reward icon are loaded as well; the check covers whether the pictures
    // are found, not their sizes.
    kestle::Application::setAssetsPath(assetsDir().string());
    QKSideBarManager::ShowSidebar(100, 100, 0, 0, true, "游戏", nullptr);
    EXPECT_FALSE(log().contains("missing picture"));
}

// The test channel answers the debug panel's side-bar events through the manager.
TEST_F(QKSideBarTest, TestChannelShowsAndHidesTheSideBarFromTheLaunchRewardEvents) {
    using QKSDK::Base::QKCmd;
    auto host = std::make_shared<sdktest::RecordingHost>();
    // The host is in place before the module is created, and collects the replies that the module
    // sends to the game.
    QKSDK::Base::QKModuleHost::setCurrent(host);
    QKSDK::Modules::QKModuleAdvTest::QKModuleAdvTest::registerClasses();
    auto module = QKSDK::Base::QKModuleRegistry::create("QKModuleAdvTest");
    ASSERT_TRUE(module);
    auto& bus = QKSDK::Event::QKSDKEventDispatcher::getInstance();

    // A width of 2.0 would be twice the screen. Such a style is refused as a whole, with a log
    // entry and no icon.
    bus.dispatchWithReturn(QKCmd::CMD_SHOW_LAUNCH_REWARD_ICON, {{"style", {{"width", 2.0}, {"height", 0.1}, {"left", 0}, {"top", 0.5}}}});
    EXPECT_FALSE(QKSideBarManager::isOnDisplay());
    EXPECT_TRUE(log().contains("style needs width, height, left and top as fractions"));

    // The debug panel's style: a square a tenth of the screen's width, 60 % down.
    bus.dispatchWithReturn(QKCmd::CMD_SHOW_LAUNCH_REWARD_ICON,
                           {{"style", {{"width", 0.1}, {"height", 0.1 * 1080 / 1920}, {"left", 0}, {"top", 0.6}}}});
    ASSERT_TRUE(QKSideBarManager::isOnDisplay());
    layOut();
    // The fractions become pixels on a 1080 x 1920 screen: 0.1 x 1080 = 108 wide, 0.05625 x 1920 =
    // 108 high and 0.6 x 1920 = 1152 from the top, which leaves y = 1920 - 1152 - 108 = 660.
    auto r = QKSideBarManager::sideBarIcon->sidebarIcon->transform().screenRect();
    EXPECT_FLOAT_EQ(r.width, 108);
    EXPECT_FLOAT_EQ(r.height, 108);
    EXPECT_FLOAT_EQ(r.y, 1920 - 1152 - 108);
    // The event's data says nothing about a reward; the channel turns it on itself.
    EXPECT_TRUE(dialog().bReward());

    ASSERT_TRUE(tap("QKSideBarIcon/QKSprite"));
    ASSERT_TRUE(tap("enterButton"));
    // The enter tap travels through the module's jump listener and must give exactly one reply;
    // opening the dialog by the icon sends none.
    ASSERT_EQ(host->replies.size(), 1u);
    EXPECT_EQ(host->replies[0].path, "/c/launchRewardResult");
    EXPECT_EQ(host->replies[0].data, (nlohmann::ordered_json{{"code", 1}}));

    bus.dispatchWithReturn(QKCmd::CMD_HIDE_LAUNCH_REWARD_ICON);
    EXPECT_FALSE(QKSideBarManager::isOnDisplay());
    // The module goes first, while the registry and the host it may still use exist.
    module.reset();
    QKSDK::Base::QKModuleRegistry::reset();
    QKSDK::Base::QKModuleHost::setCurrent(nullptr);
}

} // namespace

// The app's whole start road in the desktop window, under a private virtual display with
// Mesa's software GL. The start page as the holegame executable draws it: its screenshot
// shows nodes of the main game panel in the colours and at the places the "pgame" UI
// package gives them. Run in process: the base stage behind the panel shows the hole
// near the screen's centre, and mouse events through the window's event pump steer the
// panel's joystick.
#include "tests/app/window/AppWindow.h"
#include "tests/platform/desktop/VirtualDisplay.h"

#include "startup/StartupReset.h"
#include "ui/hud/PanelGame.h"

#include "framework/view/Director.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/Scene.h"
#include "platform/wexa/Root.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameRun.h"
#include "tests/support/ScriptedChannel.h"

#include <SDL.h>

#include <map>

namespace {

using namespace hole::test;
using kestle::Json;

class StartPageWindowTest : public hole::test::EngineTest {
protected:
    hole::test::VirtualDisplay display;
    desktop::Window window;
    desktop::Renderer renderer;
    std::shared_ptr<PanelGame> game;

    // Each test is a new process to the start road: its statics start afresh and go
    // while the engine still exists.
    void SetUp() override {
        EngineTest::SetUp();
        resetStartupState();
        if (!display.start()) GTEST_SKIP() << display.error();
    }
    void TearDown() override {
        game.reset();
        resetStartupState();
        EngineTest::TearDown();
    }
    void frame() {
        window.pumpEvents();
        step();
        renderer.draw(window.drawableWidth(), window.drawableHeight());
        window.present();
    }
    // The app's start road in a small window, up to the open main game panel with its
    // base stage, its wait panel gone.
    void toStartPage() {
        desktop::WindowOptions o;
        o.width = 288;
        o.height = 512;
        o.x = 0; // away from the virtual pointer at the display's centre
        o.y = 0;
        ASSERT_TRUE(window.open(o)) << window.error();
        ASSERT_TRUE(renderer.init()) << renderer.error();
        ASSERT_TRUE(kestle::SceneManager::loadScene("Assets/Game/scenes/First.kestle"));
        for (int i = 0; i < 1200 && !(game && game->isLoaded() && game->stageObject); ++i) {
            frame();
            if (!game) game = Director::findPanel<PanelGame>();
        }
        ASSERT_TRUE(game && game->isLoaded() && game->stageObject);
        for (int i = 0; i < 60; ++i) frame();
    }
};

} // namespace

TEST_F(StartPageWindowTest, TheAppsScreenshotShowsThePanelsNodesInTheirColoursAtTheirPlaces) {
    const std::string shot = (dataDir() / "start.png").string();
    std::string appLog;
    const int rc = runAppInWindow(dataDir(), "save", "--frames 400 --screenshot " + hole::test::quoted(shot), appLog);
    ASSERT_EQ(rc, 0) << appLog;
    ASSERT_NE(appLog.find("screenshot:"), std::string::npos) << appLog;

    Shot s = readPng(shot);
    ASSERT_GT(s.w, 0) << "no screenshot at " << shot;
    // The window keeps the design's shape.
    EXPECT_NEAR(double(s.w) / s.h, kDesignW / kDesignH, 0.01);

    // Not blank: many colours, none of them covering nearly all of the picture.
    std::map<int, int> colours;
    int samples = 0;
    for (int y = 0; y < s.h; y += 2)
        for (int x = 0; x < s.w; x += 2, ++samples) {
            Rgb c = s.at(x, y);
            ++colours[(c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3)];
        }
    EXPECT_GE(colours.size(), 8u);
    int most = 0;
    for (const auto& [c, n] : colours) most = std::max(most, n);
    EXPECT_LT(double(most) / samples, 0.9);

    // Nodes of the main game panel in their items' background colours at their places.
    const Json package = readJsonFile(HOLE_SOURCE_DIR "/assets/Game/wexa/pgame/pgame_wex.bytes");
    ASSERT_TRUE(package.is_object());
    for (const char* name : {"cc_progressBarEated", "cc_comModeBtns"}) {
        SCOPED_TRACE(name);
        AuthoredNode n = panelNode(package, name);
        ASSERT_TRUE(n.found);
        // Texts and children cover parts of it; most of it shows the background.
        EXPECT_GT(share(s, n.x, n.y, n.w, n.h, n.colour, 10), 0.5);
        // Its colour stops at its edges: the bands just above and below are something else.
        EXPECT_LT(share(s, n.x, n.y - 12, n.w, 10, n.colour, 10), 0.2);
        EXPECT_LT(share(s, n.x, n.y + n.h + 2, n.w, 10, n.colour, 10), 0.2);
    }

}

TEST_F(StartPageWindowTest, TheStageBehindThePanelShowsTheHoleNearTheCentre) {
    ASSERT_NO_FATAL_FAILURE(toStartPage());
    const std::vector<Rgb> colours = holeColours();
    ASSERT_EQ(colours.size(), 2u);
    // On the start page the mode-button panel covers the middle of the screen; the stage
    // is looked at with the panel's UI hidden.
    auto countHole = [&] {
        std::vector<std::uint8_t> rgba;
        renderer.readPixels(window.drawableWidth(), window.drawableHeight(), rgba);
        // readPixels gives rows top first, as in the screenshot.
        Shot s{window.drawableWidth(), window.drawableHeight(), rgba};
        return std::pair{countColours(s, colours, 8, 0.25f, 0.3f, 0.75f, 0.9f), s.w * s.h};
    };
    for (auto& layer : wexa::Root::inst().children()) layer->setVisible(false);
    renderer.draw(window.drawableWidth(), window.drawableHeight());
    auto [holePixels, all] = countHole();
    // The hole is some 2.4 units across, seen from about 17 units away.
    EXPECT_GT(holePixels, all / 200);
    // Without the stage's objects the same place has none of it.
    game->stageObject->setActive(false);
    renderer.draw(window.drawableWidth(), window.drawableHeight());
    EXPECT_LT(countHole().first, all / 2000);
}

TEST_F(StartPageWindowTest, MouseOnTheJoystickSendsItsBeginAndEndOnce) {
    ASSERT_NO_FATAL_FAILURE(toStartPage());
    ASSERT_TRUE(game->joystick);
    wexa::Node* stick = game->joystick;

    // A point of the window whose touch reaches the joystick, on a grid over the screen.
    auto reaches = [&](glm::vec2 p) {
        for (wexa::Node* n = wexa::Root::inst().hitTest(p); n; n = n->parent())
            if (n == stick) return true;
        return false;
    };
    glm::ivec2 at{-1, -1};
    for (int y = window.drawableHeight() / 2; at.x < 0 && y < window.drawableHeight() - 8; y += 8)
        for (int x = window.drawableWidth() / 2; x < window.drawableWidth() - 40; x += 8)
            if (reaches({x, y}) && reaches({x + 30, y})) {
                at = {x, y};
                break;
            }
    ASSERT_GE(at.x, 0) << "no part of the window reaches the joystick";

    hole::test::BusMessages bus({"MSG_JOY_STICKER_BEGIN", "MSG_JOY_STICKER_END"});
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    push(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    frame(); // the press reaches the UI in the frame it is latched in
    EXPECT_EQ(bus.names, std::vector<std::string>{"MSG_JOY_STICKER_BEGIN"});
    for (int i = 1; i <= 10; ++i) {
        push(SDL_MOUSEMOTION, at.x + 3 * i, at.y);
        frame();
    }
    EXPECT_EQ(bus.count("MSG_JOY_STICKER_END"), 0u);
    push(SDL_MOUSEBUTTONUP, at.x + 30, at.y);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(bus.names, (std::vector<std::string>{"MSG_JOY_STICKER_BEGIN", "MSG_JOY_STICKER_END"}));
}

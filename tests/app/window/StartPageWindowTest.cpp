// The app's whole start road in the desktop window, under a private virtual display with
// Mesa's software GL. The start page as the holegame executable draws it: its screenshot
// shows nodes of the main game panel in the colours and at the places the "pgame" UI
// package gives them. Run in process: the base stage behind the panel shows the hole
// near the screen's centre, and mouse events through the window's event pump steer the
// panel's joystick.
#include <chrono>
#include "tests/app/window/AppWindow.h"
#include "tests/platform/desktop/VirtualDisplay.h"

#include "startup/StartupReset.h"
#include "ui/hud/PanelGame.h"

#include "qksdk/UI/QKSimpleDialog.h"
#include "qksdk/UI/QKUiManager.h"

#include "framework/view/Director.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/desktop/Font.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/ParticleSystem.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/TextMesh.h"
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

namespace {

// Pixels of the whole frame within `tol` of a colour.
int framePixels(desktop::Renderer& r, desktop::Window& w, Rgb colour, int tol = 24) {
    std::vector<std::uint8_t> rgba;
    r.draw(w.drawableWidth(), w.drawableHeight());
    r.readPixels(w.drawableWidth(), w.drawableHeight(), rgba);
    Shot s{w.drawableWidth(), w.drawableHeight(), rgba};
    return countColours(s, {colour}, tol, 0, 0, 1, 1);
}

kestle::GameObject* colouredBox(const std::string& name, kestle::Color colour, glm::vec3 at, float size) {
    auto* o = kestle::GameObject::create(name);
    o->transform().setPosition(at);
    o->transform().setLocalScale(glm::vec3(size));
    o->addComponent<kestle::MeshFilter>()->sharedMesh = kestle::Mesh::primitive(kestle::PrimitiveType::Box);
    auto m = std::make_shared<kestle::Material>();
    m->color = colour;
    o->addComponent<kestle::MeshRenderer>()->setSharedMaterial(m);
    return o;
}

} // namespace

// The stage as a player sees it mid-round: the hole is a pit (a prop sunk into its
// opening is seen inside it, the same prop under the ground beside it is not), and the
// world's floating texts and particle effects are drawn.
TEST_F(StartPageWindowTest, APropSunkIntoTheHoleShowsInsideThePitAndTextsAndParticlesDraw) {
    desktop::Font font;
    ASSERT_NO_FATAL_FAILURE(toStartPage());
    ASSERT_TRUE(font.open());
    renderer.setFont(&font);
    for (auto& layer : wexa::Root::inst().children()) layer->setVisible(false);
    kestle::GameObject* hole = game->stageObject->findInChildren("hole");
    ASSERT_NE(hole, nullptr);
    const glm::vec3 centre = hole->transform().position();

    // Half a unit down, inside the opening: seen. The same depth two units aside, under
    // the ground: hidden by it.
    const Rgb magenta{255, 0, 255};
    auto* sunk = colouredBox("sunkProp", {1, 0, 1}, centre + glm::vec3(0, -0.5f, 0), 0.6f);
    EXPECT_GT(framePixels(renderer, window, magenta), 20);
    sunk->transform().setPosition(centre + glm::vec3(2.5f, -0.5f, 0));
    EXPECT_EQ(framePixels(renderer, window, magenta), 0);
    kestle::destroyImmediate(sunk);

    // A floating number in its colour above the hole.
    auto* label = kestle::GameObject::create("floatingNumber");
    label->transform().setPosition(centre + glm::vec3(0, 2.5f, 0));
    auto* text = label->addComponent<kestle::TextMesh>();
    text->text = "+25";
    text->characterSize = 1.5f;
    text->anchor = kestle::TextAnchor::MiddleCenter;
    text->color = {0, 1, 1};
    const Rgb cyan{0, 255, 255};
    EXPECT_GT(framePixels(renderer, window, cyan, 40), 20);
    text->text.clear();
    EXPECT_EQ(framePixels(renderer, window, cyan, 40), 0);

    // A playing particle effect in its material's colour; stopped, it is gone.
    auto* fx = kestle::GameObject::create("effect");
    fx->transform().setPosition(centre + glm::vec3(0, 1, 0));
    auto* ps = fx->addComponent<kestle::ParticleSystem>();
    auto pm = std::make_shared<kestle::Material>();
    pm->color = {1, 0.5f, 0};
    fx->addComponent<kestle::MeshRenderer>()->setSharedMaterial(pm);
    ps->play();
    for (int i = 0; i < 20; ++i) step();
    const Rgb orange{255, 128, 0};
    EXPECT_GT(framePixels(renderer, window, orange, 60), 20);
    ps->stop();
    ps->clear();
    EXPECT_EQ(framePixels(renderer, window, orange, 60), 0);
    renderer.setFont(nullptr);
}

// An SDK dialog (canvas UI) drawn over the game: its white panel in the middle of the
// screen, the title's dark text on it and the button in the theme's green; once it is
// closed the game shows there again.
TEST_F(StartPageWindowTest, AnSdkDialogIsDrawnOverTheGame) {
    desktop::Font font;
    ASSERT_NO_FATAL_FAILURE(toStartPage());
    ASSERT_TRUE(font.open());
    renderer.setFont(&font);
    auto shot = [&] {
        std::vector<std::uint8_t> rgba;
        renderer.readPixels(window.drawableWidth(), window.drawableHeight(), rgba);
        return Shot{window.drawableWidth(), window.drawableHeight(), rgba};
    };
    const kestle::Color g = QKSDK::UI::QKUiManager::COMMON_THEME_COLOR_BUTTON_GREEN_RGBA;
    const Rgb green{int(g.r * 255 + 0.5f), int(g.g * 255 + 0.5f), int(g.b * 255 + 0.5f)};
    auto dialog = QKSDK::UI::QKSimpleDialog::ShowDialog("隐私政策", "请阅读并同意", "同意", [] {});
    for (int i = 0; i < 3; ++i) frame();
    const Shot s = shot();
    EXPECT_GT(countColours(s, {{255, 255, 255}}, 6, 0.2f, 0.35f, 0.8f, 0.65f), s.w * s.h / 40);
    EXPECT_GT(countColours(s, {green}, 12, 0, 0, 1, 1), s.w * s.h / 400);
    EXPECT_GT(countColours(s, {{51, 51, 51}}, 60, 0.1f, 0.2f, 0.9f, 0.8f), 10);
    dialog->Dismiss();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_LT(countColours(shot(), {green}, 12, 0, 0, 1, 1), s.w * s.h / 4000);
    renderer.setFont(nullptr);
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
    // The start page may still sit behind the SDK's start-up dialog, which holds the
    // game's input: look again each frame for a while.
    glm::ivec2 at{-1, -1};
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int tries = 0; at.x < 0 && (tries < 600 || std::chrono::steady_clock::now() < giveUp); ++tries) {
        for (int y = window.drawableHeight() / 2; at.x < 0 && y < window.drawableHeight() - 8; y += 8)
            for (int x = window.drawableWidth() / 2; x < window.drawableWidth() - 40; x += 8)
                if (reaches({x, y}) && reaches({x + 30, y})) {
                    at = {x, y};
                    break;
                }
        if (at.x < 0) frame();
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

// The app's whole start road in the desktop window, under a private virtual display with
// Mesa's software GL. The start page as the holegame executable draws it: its screenshot
// shows nodes of the main game panel in the colours and at the places the "pgame" UI
// package gives them. Run in process: the base stage behind the panel shows the hole
// near the screen's centre, and mouse events through the window's event pump steer the
// panel's joystick.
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
#include "tests/support/ScriptedChannel.h"

#include <SDL.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#ifndef HOLE_SOURCE_DIR
#define HOLE_SOURCE_DIR "."
#endif

// DesktopTestEnv.cpp: the leak checker's suppressions of third-party libraries.
extern "C" const char* __lsan_default_suppressions();

namespace {

using kestle::Json;

constexpr float kDesignW = 576, kDesignH = 1024;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

bool near(Rgb a, Rgb b, int tol) { return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol; }

// "#rrggbb" or "#rrggbbaa"; the alpha is dropped.
Rgb parseColour(const std::string& s) {
    Rgb c;
    if (s.size() < 7 || s[0] != '#') return c;
    c.r = std::stoi(s.substr(1, 2), nullptr, 16);
    c.g = std::stoi(s.substr(3, 2), nullptr, 16);
    c.b = std::stoi(s.substr(5, 2), nullptr, 16);
    return c;
}

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    Rgb at(int x, int y) const {
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

Shot readPng(const std::string& path) {
    Shot s;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &s.w, &s.h, &n, 4);
    if (data) {
        s.px.assign(data, data + static_cast<size_t>(s.w) * s.h * 4);
        stbi_image_free(data);
    }
    return s;
}

Json readJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return Json::parse(s.str(), nullptr, false);
}

const Json* byName(const Json& list, const std::string& name) {
    if (!list.is_array()) return nullptr;
    for (const auto& n : list)
        if (n.value("name", "") == name) return &n;
    return nullptr;
}

// A rectangle in design units with the colour its item's background graph fills it with.
struct AuthoredNode {
    std::string name;
    float x = 0, y = 0, w = 0, h = 0;
    Rgb colour;
    bool found = false;
};

// A child of the "PanelGame" item made from another item of the package ("src"), whose
// first child is its background graph ("bg").
AuthoredNode panelNode(const Json& package, const std::string& name) {
    AuthoredNode out;
    out.name = name;
    const Json* panel = byName(package["items"], "PanelGame");
    const Json* node = panel ? byName((*panel)["children"], name) : nullptr;
    if (!node) return out;
    std::string src = node->value("src", "");
    if (auto slash = src.rfind('/'); slash != std::string::npos) src = src.substr(slash + 1);
    const Json* item = byName(package["items"], src);
    const Json* bg = item ? byName((*item)["children"], "bg") : nullptr;
    if (!bg) return out;
    out.x = node->value("x", 0.0f) + bg->value("x", 0.0f);
    out.y = node->value("y", 0.0f) + bg->value("y", 0.0f);
    out.w = bg->value("width", 0.0f);
    out.h = bg->value("height", 0.0f);
    out.colour = parseColour(bg->value("fillColor", ""));
    out.found = out.w > 0 && out.h > 0;
    return out;
}

// The share of pixels of a design rectangle (inset by 3 pixels, clear of antialiased
// edges) within `tol` of the colour.
double share(const Shot& s, float x, float y, float w, float h, Rgb colour, int tol) {
    const float sx = s.w / kDesignW, sy = s.h / kDesignH;
    const int x0 = std::max(0, int(x * sx) + 3), x1 = std::min(s.w, int((x + w) * sx) - 3);
    const int y0 = std::max(0, int(y * sy) + 3), y1 = std::min(s.h, int((y + h) * sy) - 3);
    int all = 0, hit = 0;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px, ++all)
            if (near(s.at(px, py), colour, tol)) ++hit;
    return all ? double(hit) / all : 0;
}

// The colours of the hole's rim and cover, from the base stage's template.
std::vector<Rgb> holeColours() {
    std::vector<Rgb> out;
    const Json stage = readJson(HOLE_SOURCE_DIR "/assets/Game/res/stage/stage01.json");
    const Json* hole = stage.is_object() ? byName(stage["children"], "hole") : nullptr;
    if (!hole) return out;
    for (const char* part : {"rim", "cover"})
        if (const Json* p = byName((*hole)["children"], part))
            for (const auto& c : (*p)["components"])
                if (c.value("type", "") == "MeshRenderer")
                    out.push_back(parseColour(c["fields"]["materials"][0].value("color", "")));
    return out;
}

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
    const std::string logFile = (dataDir() / "holegame.log").string();
    // Under the leak checker the app gets the same third-party suppressions as this test.
    const std::string supp = (dataDir() / "lsan.supp").string();
    std::ofstream(supp) << __lsan_default_suppressions();
    // The leak check stays off in the child: the GL driver it loads is unloaded before
    // the check runs, so its allocations show up with frames no suppression can name.
    // Leaks of the game's own code are checked by the in-process tests.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 LSAN_OPTIONS=suppressions='" + supp + "' '" + HOLEGAME_EXE + "' --window --frames 400 --screenshot '" + shot +
                            "' --data '" + (dataDir() / "save").string() + "' > '" + logFile + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream logIn(logFile);
    std::stringstream appLog;
    appLog << logIn.rdbuf();
    ASSERT_EQ(rc, 0) << appLog.str();
    ASSERT_NE(appLog.str().find("screenshot:"), std::string::npos) << appLog.str();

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
    const Json package = readJson(HOLE_SOURCE_DIR "/assets/Game/wexa/pgame/pgame_wex.bytes");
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
        Shot s{window.drawableWidth(), window.drawableHeight(), rgba};
        int n = 0;
        // readPixels gives rows top first, as in the screenshot.
        for (int y = s.h * 3 / 10; y < s.h * 9 / 10; ++y)
            for (int x = s.w / 4; x < s.w * 3 / 4; ++x)
                for (Rgb c : colours)
                    if (near(s.at(x, y), c, 8)) {
                        ++n;
                        break;
                    }
        return std::pair{n, s.w * s.h};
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
    frame();
    frame(); // the UI polls the engine's input before it latches: it sees a touch a frame late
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

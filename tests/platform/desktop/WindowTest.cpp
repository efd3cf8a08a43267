// The desktop window under a private virtual display with Mesa's software GL: a small
// scene of our own drawn and checked in a screenshot, and SDL mouse and key events
// reaching the engine's input and the UI.
#include "VirtualDisplay.h"

#include "platform/desktop/Font.h"
#include "platform/desktop/FrameLoop.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Light.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/RenderSettings.h"
#include "platform/kestle/SpriteRenderer.h"
#include "platform/kestle/TrailRenderer.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Root.h"
#include "platform/wexa/Text.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Screenshot.h"

#include <SDL.h>

#include <filesystem>
#include <set>

namespace {

constexpr int kW = 288, kH = 512; // half the design size: the UI scale is 0.5

using hole::test::readPng;
using hole::test::Rgb;
using hole::test::Shot;

class WindowTest : public hole::test::EngineTest {
protected:
    hole::test::VirtualDisplay display;
    desktop::Window window;
    desktop::Renderer renderer;

    void SetUp() override {
        EngineTest::SetUp();
        if (!display.start()) GTEST_SKIP() << display.error();
        desktop::WindowOptions o;
        o.width = kW;
        o.height = kH;
        // In the top-left corner, away from the virtual pointer at the screen's centre,
        // so no real pointer event mixes with the ones a test sends.
        o.x = 0;
        o.y = 0;
        ASSERT_TRUE(window.open(o)) << window.error();
        ASSERT_TRUE(renderer.init()) << renderer.error();
        ASSERT_EQ(window.drawableWidth(), kW);
        ASSERT_EQ(kestle::Screen::width(), kW);
        wexa::Root::inst().setContentScaleFactor(576, 1024);
    }

    kestle::GameObject* camera(glm::vec3 at) {
        auto* cam = kestle::GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition(at);
        auto* c = cam->addComponent<kestle::Camera>();
        c->backgroundColor = {0, 0, 0, 1};
        return cam;
    }
    kestle::MeshRenderer* box(const char* name, glm::vec3 at, float size, kestle::Color color, int queue = 2000) {
        auto* o = kestle::GameObject::create(name);
        o->transform().setPosition(at);
        o->transform().setLocalScale(glm::vec3(size));
        o->addComponent<kestle::MeshFilter>()->sharedMesh = kestle::Mesh::primitive(kestle::PrimitiveType::Box);
        auto* r = o->addComponent<kestle::MeshRenderer>();
        auto m = std::make_shared<kestle::Material>();
        m->color = color;
        m->renderQueue = queue;
        r->setSharedMaterial(m);
        return r;
    }
    void flatLight() {
        kestle::RenderSettings::setAmbientMode(kestle::AmbientMode::Flat);
        kestle::RenderSettings::setAmbientLight({0.4f, 0.4f, 0.4f, 1});
        auto* l = kestle::GameObject::create("Sun")->addComponent<kestle::Light>();
        l->type = kestle::LightType::Directional; // along +Z: straight at the box's front face
        l->intensity = 0.6f;
    }
    // An 8 x 8 picture, its left half red and its right half blue; "" when it cannot be written.
    std::string halvesPicture() {
        std::vector<std::uint8_t> px(8 * 8 * 4, 255);
        for (int i = 0; i < 8 * 8; ++i) {
            const bool left = i % 8 < 4;
            px[i * 4 + 0] = left ? 255 : 0, px[i * 4 + 1] = 0, px[i * 4 + 2] = left ? 0 : 255;
        }
        const std::string file = (dataDir() / "halves.png").string();
        return desktop::writePng(file, 8, 8, px) ? file : "";
    }
    wexa::Graph* uiRect(float x, float y, float w, float h, uint32_t rgba) {
        auto g = std::make_shared<wexa::Graph>();
        g->setXY(x, y);
        g->drawRect(w, h, 0, 0, rgba);
        wexa::Root::inst().addChild(g);
        return g.get();
    }
};

} // namespace

TEST_F(WindowTest, ScreenshotShowsTheBoxAtTheCentreAndTheUiRectAtItsPlace) {
    camera({0, 0, -10});
    flatLight();
    box("Red", {0, 0, 0}, 2, {1, 0, 0, 1});
    uiRect(40, 60, 100, 80, 0x00ff00ff); // design units: pixels 20..70 x 30..70

    std::string file = (dataDir() / "shot.png").string();
    desktop::LoopOptions lo;
    lo.frames = 3;
    lo.screenshot = file;
    ASSERT_EQ(desktop::runWindowed(engine(), window, renderer, lo), 3);
    EXPECT_EQ(renderer.meshesDrawn(), 1);
    EXPECT_EQ(renderer.uiQuadsDrawn(), 1);

    Shot s = readPng(file);
    ASSERT_EQ(s.w, kW);
    ASSERT_EQ(s.h, kH);
    // The box in its colour, lit by ambient plus the sun (0.4 + 0.6 on its front face).
    Rgb c = s.at(kW / 2, kH / 2);
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 30);
    EXPECT_LT(c.b, 30);
    // The UI rectangle, unlit, exactly; and the camera's background around both.
    for (auto [x, y] : {std::pair{22, 32}, {45, 50}, {68, 68}}) {
        Rgb u = s.at(x, y);
        EXPECT_EQ(u.r, 0) << x << "," << y;
        EXPECT_EQ(u.g, 255) << x << "," << y;
        EXPECT_EQ(u.b, 0) << x << "," << y;
    }
    for (auto [x, y] : {std::pair{18, 50}, {72, 50}, {kW - 2, kH - 2}, {kW / 2, 5}}) {
        Rgb b = s.at(x, y);
        EXPECT_EQ(b.r + b.g + b.b, 0) << x << "," << y;
    }
    std::set<int> colours;
    for (int y = 0; y < s.h; y += 7)
        for (int x = 0; x < s.w; x += 7) {
            Rgb p = s.at(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GE(colours.size(), 3u);
}

TEST_F(WindowTest, TransparentQueueDrawsOverOpaqueAndUiAlphaRotationAndScaleApply) {
    camera({0, 0, -10});
    kestle::RenderSettings::setAmbientMode(kestle::AmbientMode::Flat);
    kestle::RenderSettings::setAmbientLight({1, 1, 1, 1});
    // The blue box is nearer but in a later queue and half transparent: red shows through.
    box("Red", {0, 0, 0}, 2, {1, 0, 0, 1});
    box("Blue", {0, 0, -2}, 1, {0, 0, 1, 0.5f}, 3000);
    // A white rect at half alpha; a rect turned 90 degrees about its centre; one scaled.
    auto* half = uiRect(0, 0, 40, 40, 0xffffffff);
    half->setAlpha(0.5f);
    auto* turned = uiRect(400, 0, 160, 40, 0xff00ffff); // 80 x 20 px at x 200..280
    turned->setPivot(0.5f, 0.5f);
    turned->setRotation(90);                           // now 20 x 80 px about (240, 10)
    auto* scaled = uiRect(0, 800, 40, 40, 0xffff00ff);
    scaled->setScale(2, 2);                            // 40 x 40 px from (0, 400)

    std::string file = (dataDir() / "alpha.png").string();
    desktop::LoopOptions lo;
    lo.frames = 1;
    lo.screenshot = file;
    ASSERT_EQ(desktop::runWindowed(engine(), window, renderer, lo), 1);
    Shot s = readPng(file);
    ASSERT_EQ(s.w, kW);

    Rgb c = s.at(kW / 2, kH / 2);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.b, 128, 3);
    Rgb h = s.at(10, 10);
    EXPECT_NEAR(h.r, 128, 3);
    EXPECT_NEAR(h.g, 128, 3);
    // Turned: inside the upright strip, outside the original wide one.
    Rgb t = s.at(240, 40);
    EXPECT_EQ(t.r + t.g + t.b, 255 + 255);
    Rgb o = s.at(205, 10);
    EXPECT_EQ(o.r + o.g + o.b, 0);
    Rgb sc = s.at(35, 435);
    EXPECT_EQ(sc.r + sc.g, 510);
}

TEST_F(WindowTest, SpriteIsAnUnlitTintedPictureOverTheOpaqueSceneAndAMissingPictureIsLeftOut) {
    // A white picture, so the sprites show their tints as they are.
    const std::string white = (dataDir() / "white.png").string();
    ASSERT_TRUE(desktop::writePng(white, 4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255)));
    camera({0, 0, -10});
    kestle::RenderSettings::setAmbientMode(kestle::AmbientMode::Flat);
    kestle::RenderSettings::setAmbientLight({0.2f, 0.2f, 0.2f, 1});
    box("Red", {0, 0, 0}, 4, {1, 0, 0, 1});
    // Behind the box: the sprite's later queue must not draw it over the nearer box.
    auto* behind = kestle::GameObject::create("Behind");
    behind->transform().setPosition({-2.5f, 0, 3});
    behind->transform().setLocalScale(glm::vec3(2));
    auto* bs = behind->addComponent<kestle::SpriteRenderer>();
    bs->sprite = white;
    bs->color = {0, 1, 0, 1};
    auto* front = kestle::GameObject::create("Front");
    front->transform().setPosition({0, 0, -3});
    auto* fs = front->addComponent<kestle::SpriteRenderer>();
    fs->sprite = white;
    fs->color = {0, 0, 1, 1};
    // No file behind its picture: not drawn (no blank square).
    auto* missing = kestle::GameObject::create("Missing");
    missing->transform().setPosition({3, 3, -3});
    auto* ms = missing->addComponent<kestle::SpriteRenderer>();
    ms->sprite = "Assets/Game/ui/none";
    ms->color = {1, 1, 0, 1};

    std::string file = (dataDir() / "sprite.png").string();
    desktop::LoopOptions lo;
    lo.frames = 1;
    lo.screenshot = file;
    ASSERT_EQ(desktop::runWindowed(engine(), window, renderer, lo), 1);
    EXPECT_EQ(renderer.meshesDrawn(), 3);
    Shot s = readPng(file);
    ASSERT_EQ(s.w, kW);
    Rgb c = s.at(kW / 2, kH / 2);
    EXPECT_EQ(c.r + c.g, 0);
    EXPECT_EQ(c.b, 255); // unlit: not dimmed by the 0.2 ambient
    // The green sprite spans pixels 25..93 of the middle row, the box from 33: where
    // both are, the nearer box shows; left of the box, the sprite.
    Rgb hidden = s.at(60, kH / 2);
    EXPECT_EQ(hidden.g, 0);
    EXPECT_GT(hidden.r, 40);
    Rgb seen = s.at(29, kH / 2);
    EXPECT_EQ(seen.g, 255);
    EXPECT_EQ(seen.r, 0);
}

// UI pictures show their file's pixels; a radial fill draws the sector it has reached;
// an image naming no picture draws nothing.
TEST_F(WindowTest, UiPicturesShowTheirPixelsAndRadialFillsTheirSector) {
    camera({0, 0, -10});
    const std::string file = halvesPicture();
    ASSERT_FALSE(file.empty());
    auto picture = [&](float x, float y) {
        auto img = std::make_shared<wexa::Image>();
        auto tex = std::make_shared<wexa::Texture>();
        tex->name = file;
        img->setTexture(tex);
        img->setXY(x, y);
        img->setSize(200, 200); // design units: 100 x 100 pixels
        wexa::Root::inst().addChild(img);
        return img.get();
    };
    picture(0, 0);
    // A quarter, clockwise from the top: the top-right quarter about the centre.
    wexa::Image* quarter = picture(0, 400);
    quarter->setFillMethod(wexa::FillMethod::Radial360);
    quarter->setFillAmount(0.25f);
    auto bare = std::make_shared<wexa::Image>();
    bare->setXY(300, 0);
    bare->setSize(200, 200);
    wexa::Root::inst().addChild(bare);

    const std::string shot = (dataDir() / "pictures.png").string();
    desktop::LoopOptions lo;
    lo.frames = 1;
    lo.screenshot = shot;
    ASSERT_EQ(desktop::runWindowed(engine(), window, renderer, lo), 1);
    Shot s = readPng(shot);
    ASSERT_EQ(s.w, kW);
    auto is = [&](int x, int y, Rgb c) { return hole::test::near(s.at(x, y), c, 8); };
    EXPECT_TRUE(is(20, 50, {255, 0, 0}));
    EXPECT_TRUE(is(80, 50, {0, 0, 255}));
    EXPECT_TRUE(is(180, 50, {0, 0, 0})) << "an image without a picture is not drawn";
    // The quarter fill at pixels 0..100 x 200..300: top right filled, the rest not.
    EXPECT_TRUE(is(75, 225, {0, 0, 255}));
    EXPECT_TRUE(is(25, 225, {0, 0, 0}));
    EXPECT_TRUE(is(75, 275, {0, 0, 0}));
    EXPECT_TRUE(is(25, 275, {0, 0, 0}));
}

// A mesh whose material names a picture shows it, tinted by the material's colour.
TEST_F(WindowTest, MeshMaterialsShowTheirPicture) {
    camera({0, 0, -10});
    kestle::RenderSettings::setAmbientMode(kestle::AmbientMode::Flat);
    kestle::RenderSettings::setAmbientLight({1, 1, 1, 1});
    const std::string file = halvesPicture();
    ASSERT_FALSE(file.empty());
    kestle::MeshRenderer* r = box("Pictured", {0, 0, 0}, 4, {1, 1, 1, 1});
    r->sharedMaterial()->mainTexture = file;

    const std::string shot = (dataDir() / "textured.png").string();
    desktop::LoopOptions lo;
    lo.frames = 1;
    lo.screenshot = shot;
    ASSERT_EQ(desktop::runWindowed(engine(), window, renderer, lo), 1);
    Shot s = readPng(shot);
    // Both halves of the picture across the box's face, which is not white anywhere.
    int red = 0, blue = 0, white = 0;
    for (int x = kW / 2 - 60; x <= kW / 2 + 60; ++x) {
        Rgb c = s.at(x, kH / 2);
        red += c.r > 200 && c.b < 40;
        blue += c.b > 200 && c.r < 40;
        white += c.r > 200 && c.g > 200 && c.b > 200;
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    EXPECT_EQ(white, 0);
}

// A trail is a ribbon along the points its object left, in its material's colour.
TEST_F(WindowTest, TrailDrawsARibbonAlongItsPoints) {
    camera({0, 0, -10});
    auto* o = kestle::GameObject::create("Trail");
    auto* tr = o->addComponent<kestle::TrailRenderer>();
    tr->startWidth = tr->endWidth = 0.5f;
    tr->minVertexDistance = 0.05f;
    auto m = std::make_shared<kestle::Material>();
    m->color = {0, 1, 0, 1};
    tr->setSharedMaterial(m);
    for (int i = 0; i <= 20; ++i) {
        o->transform().setPosition({-3.0f + 0.3f * i, 0, 0});
        step();
    }
    ASSERT_GE(tr->positionCount(), 2);
    const std::string shot = (dataDir() / "trail.png").string();
    desktop::LoopOptions lo;
    lo.frames = 1;
    lo.screenshot = shot;
    ASSERT_EQ(desktop::runWindowed(engine(), window, renderer, lo), 1);
    EXPECT_GT(renderer.worldTrianglesDrawn(), 0);
    Shot s = readPng(shot);
    // Along the middle row, green where the trail ran and black above it.
    EXPECT_GT(s.at(kW / 2 - 20, kH / 2).g, 100);
    EXPECT_EQ(s.at(kW / 2, kH / 4).g, 0);
}

TEST_F(WindowTest, UiTextDrawsItsGlyphsWhereItsAlignmentPutsThem) {
    desktop::Font font;
    if (!std::filesystem::exists(desktop::Font::kDefaultPath) || !font.open())
        GTEST_SKIP() << "the font of fonts-wqy-microhei is not installed (scripts/setup installs it)";
    renderer.setFont(&font);
    auto t = std::make_shared<wexa::Text>();
    t->setAutoSize(wexa::AutoSize::None); // keep the node's width, so centring shows
    t->setXY(0, 400);
    t->setSize(576, 60);
    t->setFontSize(40);
    t->setColor(0xffffffff);
    t->setAlign(wexa::AlignH::Center);
    t->setText("你好你好"); // 160 design units wide, centred at 208..368: pixels 104..184
    wexa::Root::inst().addChild(t);

    std::string file = (dataDir() / "text.png").string();
    desktop::LoopOptions lo;
    lo.frames = 1;
    lo.screenshot = file;
    ASSERT_EQ(desktop::runWindowed(engine(), window, renderer, lo), 1);
    renderer.setFont(nullptr);
    Shot s = readPng(file);
    ASSERT_EQ(s.w, kW);
    int inside = 0, outside = 0;
    for (int y = 195; y < 235; ++y)
        for (int x = 0; x < kW; ++x) {
            Rgb p = s.at(x, y);
            bool lit = p.r > 128 && p.g > 128 && p.b > 128;
            if (!lit) continue;
            (x >= 102 && x < 187 ? inside : outside)++;
        }
    EXPECT_GT(inside, 100); // four 20-pixel CJK glyphs leave many lit pixels
    EXPECT_EQ(outside, 0);
}

TEST_F(WindowTest, MouseEventsBecomeTheFirstTouchAndReachTheUi) {
    auto* target = uiRect(100, 100, 200, 200, 0x808080ff); // pixels 50..150
    std::vector<std::string> seen;
    target->on(wexa::EventType::TouchBegin, [&](wexa::EventContext&) { seen.push_back("begin"); });
    target->on(wexa::EventType::TouchEnd, [&](wexa::EventContext&) { seen.push_back("end"); });
    target->on(wexa::EventType::Click, [&](wexa::EventContext&) { seen.push_back("click"); });

    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    auto frame = [&] {
        window.pumpEvents();
        engine().step(kFrame);
    };

    push(SDL_MOUSEBUTTONDOWN, 100, 100);
    frame();
    ASSERT_EQ(kestle::Input::touchCount(), 1);
    EXPECT_EQ(kestle::Input::getTouch(0).phase, kestle::TouchPhase::Began);
    // Window points have the origin top-left; the engine's input bottom-left.
    EXPECT_EQ(kestle::Input::getTouch(0).position, glm::vec2(100, kH - 100));
    EXPECT_TRUE(kestle::Input::getMouseButtonDown(0));
    frame();
    push(SDL_MOUSEMOTION, 110, 105);
    frame();
    EXPECT_EQ(kestle::Input::getTouch(0).phase, kestle::TouchPhase::Moved);
    push(SDL_MOUSEBUTTONUP, 110, 105);
    frame();
    EXPECT_EQ(kestle::Input::getTouch(0).phase, kestle::TouchPhase::Ended);
    frame();
    EXPECT_EQ(kestle::Input::touchCount(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end", "click"}));
}

TEST_F(WindowTest, KeysReachInputAndClosingTheWindowQuits) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&k);
    window.pumpEvents();
    engine().step(kFrame);
    EXPECT_TRUE(kestle::Input::getKeyDown(kestle::Key::Space));
    EXPECT_FALSE(kestle::Application::quitRequested());

    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    desktop::LoopOptions lo; // real time: ends only because the window was closed
    EXPECT_EQ(desktop::runWindowed(engine(), window, renderer, lo), 0);
    EXPECT_TRUE(kestle::Application::quitRequested());
}

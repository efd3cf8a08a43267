// The developer tools' frame-rate label as the desktop window draws it: FpsGUI on the
// app's root object lays out "FPS:" + the measured value in the immediate-mode GUI pass,
// and the window's screenshot shows that text in black below the 100-pixel space at the
// top left, as wide as the font draws it. Builds with developer tools only.
#include "tests/platform/desktop/VirtualDisplay.h"

#if HOLE_DEBUG_TOOLS
#include "devtools/FpsGUI.h"

#include "platform/desktop/Font.h"
#include "platform/desktop/Renderer.h"
#include "platform/desktop/Window.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/gui/ImmediateGui.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Screenshot.h"

#include <algorithm>
#include <filesystem>

namespace {

class FpsWindowTest : public hole::test::EngineTest {
protected:
    hole::test::VirtualDisplay display;
    desktop::Window window;
    desktop::Renderer renderer;
    desktop::Font font;

    void SetUp() override {
        EngineTest::SetUp();
        kestle::gui::ImmediateGui::reset();
        if (!display.start()) GTEST_SKIP() << display.error();
        desktop::WindowOptions o;
        o.width = 288;
        o.height = 512;
        o.x = 0;
        o.y = 0;
        ASSERT_TRUE(window.open(o)) << window.error();
        ASSERT_TRUE(renderer.init()) << renderer.error();
        ASSERT_TRUE(font.open());
        renderer.setFont(&font);
    }
    void TearDown() override {
        kestle::gui::ImmediateGui::reset();
        EngineTest::TearDown();
    }
    void frame() {
        window.pumpEvents();
        step();
        renderer.draw(window.drawableWidth(), window.drawableHeight());
        window.present();
    }
};

// The columns and rows holding dark pixels inside a rectangle.
struct Ink {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    bool any() const { return right >= 0; }
};
Ink inkIn(const hole::test::Shot& s, int x0, int y0, int x1, int y1) {
    Ink k;
    for (int y = std::max(0, y0); y < std::min(s.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(s.w, x1); ++x) {
            auto p = s.at(x, y);
            if (p.r + p.g + p.b > 3 * 90) continue;
            k.left = std::min(k.left, x), k.right = std::max(k.right, x);
            k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y);
        }
    return k;
}

TEST_F(FpsWindowTest, TheFrameRateLabelIsDrawnBelowItsSpaceAtTheTopLeft) {
    auto* cam = kestle::GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<kestle::Camera>()->backgroundColor = {1, 1, 1, 1};
    auto* root = kestle::GameObject::create("Main");
    root->addComponent<FpsGUI>();
    for (int i = 0; i < 90; ++i) frame(); // 1.5 s on the fixed 1/60 s clock

    ASSERT_EQ(FpsGUI::value, 60);
    ASSERT_EQ(kestle::gui::ImmediateGui::labels().size(), 1u);
    EXPECT_EQ(kestle::gui::ImmediateGui::labels()[0].text, "FPS:60");

    const std::string file = (dataDir() / "fps.png").string();
    std::vector<std::uint8_t> rgba;
    renderer.readPixels(window.drawableWidth(), window.drawableHeight(), rgba);
    ASSERT_TRUE(desktop::writePng(file, window.drawableWidth(), window.drawableHeight(), rgba));
    const hole::test::Shot s = hole::test::readPng(file);
    ASSERT_GT(s.w, 0) << "no screenshot";

    // Nothing in the space above it; the label's line is 1.25 x 30 pixels high.
    EXPECT_FALSE(inkIn(s, 0, 0, s.w, 98).any());
    const Ink k = inkIn(s, 0, 98, s.w, 140);
    ASSERT_TRUE(k.any()) << "no label drawn";
    EXPECT_GE(k.top, 100);
    EXPECT_LE(k.bottom, 138);
    EXPECT_LE(k.left, 4);
    // As wide as "FPS:60" at 30 pixels, and wider than "FPS:6" would be: the value is drawn.
    const float full = font.lineWidth("FPS:60", 30), shorter = font.lineWidth("FPS:6", 30);
    EXPECT_GT(k.right + 1, shorter);
    EXPECT_NEAR(k.right + 1 - k.left, full, 6.0f);
    EXPECT_FALSE(inkIn(s, static_cast<int>(full) + 4, 98, s.w, s.h).any());
}

} // namespace
#endif

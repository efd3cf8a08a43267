// Mouse button 0 as the first touch, key mapping and window fitting: no display needed.
#include "platform/desktop/KeyMap.h"
#include "platform/desktop/PointerTouch.h"
#include "platform/desktop/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using desktop::PointerTouch;
using kestle::TouchPhase;

namespace {
// One frame's touch as text: "" for none, else the phase letter and the position.
std::string show(const std::vector<kestle::Touch>& ts) {
    if (ts.empty()) return "-";
    const auto& t = ts.front();
    // Indexed by the phase's numeric value, so the letters must stay in the order of TouchPhase.
    const char* ph[] = {"B", "M", "S", "E", "C"};
    return std::string(ph[static_cast<int>(t.phase)]) + std::to_string(static_cast<int>(t.position.x)) + "," +
           std::to_string(static_cast<int>(t.position.y));
}
} // namespace

TEST(PointerTouch, MouseButtonZeroBecomesTheFirstTouchFrameByFrame) {
    struct Case {
        const char* name;
        // Each inner list holds the events of one frame, and an empty one is a frame in which
        // nothing happened; expected has one entry for each.
        std::vector<std::vector<std::pair<char, glm::vec2>>> framesOfEvents; // d(own) m(ove) u(p)
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {"press, hold, drag, release",
         {{{'d', {10, 20}}}, {}, {{'m', {15, 25}}}, {{'u', {15, 25}}}, {}},
         {"B10,20", "S10,20", "M15,25", "E15,25", "-"}},
        {"a click inside one frame still begins and ends",
         {{{'d', {5, 5}}, {'u', {5, 5}}}, {}, {}},
         {"B5,5", "E5,5", "-"}},
        {"moves without the button are no touch", {{{'m', {1, 1}}}, {}}, {"-", "-"}},
        {"release and press again between frames: the end, then a new touch",
         {{{'d', {1, 1}}}, {{'u', {2, 2}}, {'d', {3, 3}}}, {}, {}},
         {"B1,1", "E2,2", "B3,3", "S3,3"}},
    };
    for (const auto& c : cases) {
        PointerTouch p;
        std::vector<std::string> got;
        for (const auto& evs : c.framesOfEvents) {
            // All events of a frame go in before frame() is asked once, so a press and release
            // together must be spread over two frames: B5,5 and then E5,5.
            for (auto [k, pos] : evs) k == 'd' ? p.down(pos) : k == 'm' ? p.move(pos) : p.up(pos);
            got.push_back(show(p.frame()));
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(PointerTouch, DeltaIsTheMoveSinceTheLastReportedFrame) {
    PointerTouch p;
    p.down({10, 10});
    // Reports the press, which makes (10, 10) the point the next delta is measured from.
    p.frame();
    p.move({12, 11});
    p.move({14, 13});
    auto t = p.frame();
    ASSERT_EQ(t.size(), 1u);
    // Both moves count: (14, 13) less (10, 10), not just the last step of (2, 2).
    EXPECT_EQ(t[0].deltaPosition, glm::vec2(4, 3));
    EXPECT_EQ(t[0].fingerId, 0);
}

TEST(KeyMap, SdlKeysReachTheEngineKeys) {
    using kestle::Key;
    struct Case { int sdl; Key key; };
    // The ends of the letter, digit and function key runs, some single keys, and Caps Lock as a
    // key that maps to None.
    for (Case c : {Case{SDLK_a, Key::A}, {SDLK_z, Key::Z}, {SDLK_0, Key::Alpha0}, {SDLK_9, Key::Alpha9},
                   {SDLK_F1, Key::F1}, {SDLK_F12, Key::F12}, {SDLK_ESCAPE, Key::Escape}, {SDLK_SPACE, Key::Space},
                   {SDLK_LEFT, Key::LeftArrow}, {SDLK_RSHIFT, Key::RightShift}, {SDLK_CAPSLOCK, Key::None}})
        EXPECT_EQ(desktop::keyFromSdl(c.sdl), c.key) << c.sdl;
}

TEST(WindowFit, DesignSizeIsScaledDownToFitTheDisplayKeepingItsAspect) {
    struct Case { int dw, dh, outW, outH; };
    // The expected sizes fit a limit of nine tenths of the display height, rounded down: 1080
    // gives 972 high and 972 * 576 / 1024 = 546 wide. At 1600 the limit is 1440, so the design
    // size stays and is not enlarged.
    for (Case c : {Case{1920, 1080, 546, 972}, {2560, 1600, 576, 1024}, {800, 600, 303, 540}}) {
        int w = 0, h = 0;
        desktop::Window::fitToDisplay(576, 1024, c.dw, c.dh, w, h);
        EXPECT_EQ(w, c.outW) << c.dw << "x" << c.dh;
        EXPECT_EQ(h, c.outH) << c.dw << "x" << c.dh;
    }
}

// The joystick state: drag angle and offset cap, the second start, the end of a drag,
// and the desktop key path driven through Input.
#include "gameplay/joystick/JoyStick.h"

#include "platform/kestle/Input.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using hole::test::EngineTest;

const bool kJoyStickStateReset = (hole::test::registerStateReset([] { JoyStick::reset(); }), true);

struct DragCase {
    const char* name;
    glm::vec2 to; // relative to the touch start, widget plane (y down)
    float angle;
    float offset;
    glm::vec2 ui;
    glm::vec3 world;
};

class JoyStickDrag : public EngineTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoyStickDrag, AngleOffsetAndDirections) {
    const DragCase& c = GetParam();
    const glm::vec2 start{300, 400};
    JoyStick::startDir(start);
    JoyStick::moveDir(start + c.to);
    EXPECT_TRUE(JoyStick::moveDirOnce);
    EXPECT_NEAR(JoyStick::angle, c.angle, 1e-3f);
    EXPECT_NEAR(JoyStick::offset, c.offset, 1e-3f);
    EXPECT_NEAR(JoyStick::uiDirection.x, c.ui.x, 1e-5f);
    EXPECT_NEAR(JoyStick::uiDirection.y, c.ui.y, 1e-5f);
    EXPECT_NEAR(JoyStick::worldDirection.x, c.world.x, 1e-5f);
    EXPECT_NEAR(JoyStick::worldDirection.y, c.world.y, 1e-5f);
    EXPECT_FLOAT_EQ(JoyStick::worldDirection.z, 0.0f);
}

const float kH = 0.70710678f;
INSTANTIATE_TEST_SUITE_P(
    Cases, JoyStickDrag,
    ::testing::Values(DragCase{"Up", {0, -30}, 0, 30, {0, -1}, {0, 1, 0}},
                      DragCase{"Right", {30, 0}, 90, 30, {1, 0}, {1, 0, 0}},
                      DragCase{"Left", {-30, 0}, -90, 30, {-1, 0}, {-1, 0, 0}},
                      DragCase{"Down", {0, 40}, 180, 40, {0, 1}, {0, -1, 0}},
                      DragCase{"UpRight", {20, -20}, 45, 28.28427f, {kH, -kH}, {kH, kH, 0}},
                      DragCase{"DownLeft", {-20, 20}, -135, 28.28427f, {-kH, kH}, {-kH, -kH, 0}},
                      // Longer than maxOffset: capped at 55, direction still a unit vector.
                      DragCase{"LongDragCapped", {200, 0}, 90, 55, {1, 0}, {1, 0, 0}},
                      DragCase{"ExactlyMax", {0, -55}, 0, 55, {0, -1}, {0, 1, 0}},
                      // No distance: zero direction and angle 0.
                      DragCase{"NoDistance", {0, 0}, 0, 0, {0, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, JoyStickSecondStartKeepsTouchStartAndEndKeepsAngle) {
    JoyStick::startDir({10, 10});
    JoyStick::startDir({500, 500});
    EXPECT_EQ(JoyStick::touchStart, glm::vec2(10, 10));
    JoyStick::moveDir({10, 60}); // downwards
    JoyStick::endDir();
    EXPECT_FALSE(JoyStick::activeDir);
    EXPECT_FALSE(JoyStick::moveDirOnce);
    EXPECT_EQ(JoyStick::worldDirection, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(JoyStick::angle, 180.0f);
    EXPECT_FLOAT_EQ(JoyStick::offset, 50.0f);
    EXPECT_EQ(JoyStick::uiDirection, glm::vec2(0, 1));
    // Without a drag, moves and ends are ignored.
    JoyStick::moveDir({10, 0});
    EXPECT_FLOAT_EQ(JoyStick::angle, 180.0f);
    EXPECT_FALSE(JoyStick::moveDirOnce);
}

TEST_F(EngineTest, JoyStickDesktopKeysDriveTheSameState) {
    kestle::Input::pressKey(kestle::Key::D);
    step();
    JoyStick::updateByTouch();
    EXPECT_TRUE(JoyStick::activeDir);
    EXPECT_EQ(JoyStick::worldDirection, glm::vec3(1, 0, 0));
    // Held: the first held key of A, D, W, S wins.
    kestle::Input::pressKey(kestle::Key::W);
    step();
    JoyStick::updateByTouch();
    EXPECT_EQ(JoyStick::worldDirection, glm::vec3(1, 0, 0));
    kestle::Input::releaseKey(kestle::Key::D);
    step();
    JoyStick::updateByTouch(); // W still held and acts: no end
    EXPECT_TRUE(JoyStick::activeDir);
    EXPECT_EQ(JoyStick::worldDirection, glm::vec3(0, 1, 0));
    kestle::Input::releaseKey(kestle::Key::W);
    step();
    JoyStick::updateByTouch();
    EXPECT_FALSE(JoyStick::activeDir);
    // The on-screen widget switches the desktop path off.
    JoyStick::isUiMode = true;
    kestle::Input::pressKey(kestle::Key::A);
    step();
    JoyStick::updateByTouch();
    EXPECT_FALSE(JoyStick::activeDir);
}

} // namespace

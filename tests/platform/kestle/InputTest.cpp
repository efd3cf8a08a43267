// Input is latched per frame: pressed and released hold for exactly one frame.
#include "platform/kestle/Input.h"
#include "platform/kestle/SystemInfo.h"
#include "tests/support/EngineTest.h"

using hole::test::EngineTest;
using namespace kestle;

TEST_F(EngineTest, KeysAndButtonsPressedAndReleasedForOneFrame) {
    // Presses are collected between frames and become visible at the next step, so each check
    // below is about the state latched by the last step.
    Input::pressKey(Key::LeftControl);
    EXPECT_FALSE(Input::getKey(Key::LeftControl)) << "nothing changes until the frame latches";
    step();
    Input::pressKey(Key::Q);
    step();
    // LeftControl was latched one frame earlier than Q, so it is held but no longer newly pressed.
    EXPECT_TRUE(Input::getKey(Key::LeftControl));
    EXPECT_FALSE(Input::getKeyDown(Key::LeftControl));
    EXPECT_TRUE(Input::getKeyDown(Key::Q));
    step();
    EXPECT_FALSE(Input::getKeyDown(Key::Q));
    EXPECT_TRUE(Input::getKey(Key::Q));
    Input::releaseKey(Key::Q);
    step();
    EXPECT_TRUE(Input::getKeyUp(Key::Q));
    step();
    EXPECT_FALSE(Input::getKeyUp(Key::Q));

    Input::setMousePosition({100, 200});
    Input::setMouseButton(0, true);
    step();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200));
    // Button 7 was not pressed, and asking for it gives false.
    EXPECT_FALSE(Input::getMouseButton(7));
    Input::setTouches({Touch{3, {10, 20}, {1, 1}, TouchPhase::Moved}});
    step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
    // Index 5 is past the single touch. The answer is a touch with finger 0 instead of a failure,
    // so callers should check touchCount first.
    EXPECT_EQ(Input::getTouch(5).fingerId, 0);
}

TEST_F(EngineTest, SystemInfoIsFixedInTestsAndHashedFromTheSystemOtherwise) {
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), kDeviceId);
    EXPECT_EQ(SystemInfo::deviceModel(), kDeviceModel);
    // Until this call the fixture's fixed values answer. Afterwards the identifier comes from the
    // system, so just its length and its stability can be tested.
    SystemInfo::reset();
    std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id, SystemInfo::deviceUniqueIdentifier()) << "stable";
    EXPECT_FALSE(SystemInfo::operatingSystem().empty());
}

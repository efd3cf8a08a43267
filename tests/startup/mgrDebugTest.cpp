// mgrDebug's keys: Escape asks the channel to leave; Left Control with Q opens the
// developer panel only in builds with developer tools.
#include "tests/startup/BootFixture.h"

#include "startup/mgrDebug.h"

#include "platform/kestle/Input.h"

namespace boot_test {
namespace {

class mgrDebugTest : public BootTest {};

TEST_F(mgrDebugTest, ControlQOpensTheDeveloperPanelOnlyInDeveloperBuildsAndEscapeLeaves) {
    int opened = 0;
    mgrDebug::openDeveloperPanel = [&] { ++opened; };
    db::cop_db::isThirdExit = true; // leaving goes straight to the channel
    SdkBridge::init();
    auto* obj = kestle::GameObject::create("Main");
    obj->addComponent<mgrDebug>();
    step();

    kestle::Input::pressKey(kestle::Key::LeftControl);
    kestle::Input::pressKey(kestle::Key::Q);
    step();
    kestle::Input::releaseKey(kestle::Key::Q);
    step();
    kestle::Input::pressKey(kestle::Key::Q); // again while held: once more
    step();
    kestle::Input::releaseKey(kestle::Key::Q);
    kestle::Input::releaseKey(kestle::Key::LeftControl);
    step();
    kestle::Input::pressKey(kestle::Key::Q); // Q alone does nothing
    step();
#if HOLE_DEBUG_TOOLS
    EXPECT_EQ(opened, 2);
#else
    EXPECT_EQ(opened, 0);
#endif
    EXPECT_EQ(channel->count("/c/exitGame"), 0u);
    kestle::Input::pressKey(kestle::Key::Escape);
    step();
    runFrames(2);
    EXPECT_EQ(channel->count("/c/exitGame"), 1u);
    mgrDebug::openDeveloperPanel = nullptr;
}

} // namespace
} // namespace boot_test

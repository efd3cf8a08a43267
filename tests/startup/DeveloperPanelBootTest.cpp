// The developer panel's entries after start-up: in builds with developer tools the
// start road installs the panel's opener (by class name, for the settings button) and
// the key shortcut's hook; without them neither exists, whatever the remote switch says.
#include "tests/startup/BootFixture.h"

#include "startup/mgrDebug.h"

#include "framework/config/cop_db.h"
#include "progress/ProgressPanels.h"
#include "ui/hud/PanelGame.h"
#if HOLE_DEBUG_TOOLS
#include "devtools/DebugMain.h"
#endif

namespace boot_test {
namespace {

TEST_F(BootTest, DeveloperPanelEntriesExistOnlyInBuildsWithDeveloperTools) {
    ASSERT_TRUE(boot());
    db::cop_db::b_click_setting_show_debug = 1;
    auto game = Director::findPanel<PanelGame>();
    for (int i = 0; i < 300 && game && !game->isLoaded(); ++i) step();
    ASSERT_TRUE(game && game->isBound());
    game->on_click_buttonSetting();
    runFrames(5);
#if HOLE_DEBUG_TOOLS
    EXPECT_TRUE(ProgressPanels::isRegistered(PanelGame::DEVELOPER_PANEL));
    ASSERT_TRUE(mgrDebug::openDeveloperPanel);
    auto debug = Director::findPanel<DebugMain>();
    ASSERT_TRUE(debug);
    EXPECT_TRUE(debug->isLoaded());
    // The shortcut's hook brings the same panel up.
    mgrDebug::openDeveloperPanel();
    runFrames(2);
    EXPECT_EQ(Director::findPanel<DebugMain>(), debug);
#else
    EXPECT_FALSE(ProgressPanels::isRegistered(PanelGame::DEVELOPER_PANEL));
    EXPECT_FALSE(mgrDebug::openDeveloperPanel);
#endif
    db::cop_db::b_click_setting_show_debug = 0;
}

} // namespace
} // namespace boot_test

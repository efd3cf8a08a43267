// The more-modes panel opened from the main game panel: a locked mode tapped in it
// closes the panel and the main game panel asks for that mode's unlocking ad; an open
// mode starts; the close button brings the main game panel's mode buttons back.
#include "tests/ui/hud/HudFixture.h"

#include "ui/panels/PanelMoreMode.h"

#include "platform/wexa/InputSim.h"
#include "progress/mItem.h"

namespace hud_test {
namespace {

class MoreModesRoad : public HudTest {
protected:
    std::shared_ptr<PanelMoreMode> openMoreModes() {
        std::set<std::string> points;
        for (int m = 0; m < 32; ++m) points.insert("unlock_game_mode" + std::to_string(m));
        setActive(points);
        PanelMoreMode::registerOpener(); // the real panel in place of the recorder
        panel->on_click_buttonMoreMode();
        std::shared_ptr<PanelMoreMode> p;
        for (int i = 0; i < 60 && !(p && p->isLoaded()); ++i) {
            frame();
            p = Director::findPanel<PanelMoreMode>();
        }
        EXPECT_TRUE(p && p->isLoaded());
        EXPECT_FALSE(panel->comModeBtns->visible());
        return p;
    }
};

TEST_F(MoreModesRoad, ALockedModeAsksForItsUnlockAdAndAnOpenOneStarts) {
    mgrGame::usingModeId = 0;
    openGame();
    mItem::Inst->setItem("513", 1);
    auto p = openMoreModes();
    ASSERT_TRUE(p);
    log().clear();
    ASSERT_TRUE(wexa::input::click(*p->buttonOf("buttonStartMode13")));
    frames(2);
    EXPECT_TRUE(p->isClosed());
    EXPECT_TRUE(log().contains("触发广告unlock_game_mode13"));
    EXPECT_EQ(mgrGame::usingModeId, 0);

    p = openMoreModes();
    ASSERT_TRUE(wexa::input::click(*p->buttonOf("buttonStartMode5")));
    frames(2);
    EXPECT_TRUE(p->isClosed());
    EXPECT_EQ(mgrGame::usingModeId, 5);
}

TEST_F(MoreModesRoad, CloseBringsTheMainModeButtonsBack) {
    mgrGame::usingModeId = 0;
    openGame();
    auto p = openMoreModes();
    ASSERT_TRUE(p);
    ASSERT_TRUE(wexa::input::click(*p->buttonClose));
    frames(2);
    EXPECT_TRUE(p->isClosed());
    EXPECT_TRUE(panel->comModeBtns->visible());
}

} // namespace
} // namespace hud_test

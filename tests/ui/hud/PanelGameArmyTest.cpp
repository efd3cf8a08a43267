// The main game panel's controls of the army fight (mode 22): the soldier buttons call
// their soldiers instead of throwing, each once until the army view enables them again;
// the view's disabled buttons and bad button numbers; the ad soldiers' single call; the
// fight button; and the battle flag the one-second refresh reads.
#include "tests/ui/hud/HudFixture.h"

#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/wexa/InputSim.h"

namespace hud_test {
namespace {

using D = QKEventDispatcher;
using Param = mgrGame::CommonParamObjectStruct;

class ArmyControls : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        openGame();
        mgrGame::setUsingModeId(22);
        frames(2);
        panel->comModeBtns->setVisible(false); // in play: the start page's buttons are gone
    }
    void send(const char* msg, std::any d = {}) {
        D::DispatchEvent(msg, std::move(d));
        frames(1);
    }
};

TEST_F(ArmyControls, SoldierButtonsCallTheirSoldiersOnceUntilEnabledAgain) {
    send("MSG_FISH_BOSS_DOSHOWATTACKBUTTON");
    Param p;
    p.paramInt1 = 18;
    p.paramString4 = "ui://base/icon_boss14_eat4";
    send("MSG_FISH_BOSS_PREPARE_ATTACK");
    send("MSG_FISH_BOSS_SHOW_ATTACK_UI", p);
    ASSERT_TRUE(panel->comFishBossAttack->visible());
    EXPECT_FALSE(panel->comFishBossAttack->getChild("startFightTip")->visible());
    // The view disables the soldiers without health; other numbers and payloads do nothing.
    for (int k : {2, 3, 4, 0, 5}) send("MSG_FISH_BOSS_DONOTSHOWATTACKBUTTON", k);
    send("MSG_FISH_BOSS_DONOTSHOWATTACKBUTTON", std::string("1"));
    EXPECT_TRUE(panel->buttonAttackFishBoss1->enabled());
    EXPECT_FALSE(panel->buttonAttackFishBoss2->enabled());
    EXPECT_FALSE(panel->buttonAttackFishBoss4->enabled());

    progress_test::MessageLog log({"MSG_FISH_BOSS_ACTIVESOLDIER", "MSG_FISH_BOSS_ITEM_ATTACK", "MSG_FISH_BOSS_STARTFIGHT"});
    wexa::input::click(*panel->buttonAttackFishBoss1);
    frames(1);
    wexa::input::click(*panel->buttonAttackFishBoss1);
    wexa::input::click(*panel->buttonAttackFishBoss2);
    frames(1);
    ASSERT_EQ(log.count("MSG_FISH_BOSS_ACTIVESOLDIER"), 1u);
    EXPECT_EQ(std::any_cast<int>(log.payloads[0]), 0);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_ITEM_ATTACK"), 0u); // no throw in this mode
    EXPECT_EQ(panel->fightBossEatObjectParam.paramInt1, 18);
    EXPECT_FALSE(panel->buttonAttackFishBoss1->enabled());

    // The ad soldiers are asked for once per play.
    EXPECT_TRUE(panel->canCallSoldier);
    panel->on_click_buttonAdAttackFishBoss();
    EXPECT_FALSE(panel->canCallSoldier);
    EXPECT_FALSE(panel->buttonAdAttackFishBoss->enabled());

    send("MSG_FISH_BOSS_SHOWFIGHTBUTTON", true);
    ASSERT_TRUE(panel->buttonShowFightStart->visible());
    ASSERT_TRUE(wexa::input::click(*panel->buttonShowFightStart));
    frames(1);
    EXPECT_EQ(log.count("MSG_FISH_BOSS_STARTFIGHT"), 1u);
    EXPECT_FALSE(panel->buttonShowFightStart->visible());

    // Enabled again by the view (a new army fight).
    send("MSG_FISH_BOSS_DOSHOWATTACKBUTTON");
    for (auto* b : {panel->buttonAttackFishBoss1, panel->buttonAttackFishBoss2, panel->buttonAttackFishBoss4,
                    panel->buttonAdAttackFishBoss})
        EXPECT_TRUE(b->enabled());
    wexa::input::click(*panel->buttonAttackFishBoss4);
    frames(1);
    ASSERT_EQ(log.count("MSG_FISH_BOSS_ACTIVESOLDIER"), 2u);
    EXPECT_EQ(std::any_cast<int>(log.payloads.back()), 3);

    send("MSG_FISH_BOSS_ISNOTFIGHTINGOVER");
    EXPECT_TRUE(panel->isFishBossFight);
    send("MSG_FISH_BOSS_ISFIGHTINGOVER");
    EXPECT_FALSE(panel->isFishBossFight);
}

} // namespace
} // namespace hud_test

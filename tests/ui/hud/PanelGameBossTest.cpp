// The main game panel's boss-fight controls: the clock text, the throw buttons made from
// the attack record (each press throws its random share and counts down), the count-over
// message, the hit-point bar, and the fish-boss result opened once per fight.
#include "tests/ui/hud/HudFixture.h"

#include "modes/boss/BossPanels.h"

#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "platform/wexa/Controller.h"

namespace hud_test {
namespace {

using D = QKEventDispatcher;
using Param = mgrGame::CommonParamObjectStruct;

class BossControls : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ProgressPanels::registerPanel(boss_panels::PANEL_RESULT_SUCCESS_IN_FISH_BOSS,
                                      [this](std::any) { ++results; });
        openGame();
        mgrGame::setUsingModeId(14);
        frames(2);
    }
    void showControls(int n1, int n2, int n3) {
        Param p;
        p.paramInt1 = n1;
        p.paramInt2 = n2;
        p.paramInt3 = n3;
        p.paramString1 = "ui://base/icon_boss14_eat1";
        p.paramString2 = "https://example.com/icon.png"; // not local: not loaded
        D::DispatchEvent("MSG_FISH_BOSS_PREPARE_ATTACK");
        D::DispatchEvent("MSG_FISH_BOSS_SHOW_ATTACK_UI", p);
        frames(1);
    }
    void hp(int percent) {
        Param p;
        p.paramInt1 = percent;
        D::DispatchEvent("FISH_BOSS_HP_PROGRESS_CHANGED", p);
        frames(1);
    }
    int results = 0;
};

TEST_F(BossControls, ThrowButtonsSpendTheirCountsAndReportTheLastThrow) {
    D::DispatchEvent("MSG_REFRSH_FISS_BOSS_LEFT_TIME", std::string("75"));
    frames(1);
    auto* clock = dynamic_cast<wexa::Text*>(panel->comFishBossInfo->getChild("labelLeftTime"));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->text(), Tools::formatTime(75));

    showControls(5, 0, 1);
    EXPECT_TRUE(panel->comFishBossAttack->visible());
    EXPECT_FALSE(panel->comFishBossInfo->visible());
    EXPECT_EQ(panel->fightBossEatObjectParam.paramString2, "https://example.com/icon.png");
    progress_test::MessageLog log({"MSG_FISH_BOSS_ITEM_ATTACK", "MSG_ATTACK_FISH_COUNT_OVER"});
    panel->on_click_buttonAttackFishBoss1();
    frames(1);
    ASSERT_EQ(log.count("MSG_FISH_BOSS_ITEM_ATTACK"), 1u);
    const int thrown = std::any_cast<Param>(log.payloads[0]).paramInt2;
    EXPECT_GE(thrown, 2);
    EXPECT_LE(thrown, 5);
    EXPECT_EQ(panel->fightBossEatObjectParam.paramInt1, 5 - thrown);
    auto* label = dynamic_cast<wexa::Text*>(panel->buttonAttackFishBoss1->getChild("label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), std::to_string(5 - thrown));
    while (panel->fightBossEatObjectParam.paramInt1 > 0) panel->on_click_buttonAttackFishBoss1();
    panel->on_click_buttonAttackFishBoss3();
    frames(1);
    EXPECT_EQ(log.count("MSG_ATTACK_FISH_COUNT_OVER"), 1u);
    // An empty button throws nothing and repeats the count-over.
    panel->on_click_buttonAttackFishBoss3();
    frames(1);
    int lastThrow = -1;
    for (size_t i = 0; i < log.names.size(); ++i)
        if (log.names[i] == "MSG_FISH_BOSS_ITEM_ATTACK") lastThrow = std::any_cast<Param>(log.payloads[i]).paramInt2;
    EXPECT_EQ(lastThrow, 0);
    EXPECT_EQ(log.count("MSG_ATTACK_FISH_COUNT_OVER"), 2u);
}

TEST_F(BossControls, TheFishBossResultOpensOncePerFight) {
    showControls(3, 0, 0);
    hp(60);
    EXPECT_TRUE(panel->comFightBossHpProgress->visible());
    EXPECT_EQ(panel->comFightBossHpProgress->value(), 60);
    hp(0);
    hp(0); // repeated 0 updates open nothing more
    EXPECT_EQ(results, 1);
    D::DispatchEvent("MSG_FISH_BOSS_ATTACK_COMPLETED");
    frames(1);
    EXPECT_FALSE(panel->comFishBossAttack->visible());

    // The next fight: opened once more.
    showControls(3, 0, 0);
    hp(0);
    EXPECT_EQ(results, 2);
}

} // namespace
} // namespace hud_test

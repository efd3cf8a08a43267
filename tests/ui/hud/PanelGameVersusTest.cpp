// The battle mode's displays on the main game panel: the kill text, the five rank rows
// with the player's row in red, the clock text, and the map choice starting mode 13 on
// the chosen map's stage.
#include "tests/ui/hud/HudFixture.h"

#include "modes/battle/rankItem.h"

#include "progress/mgrGame.h"

namespace hud_test {
namespace {

class VersusHud : public HudTest {
protected:
    wexa::Text* row(const char* name, int i) {
        return dynamic_cast<wexa::Text*>(panel->comRankTip->getChild(name + std::to_string(i)));
    }
};

TEST_F(VersusHud, KillTextRankRowsAndClockShowWhatTheViewSends) {
    openGame();
    struct Kill {
        int k;
        const char* text;
    };
    for (const Kill& c : {Kill{3, "斩杀3个对手"}, Kill{0, "斩杀0个对手"}, Kill{-2, "斩杀0个对手"}}) {
        QKEventDispatcher::DispatchEvent("MSG_REFRESH_PLAYER_KILL_ENEMY_COUNT", c.k);
        frame();
        EXPECT_EQ(panel->labelDuiZhanKillEnemyCount->text(), c.text);
    }

    std::vector<rankItem> five = {{4, 5, "大胃王"}, {999, 4, "我"}, {1, 3, "饿狼"}, {2, 2, "干饭人"},
                                  {3, 1, "吸吸乐"}, {5, 0, "大嘴怪"}};
    QKEventDispatcher::DispatchEvent("MSG_REFRSH_RANK_DATA", five);
    frame();
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(row("labelRankName", i) && row("labelRankCount", i)) << i;
        const rankItem& r = five[static_cast<size_t>(i - 1)];
        EXPECT_EQ(row("labelRankName", i)->text(), std::to_string(i) + "." + r.name);
        EXPECT_EQ(row("labelRankCount", i)->text(), std::to_string(r.killCount) + "分");
        const std::uint32_t colour = r.index == 999 ? 0xff0000ffu : 0xffffffffu;
        EXPECT_EQ(row("labelRankName", i)->color(), colour) << i;
        EXPECT_EQ(row("labelRankCount", i)->color(), colour) << i;
    }
    // A shorter list fills its rows and empties the others: no old name stays ranked.
    QKEventDispatcher::DispatchEvent("MSG_REFRSH_RANK_DATA", std::vector<rankItem>{{999, 7, "我"}, {0, 1, "饿狼"}, {1, 0, "吃货小王"}});
    frame();
    EXPECT_EQ(row("labelRankName", 1)->text(), "1.我");
    EXPECT_EQ(row("labelRankName", 3)->text(), "3.吃货小王");
    for (int i : {4, 5}) {
        EXPECT_EQ(row("labelRankName", i)->text(), "") << i;
        EXPECT_EQ(row("labelRankCount", i)->text(), "") << i;
    }

    QKEventDispatcher::DispatchEvent("MSG_REFRSH_DUI_ZHAN_LEFT_TIME", std::string("01:07"));
    frame();
    EXPECT_EQ(panel->lableDuiZhanLeftTime->text(), "01:07");
    QKEventDispatcher::DispatchEvent("MSG_DUI_ZHAN_NON_LEFT_TIME");
    frame();
    EXPECT_EQ(panel->lableDuiZhanLeftTime->text(), "00:00");
}

TEST_F(VersusHud, ChoosingAMapStartsTheBattleOnItsStage) {
    openGame();
    mgrGame::usingModeId = 0;
    progress_test::MessageLog msgs({"MSG_BACK_TO_START_PAGE"});
    QKEventDispatcher::DispatchEvent("MSG_DUI_ZHAN_CHOOSE_MAP", 3);
    frames(2); // the choice, then the start page's messages
    EXPECT_EQ(mgrGame::usingModeId, 13);
    EXPECT_EQ(mgrGame::getCurrStageId(), 65003);
    EXPECT_EQ(panel->currentTimeDuiZhanMapId, 3);
    EXPECT_EQ(panel->lastTimeDuiZhanMapId, 3);
    EXPECT_EQ(msgs.count("MSG_BACK_TO_START_PAGE"), 1u);
}

} // namespace
} // namespace hud_test

// The main game panel's boss-fight controls: the clock text, the throw buttons made from
// the attack record (each press throws its random share and counts down), the count-over
// message, the hit-point bar, and the fish-boss result opened once per fight; mode 24's
// hit button, mode 28's one button over the three types; mode 26's attempt counter,
// camera-distance switch and countdown ring.
#include "tests/ui/hud/HudFixture.h"

#include "modes/boss/BossPanels.h"

#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Image.h"

#include <algorithm>
#include <vector>

namespace hud_test {
namespace {

using D = QKEventDispatcher;
using Param = mgrGame::CommonParamObjectStruct;

// Drives the real panel by messages and direct handler calls, then reads its public widgets, its
// fields and a log of what it sent back. The fixture opens the game in mode 14, and tests for
// another mode switch after that and run two frames before using the controls. A fight's controls
// arrive through showControls and its health through hp. Messages sent with DispatchEvent are
// checked only after a frame has run, so helpers and tests advance one before reading results.
class BossControls : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Stands in for the result panel: each opening only adds to the results counter, so a test
        // can tell one opening from two.
        ProgressPanels::registerPanel(boss_panels::PANEL_RESULT_SUCCESS_IN_FISH_BOSS,
                                      [this](std::any) { ++results; });
        openGame();
        mgrGame::setUsingModeId(14);
        frames(2);
    }
    // Starts a fight's controls with n1, n2 and n3 as the amounts held by the three throw types.
    // The prepare message goes out before the record, and the closing frame delivers both.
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
    // Reports the boss's health as a whole percentage, so 0 means defeated.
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

    // Type 2 starts empty, so the fight's throws are over once types 1 and 3 are both spent.
    showControls(5, 0, 1);
    EXPECT_TRUE(panel->comFishBossAttack->visible());
    EXPECT_FALSE(panel->comFishBossInfo->visible());
    EXPECT_EQ(panel->fightBossEatObjectParam.paramString2, "https://example.com/icon.png");
    progress_test::MessageLog log({"MSG_FISH_BOSS_ITEM_ATTACK", "MSG_ATTACK_FISH_COUNT_OVER"});
    panel->on_click_buttonAttackFishBoss1();
    frames(1);
    ASSERT_EQ(log.count("MSG_FISH_BOSS_ITEM_ATTACK"), 1u);
    // The first payload must be the throw: with type 3 still holding one, the first press cannot
    // produce a count-over message. Of the 5 held it takes 2 to 5, so a throw of 3 would leave 2
    // in the record and on the label.
    const int thrown = std::any_cast<Param>(log.payloads[0]).paramInt2;
    EXPECT_GE(thrown, 2);
    EXPECT_LE(thrown, 5);
    EXPECT_EQ(panel->fightBossEatObjectParam.paramInt1, 5 - thrown);
    auto* label = dynamic_cast<wexa::Text*>(panel->buttonAttackFishBoss1->getChild("label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), std::to_string(5 - thrown));
    while (panel->fightBossEatObjectParam.paramInt1 > 0) panel->on_click_buttonAttackFishBoss1();
    // Type 3 holds a single item, so this press empties the last type and brings the first
    // count-over.
    panel->on_click_buttonAttackFishBoss3();
    frames(1);
    EXPECT_EQ(log.count("MSG_ATTACK_FISH_COUNT_OVER"), 1u);
    // An empty button throws nothing and repeats the count-over.
    panel->on_click_buttonAttackFishBoss3();
    frames(1);
    // The log mixes two message names, so the newest throw has to be searched for by name; the
    // last payload may belong to a count-over. The press on the empty button still posts a throw
    // message, with an amount of 0.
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
    // The count must stay at 1 although the health message arrives twice with 0.
    hp(0); // repeated 0 updates open nothing more
    EXPECT_EQ(results, 1);
    D::DispatchEvent("MSG_FISH_BOSS_ATTACK_COMPLETED");
    frames(1);
    EXPECT_FALSE(panel->comFishBossAttack->visible());

    // The next fight: opened once more.
    showControls(3, 0, 0);
    // Straight to 0 this time: the result needs no earlier health update, and the total of 2 shows
    // that the new fight opened it again.
    hp(0);
    EXPECT_EQ(results, 2);
}

TEST_F(BossControls, TheModeTwentyFourHitButtonPostsItsAttacksLeftAndHidesAfterTheLast) {
    mgrGame::setUsingModeId(24);
    frames(2);
    // The cases sit around the limits: 99 gives 9 hits and no defeat, 100 gives 10 and the defeat,
    // and 1 would round down to 0 but is raised to 1.
    struct Case { float eaten; int hits; bool canDefeat; };
    // Power 1 at level 0: floor(eaten / 10), at least 1 when something was eaten.
    for (const Case& c : {Case{99.0f, 9, false}, Case{100.0f, 10, true}, Case{1.0f, 1, false}}) {
        SCOPED_TRACE(c.eaten);
        // Sent anew for each case, because the previous one ended with the hit button hidden; the
        // check below needs it visible again.
        showControls(18, 0, 0);
        EXPECT_FALSE(panel->comFishBossAttack->visible());
        EXPECT_TRUE(panel->buttonAttackVerrin->visible());
        D::DispatchEvent("MSG_VERRIN_FISH_BOSS_SHOW_ATTACK_UI", c.eaten);
        frames(1);
        EXPECT_EQ(panel->canHitVerrinCount, c.hits);
        EXPECT_EQ(panel->canDefeatVerrin, c.canDefeat);
        progress_test::MessageLog log({"MSG_FISH_BOSS_ITEM_ATTACK"});
        // Two taps more than allowed. All are made before the frame runs, so the panel has to
        // refuse the extra ones from its own state, not from a delivered message.
        for (int i = 0; i < c.hits + 2; ++i) panel->on_click_buttonAttackVerrin();
        frames(1);
        // Taps after the last are ignored: the button and its tip are hidden.
        ASSERT_EQ(log.count("MSG_FISH_BOSS_ITEM_ATTACK"), size_t(c.hits));
        // The last hit carries the defeat flag, true only in the case of 100 eaten.
        const auto last = std::any_cast<Param>(log.payloads.back());
        EXPECT_EQ(last.paramInt1, 1);
        EXPECT_EQ(last.paramInt2, 10);
        EXPECT_EQ(last.paramInt3, 1);
        EXPECT_EQ(last.paramBool1, c.canDefeat);
        EXPECT_FALSE(panel->buttonAttackVerrin->visible());
        EXPECT_FALSE(panel->comClickShootTip->visible());
    }
}

TEST_F(BossControls, TheDinnerButtonSpendsTheTypesInOrderThenReportsTheCountOver) {
    mgrGame::setUsingModeId(28);
    frames(2);
    // An empty type in the middle shows that the button skips it and goes from type 1 to type 3.
    showControls(4, 0, 7);
    EXPECT_TRUE(panel->buttonAttackNewYearDinner->visible());
    progress_test::MessageLog log({"MSG_FISH_BOSS_ITEM_ATTACK", "MSG_NEW_YEAR_DINNER_ATTACK_COUNT_OVER"});
    std::vector<int> types;
    // The visible tip means something is left to throw. The limit of 20 ends the loop should the
    // tip never hide. Reading the last payload as a throw works because the count-over comes only
    // after a delay, which the check for 0 below confirms.
    for (int i = 0; i < 20 && panel->labelClickShootTipNewYearDinner->visible(); ++i) {
        panel->on_click_buttonAttackNewYearDinner();
        frames(1);
        types.push_back(std::any_cast<Param>(log.payloads.back()).paramInt1);
    }
    ASSERT_FALSE(types.empty());
    // Type 1 until it is spent, then type 3; never type 2, which holds none.
    const auto firstThree = std::find(types.begin(), types.end(), 3);
    EXPECT_TRUE(std::all_of(types.begin(), firstThree, [](int t) { return t == 1; }));
    EXPECT_TRUE(std::all_of(firstThree, types.end(), [](int t) { return t == 3; }));
    EXPECT_NE(firstThree, types.end());
    EXPECT_FALSE(panel->buttonAttackNewYearDinner->visible());
    EXPECT_EQ(log.count("MSG_NEW_YEAR_DINNER_ATTACK_COUNT_OVER"), 0u);
    // Just over two seconds, enough for the delayed count-over to be sent and delivered.
    seconds(2.1f);
    EXPECT_EQ(log.count("MSG_NEW_YEAR_DINNER_ATTACK_COUNT_OVER"), 1u);
    // Controls that arrive with nothing to throw report the count-over at once.
    showControls(0, 0, 0);
    frames(1);
    EXPECT_EQ(log.count("MSG_NEW_YEAR_DINNER_ATTACK_COUNT_OVER"), 2u);
}

TEST_F(BossControls, TheMainGameCountsAttemptsSwitchesTheCameraViewAndDrainsItsRing) {
    mgrGame::setUsingModeId(26);
    frames(2);
    mgrGame::addStageAttemptCount(mgrGame::getShowingStageId(), 2);
    panel->refreshAttempInfo();
    EXPECT_EQ(panel->labelAttemptCount->text(), "挑战次数：2");

    // Starts from a known view, so the first click must turn the big view on and select state 1,
    // and the second must turn it off and return to state 0.
    mgrGame::setBigScaleView(false);
    progress_test::MessageLog log({"MSG_CHANGE_HOLE_SCALE_VIEW"});
    panel->on_click_buttonChangeScaleView();
    frames(1);
    EXPECT_TRUE(mgrGame::getBigScaleView());
    EXPECT_EQ(log.count("MSG_CHANGE_HOLE_SCALE_VIEW"), 1u);
    EXPECT_EQ(panel->buttonChangeScaleView->getController("state")->selectedIndex(), 1);
    panel->on_click_buttonChangeScaleView();
    EXPECT_FALSE(mgrGame::getBigScaleView());
    EXPECT_EQ(panel->buttonChangeScaleView->getController("state")->selectedIndex(), 0);

    auto* ring = dynamic_cast<wexa::Image*>(panel->comMainGameCountDown->getChild("circleProgress"));
    ASSERT_TRUE(ring);
    ring->setFillAmount(1.0f);
    panel->refreshMainGameLeftTimeProgress(0.0f); // drained to 0 in 20 steps of 0.05 s
    // After 0.52 s about 10 of the 20 steps are done, leaving 1 - 10 × 0.05 = 0.5. The tolerance
    // of 0.06 allows for one step more or less.
    seconds(0.52f);
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.06f);
    // By now 1.12 s have passed, beyond the full second the drain takes, so the ring is empty and
    // its timer has stopped.
    seconds(0.6f);
    EXPECT_NEAR(ring->fillAmount(), 0.0f, 1e-4f);
    EXPECT_FALSE(panel->mainGameLeftTimeProTimer.isRunning());
    panel->refreshMainGameLeftTimeProgress(0.8f); // higher: shown at once
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.8f);
}

} // namespace
} // namespace hud_test

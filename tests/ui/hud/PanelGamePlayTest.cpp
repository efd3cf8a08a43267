// The start of play on the first joystick touch (which offer opens, whether the touch's
// drag is cleared), the later touches, the versus ticket, the continue layer and the
// stage reset.
#include "tests/ui/hud/HudFixture.h"

#include "ui/hud/offers/PanelFreeSkinContext.h"

#include "progress/mItem.h"

namespace hud_test {
namespace {

// A test first sets points, skins and items, then calls touchToStart and reads opened, contexts
// and JoyStick::activeDir. The settings have to come first, because the offer is chosen while the
// touch is being handled.
class StartOfPlay : public HudTest {
protected:
    // The panel waiting for a start in `mode`, then one touch.
    void touchToStart(int mode) {
        mgrGame::usingModeId = mode;
        // A hidden continue layer and a visible start button are the state in which the next touch
        // counts as a start of play. Both are forced, so a row does not depend on how the one
        // before it ended.
        panel->graphContinue->setVisible(false);
        panel->buttonStartGame->setVisible(true);
        opened.clear();
        contexts.clear();
        JoyStick::activeDir = true; // the widget began its drag, then sends the message
        // Dispatched at once, so the panel has handled the touch when the helper returns and
        // callers can check without running a frame.
        QKEventDispatcher::DispatchEventImm("MSG_JOY_STICKER_BEGIN");
    }
};

TEST_F(StartOfPlay, WhichOfferTheFirstTouchOpens) {
    mgrGame::usingModeId = 0;
    openGame();
    struct Case {
        int mode;
        bool unlockSkin;      // "unlock_skin" active
        bool candidate;       // an ad skin of the mode's kind is locked
        bool capacityStart;   // "add_hole_capacity_start" active
        bool strongStartTaken; // bTriggerAdStartStronger
        std::vector<std::string> expected;
        bool dragCleared;
    };
    // The mode 0 rows show the order of preference: the free skin wins when both offers are
    // possible, the super start takes over when the point or the candidate is lacking, and with
    // neither the drag simply goes on.
    const Case cases[] = {
        {0, true, true, true, false, {"PanelFreeSkin"}, true},
        {0, true, false, true, false, {"PanelSuperStart"}, true},
        {0, false, true, true, false, {"PanelSuperStart"}, true},
        {0, false, false, false, false, {}, false},
        {22, true, true, true, false, {"PanelFreeSkin"}, true},
        {22, true, false, true, false, {"PanelSuperStart"}, true},
        // Three-to-one ("levelup_hole_Three" active in every boss row): one offer per touch.
        {24, true, true, true, false, {"PanelThreeToOne"}, true},
        {24, false, false, true, false, {"PanelThreeToOne"}, true},
        {26, true, true, true, false, {"PanelThreeToOne"}, true},
        {26, true, true, true, true, {}, false},
        {28, false, false, true, true, {}, false},
        {19, true, true, true, false, {"PanelSuperDoubleUFO"}, true},
        {19, false, false, true, false, {"PanelSuperStart"}, true},
        {6, true, true, true, false, {"PanelFreeSkin"}, true}, // a tornado skin
        {6, false, false, true, false, {}, false},
        {31, true, true, true, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.unlockSkin ? " unlock_skin" : "") +
                     (c.candidate ? " candidate" : "") + (c.capacityStart ? " capacity_start" : "") +
                     (c.strongStartTaken ? " strong start taken" : ""));
        // Both points are active in every row, so it is the mode that keeps PanelThreeToOne and
        // PanelSuperDoubleUFO out of the others.
        std::set<std::string> points = {"levelup_hole_Three", "mode19_attr_double"};
        if (c.unlockSkin) points.insert("unlock_skin");
        if (c.capacityStart) points.insert("add_hole_capacity_start");
        setActive(points);
        // The last value marks skin 650 as a tornado skin, the kind mode 6 asks for. Other modes
        // need it false for the skin to be a candidate.
        if (c.candidate) setSkins({{650, false, c.mode == 6}});
        else setSkins({});
        // Set before the touch, since the start of play uses the flag up: it must be false
        // afterwards even in the rows that set it.
        panel->bTriggerAdStartStronger = c.strongStartTaken;
        touchToStart(c.mode);
        EXPECT_EQ(opened, c.expected);
        // The helper sets the flag before the touch, and it may be cleared only where a popup
        // opens. In the table these are exactly the rows with an expected panel.
        EXPECT_EQ(JoyStick::activeDir, !c.dragCleared);
        // Play begins whether or not an offer came up, so the start button goes in every row.
        EXPECT_FALSE(panel->buttonStartGame->visible());
        EXPECT_FALSE(panel->bTriggerAdStartStronger);
    }
}

TEST_F(StartOfPlay, FreeSkinOfferCountsCyclesAndPrefersSkin630InMode30) {
    mgrGame::usingModeId = 0;
    openGame();
    setActive({"unlock_skin"});
    // Skin 630 is not among these candidates, yet the popup must offer it in mode 30. The
    // candidates only decide whether there is a popup at all.
    setSkins({{650}, {651}});
    std::vector<int> counts;
    for (int i = 0; i < 8; ++i) {
        touchToStart(30);
        counts.push_back(mgrGame::freeSkinAlertCount);
        ASSERT_EQ(opened, std::vector<std::string>{"PanelFreeSkin"});
        EXPECT_EQ(std::any_cast<PanelFreeSkinContext>(contexts[0]).skinId, 630);
    }
    // The count runs from 1 to 6 and then begins at 1 again. Eight touches reach past that turn.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2}));
    // Without any candidate there is no free-skin popup at all, even in mode 30.
    setSkins({});
    touchToStart(30);
    EXPECT_TRUE(opened.empty());
}

TEST_F(StartOfPlay, UnbuiltPopupLeavesTheTouchDrivingTheHole) {
    mgrGame::usingModeId = 0;
    openGame();
    // The name now has no way to build a panel. The offer is still chosen, but as nothing can
    // open, the drag must stay; clearing it would stop the hole with no popup to show for it.
    ProgressPanels::registerPanel("PanelSuperStart", nullptr);
    setActive({"add_hole_capacity_start"});
    touchToStart(0);
    EXPECT_TRUE(JoyStick::activeDir);
}

TEST_F(StartOfPlay, LaterTouchesStartSmallManAndUfoOncePerPlay) {
    mgrGame::usingModeId = 18;
    openGame();
    touchToStart(18);
    // Lets messages queued by the first touch go out before the log below begins to count.
    frame();
    progress_test::MessageLog msgs({"MSG_SMALL_MAN_MODE_START", "MSG_UFO_MODE_START", "MSG_FISH_BOSS_CAN_MOVE"});
    for (int i = 0; i < 2; ++i) {
        // Sent directly, because touchToStart would put the panel back into its waiting state and
        // make this another first touch.
        QKEventDispatcher::DispatchEventImm("MSG_JOY_STICKER_BEGIN");
        frame();
    }
    // Two later touches give one start each for the small man and the UFO, while the message that
    // lets the boss move goes out with each touch.
    EXPECT_EQ(msgs.count("MSG_SMALL_MAN_MODE_START"), 1u);
    EXPECT_EQ(msgs.count("MSG_UFO_MODE_START"), 1u);
    EXPECT_EQ(msgs.count("MSG_FISH_BOSS_CAN_MOVE"), 2u);
    touchToStart(18); // the next start of play re-arms both
    EXPECT_FALSE(mgrGame::bStartSmallManMode);
    EXPECT_FALSE(mgrGame::bStartUFO);
}

TEST_F(StartOfPlay, VersusStartTakesATicketOrStopsWithAToast) {
    mgrGame::usingModeId = 13;
    openGame();
    progress_test::MessageLog msgs({"MSG_DUI_ZHAN_START", "UI_SHOW_TIP"});
    // The first half depends on there being no ticket, so the test stops here if one is present.
    ASSERT_EQ(mItem::Inst->getItemAmount("820"), 0);
    touchToStart(13);
    frame();
    EXPECT_TRUE(panel->buttonStartGame->visible()); // no start
    ASSERT_EQ(msgs.count("UI_SHOW_TIP"), 1u);
    // The tip must be the first message logged, since no start may come before it. any_cast throws
    // if the payload is not a std::string, and that fails the test too.
    EXPECT_EQ(std::any_cast<std::string>(msgs.payloads[0]), PanelGame::NO_TICKET_TEXT);
    EXPECT_EQ(msgs.count("MSG_DUI_ZHAN_START"), 0u);

    // Two tickets, so the one left over shows that a start takes exactly one.
    mItem::Inst->addItem("820", 2, -1);
    touchToStart(13);
    frame();
    EXPECT_FALSE(panel->buttonStartGame->visible());
    EXPECT_EQ(mItem::Inst->getItemAmount("820"), 1);
    // The same log has been running since the refused touch, so a count of 1 belongs to this start
    // alone.
    EXPECT_EQ(msgs.count("MSG_DUI_ZHAN_START"), 1u);
    EXPECT_TRUE(panel->comRankTip->visible());
    const std::string goal = panel->labelDuiZhanStargeCondition->text();
    // The goal only has to be one of the panel's tips; the test does not fix which.
    EXPECT_NE(std::find(panel->listDuiZhanTip.begin(), panel->listDuiZhanTip.end(), goal), panel->listDuiZhanTip.end());
}

TEST_F(StartOfPlay, ContinueLayerTouchStartsOneCycleAndTheButtonPostsContinue) {
    mgrGame::usingModeId = 0;
    openGame();
    setActive({"panel_game_grid_ad", "add_hole_capacity_start"});
    touchToStart(0);
    QKEventDispatcher::DispatchEventImm("MSG_SHOW_CONTINUE_UI");
    EXPECT_TRUE(panel->graphContinue->visible());
    EXPECT_FALSE(panel->buttonStartGame->visible());
    // The button has been moved to y 1000. The next test sets b_btm_continue_btn_pos to 0 and
    // expects no move.
    EXPECT_FLOAT_EQ(panel->buttonContinueGame->y(), 1000.0f);

    progress_test::MessageLog msgs({"MSG_TOUCH_CONTINUE_BTN", "MSG_SMALL_MAN_MODE_START"});
    opened.clear();
    // The start button is hidden at this point, so it is the continue layer that makes this touch
    // a start of play.
    QKEventDispatcher::DispatchEventImm("MSG_JOY_STICKER_BEGIN");
    EXPECT_EQ(opened, std::vector<std::string>{"PanelSuperStart"}); // a start of play
    opened.clear();
    mgrGame::bStartSmallManMode = false;
    QKEventDispatcher::DispatchEventImm("MSG_JOY_STICKER_BEGIN");
    EXPECT_TRUE(opened.empty()); // not a second cycle
    // Touches leave the layer up; only the button below closes it and brings the start button
    // back.
    EXPECT_TRUE(panel->graphContinue->visible());

    panel->on_click_buttonContinueGame();
    frame();
    EXPECT_EQ(msgs.count("MSG_TOUCH_CONTINUE_BTN"), 1u);
    EXPECT_FALSE(panel->graphContinue->visible());
    EXPECT_TRUE(panel->buttonStartGame->visible());
}

TEST_F(StartOfPlay, ContinueButtonKeepsItsPlaceWhenTheSwitchIsOff) {
    db::cop_db::b_btm_continue_btn_pos = 0;
    mgrGame::usingModeId = 0;
    openGame();
    // Read before the message and compared afterwards, so the test does not need to know the
    // authored position.
    const float y = panel->buttonContinueGame->y();
    QKEventDispatcher::DispatchEventImm("MSG_SHOW_CONTINUE_UI");
    EXPECT_FLOAT_EQ(panel->buttonContinueGame->y(), y);
}

TEST_F(StartOfPlay, ContinueInMode26OpensTheChannelPopupByCounts) {
    mgrGame::usingModeId = 26;
    openGame();
    struct Case {
        int played;
        int attempts;
        std::vector<std::string> expected;
        bool guideTimer;
    };
    // In these rows fewer than three plays lead to PanelSign. From three on, 0 or 2 attempts open
    // PanelVipGift, while 1 attempt opens nothing and starts the guide timer instead.
    const Case cases[] = {{3, 0, {"PanelVipGift"}, false},
                          {5, 2, {"PanelVipGift"}, false},
                          {2, 0, {"PanelSign"}, false},
                          {5, 1, {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("played " + std::to_string(c.played) + " attempts " + std::to_string(c.attempts));
        mgrGame::currSaveInfo.playedMainGameCount = c.played;
        const int stage = mgrGame::getShowingStageId();
        // The call adds to the count, so it is given the difference: with 2 recorded and 0 wanted,
        // it adds -2.
        mgrGame::addStageAttemptCount(stage, c.attempts - mgrGame::getStageAttemptCount(stage));
        ASSERT_EQ(mgrGame::getStageAttemptCount(stage), c.attempts);
        opened.clear();
        // Filled beforehand so that emptying the list can be seen, which must happen only in the
        // row that starts the guide timer.
        panel->guideIdxList = {1, 2};
        // Other loops are already running, so the timer is recognised by a rise over this number
        // and not by a fixed count.
        const int before = panel->runningLoopCount();
        panel->on_click_buttonContinueGame();
        EXPECT_EQ(opened, c.expected);
        EXPECT_EQ(panel->guideIdxList.empty(), c.guideTimer);
        EXPECT_EQ(panel->runningLoopCount() > before, c.guideTimer);
        seconds(0.2f);
    }
}

TEST_F(StartOfPlay, StageResetPostsTheRefreshAtOnceAndRebuildsTheStartPageLater) {
    mgrGame::usingModeId = 26;
    openGame();
    progress_test::MessageLog msgs({"GAME_STAGE_REFRESH", "MSG_BACK_TO_START_PAGE", "MSG_COMPLETE_MOVE_TO_NEXT"});
    panel->on_click_buttonResetStage();
    frame();
    // Comparing the whole list also shows that the two start page messages have not been posted
    // yet.
    EXPECT_EQ(msgs.names, std::vector<std::string>{"GAME_STAGE_REFRESH"});
    // Past the 0.2 s reset timer, after which both messages must have gone out once.
    seconds(0.3f);
    EXPECT_EQ(msgs.count("MSG_BACK_TO_START_PAGE"), 1u);
    EXPECT_EQ(msgs.count("MSG_COMPLETE_MOVE_TO_NEXT"), 1u);
    EXPECT_TRUE(panel->buttonStartGame->visible());
    // The reset rebuilds the page of the current mode and does not fall back to another.
    EXPECT_EQ(mgrGame::usingModeId, 26);
}

} // namespace
} // namespace hud_test

// The start page: the order of the mode buttons from the remote lists, their lock marks
// and shown statistics, a click on a locked or unlocked mode, the mode-lock loop, and the
// displays startGameByModeId sets for each mode family.
#include "tests/ui/hud/HudFixture.h"

#include "progress/mItem.h"

namespace hud_test {
namespace {

// Tests here set the remote lists, the active points and the lock items, call refreshStartBtns and
// then read the result back with shownOrder. The order matters, because the refresh works from the
// values that stand at the time of the call.
class StartPage : public HudTest {
protected:
    // Every mode's unlock point active except those in `inactive`.
    void allModePointsActive(std::set<int> inactive = {}, std::set<std::string> more = {}) {
        // Covers modes 0 to 31. With inactive {3}, "unlock_game_mode3" is left out and the other
        // 31 names join whatever the caller passed in more, which is a copy and can be filled up
        // here.
        for (int m = 0; m < 32; ++m)
            if (!inactive.count(m)) more.insert("unlock_game_mode" + std::to_string(m));
        setActive(more);
    }
    // The modes of the shown buttons in `list`, in child order.
    std::vector<int> shownOrder(wexa::List* list, const progress::OrderedDict<std::string, PanelGameModeInfo>& row) {
        std::vector<int> out;
        // The outer loop runs over the children, so the result follows the order on screen and not
        // that of the records. A button is matched to its record by pointer; hidden buttons and
        // children without a record add nothing.
        for (int i = 0; i < list->numChildren(); ++i)
            for (const auto& [key, info] : row)
                if (info.buttonStartMode == list->getChildAt(i) && info.buttonStartMode->visible())
                    out.push_back(info.modeId);
        return out;
    }
};

TEST_F(StartPage, ButtonsStandInTheOrderOfTheRemoteLists) {
    mgrGame::usingModeId = 0;
    openGame();
    // main and top become the remote lists, inactive holds the modes whose unlocking ad may not be
    // offered, and locked the modes whose item is raised. The expected lists name only buttons
    // that are visible.
    struct Case {
        std::vector<int> main, top;
        std::set<int> inactive, locked;
        std::vector<int> expectMain, expectTop;
    };
    // The first case copies hud_mode_btn_show while the array is built, before the loop overwrites
    // it, so it checks the list as it stood at the start.
    const Case cases[] = {
        {db::cop_db::hud_mode_btn_show, {26, 0}, {}, {}, db::cop_db::hud_mode_btn_show, {26, 0}},
        // A locked mode whose unlocking ad may not be offered is hidden...
        {{5, 3, 9}, {0, 26}, {3}, {3}, {5, 9}, {0, 26}},
        // ...an unlocked one is played with a tap and shows without its ad.
        {{5, 3, 9}, {0, 26}, {3, 5, 9}, {}, {5, 3, 9}, {0, 26}},
        // A number listed twice moves its button twice; numbers without a record are skipped.
        {{3, 1, 3, 40, -1, 2}, {13, 99, 0}, {}, {}, {1, 3, 2}, {13, 0}},
    };
    // In the last case 3 is placed, then 1, then 3 moves behind 1; 40 and -1 have no record, and 2
    // ends the row, giving 1, 3, 2. Modes missing from a list stay hidden even with their points
    // active.
    for (const Case& c : cases) {
        db::cop_db::hud_mode_btn_show = c.main;
        db::cop_db::hud_top_mode_btn_show = c.top;
        allModePointsActive(c.inactive);
        // All three items are written in every case, to 1 or to 0, so a lock from the case before
        // cannot remain. The prefix "50" fits because the modes have one digit: mode 3 has "503".
        for (int m : {3, 5, 9}) mItem::Inst->setItem("50" + std::to_string(m), c.locked.count(m) ? 1 : 0);
        // Without an item id the refresh covers both rows; with one it is limited to the mode that
        // the item belongs to.
        panel->refreshStartBtns(std::nullopt);
        EXPECT_EQ(shownOrder(panel->btnModeList, panel->modeToModeInfoDict), c.expectMain);
        EXPECT_EQ(shownOrder(panel->topBtnModeList, panel->modeToTopModeInfoDict), c.expectTop);
    }
    // The current mode's buttons carry the current mark.
    auto flag = [](wexa::Button* b) { return b->getChild("currFlag")->visible(); };
    // Mode 0 has a button in each of the two lists, and both have to carry the mark.
    EXPECT_TRUE(flag(panel->buttonStartMode0));
    EXPECT_TRUE(flag(panel->buttonStartMode0_top));
    EXPECT_FALSE(flag(panel->buttonStartMode5));
}

TEST_F(StartPage, LockedButtonCountsItsShowingOnceAndAnItemRefreshTouchesOnlyItsMode) {
    mgrGame::usingModeId = 0;
    openGame();
    allModePointsActive();
    // An amount above 0 locks the mode, so button 5 shows its ad icon while button 4, whose item
    // is not raised, does not.
    mItem::Inst->setItem("505", 1);
    panel->refreshStartBtns(std::nullopt);
    EXPECT_TRUE(panel->buttonStartMode5->getChild("spriteAdIcon")->visible());
    EXPECT_TRUE(panel->buttonStartMode5->getChild("newFlag")->visible());
    EXPECT_FALSE(panel->buttonStartMode4->getChild("spriteAdIcon")->visible());
    // The opening may have recorded statistics of its own, so the test compares with this count
    // instead of a fixed number.
    const size_t afterFirst = GameStatistics::heldCount();
    // Counting per refresh would add three here. Only the change from hidden to shown may count.
    for (int i = 0; i < 3; ++i) panel->refreshStartBtns(std::nullopt);
    EXPECT_EQ(GameStatistics::heldCount(), afterFirst); // still the same showing

    // Hidden, then shown again: a new showing.
    setActive({});
    // With its point inactive a locked mode has no way to be unlocked, so its button goes. Passing
    // "505" keeps the refresh to mode 5.
    panel->refreshStartBtns(std::string("505"));
    EXPECT_FALSE(panel->buttonStartMode5->visible());
    EXPECT_TRUE(panel->buttonStartMode4->visible()); // another mode's item: untouched
    allModePointsActive();
    panel->refreshStartBtns(std::string("505"));
    EXPECT_EQ(GameStatistics::heldCount(), afterFirst + 1);
}

TEST_F(StartPage, LockedModeAsksForItsAdAndUnlockedModeBuildsItsPage) {
    mgrGame::usingModeId = 0;
    openGame();
    allModePointsActive();
    progress_test::MessageLog msgs({"MSG_BACK_TO_START_PAGE", "MSG_GAME_MODE_CHANGED"});
    mItem::Inst->setItem("505", 1);
    panel->onClickButtonMode(5);
    // One frame gives queued messages the chance to arrive, so that their absence below means
    // something.
    frame();
    EXPECT_EQ(mgrGame::usingModeId, 0);
    EXPECT_EQ(msgs.count("MSG_BACK_TO_START_PAGE"), 0u);
    // An amount of 0 unlocks mode 5, and the same mode can now be entered.
    mItem::Inst->setItem("505", 0);
    panel->doClickModeBtn(5);
    frame();
    EXPECT_EQ(mgrGame::usingModeId, 5);
    EXPECT_EQ(msgs.count("MSG_BACK_TO_START_PAGE"), 1u);
    // The records end at mode 31, so 40 must be dropped without changing the current mode.
    panel->doClickModeBtn(40); // no record: nothing
    EXPECT_EQ(mgrGame::usingModeId, 5);
}

TEST_F(StartPage, ModeLockLoopHoldsItsItemsOpenInBothVariants) {
    // heldOpen lists the items that the loop must bring back to 0, and keptLocked those it must
    // leave at 2. With id2 at 0, "500" is held open next to "514"; with id2 at 517, "517" takes
    // that place and "500" stays locked.
    struct Case {
        int unlockAll, id1, id2;
        std::vector<std::string> raised, heldOpen, keptLocked;
    };
    const Case cases[] = {
        {0, 514, 0, {"514", "500", "517"}, {"514", "500"}, {"517"}},
        {0, 514, 517, {"514", "517", "500"}, {"514", "517"}, {"500"}},
        {1, 514, 0, {"505", "530", "550", "514"}, {"505", "530", "550", "514"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlockAll ? "unlock all" : "default items");
        db::cop_db::b_unlock_all_mode = c.unlockAll;
        db::cop_db::default_mode_item_id1 = c.id1;
        db::cop_db::default_mode_item_id2 = c.id2;
        mgrGame::usingModeId = 0;
        openGame();
        // Raised only after the opening, so nothing but the running loop can bring the amounts
        // down again.
        for (const auto& id : c.raised) mItem::Inst->setItem(id, 2);
        seconds(3.1f);
        for (const auto& id : c.heldOpen) EXPECT_EQ(mItem::Inst->getItemAmount(id), 0) << id;
        for (const auto& id : c.keptLocked) EXPECT_EQ(mItem::Inst->getItemAmount(id), 2) << id;
        // The loop ends with its panel. The next case opens a new one under other settings, and
        // the amounts are cleared below so that no lock carries over.
        panel->Dispose();
        panel.reset();
        for (const auto& id : c.raised) mItem::Inst->setItem(id, 0);
    }
}

TEST_F(StartPage, StartGameByModeIdSetsEachFamilysDisplays) {
    // shown and hidden hold field names of the panel, which the node lambda turns into visibility;
    // posted holds messages expected on top of the shared ones.
    struct Case {
        int from, to;
        std::vector<std::string> shown, hidden, posted;
    };
    const std::vector<std::string> alwaysPosted = {"MSG_FISH_BOSS_MAKETIMEFALSE", "MSG_MAIN_GAME_HIDE_COUNT_DOWN_TIME",
                                                   "MSG_BACK_TO_START_PAGE", "MSG_COMPLETE_MOVE_TO_NEXT"};
    // All rows run on one panel, so each also starts from the displays the row before left. Two
    // rows leave another family on purpose: 22 to 14 must take buttonAttackFishBoss4 down again,
    // and 12 to 0 comDonutCollectTip.
    const Case cases[] = {
        {0, 13, {"buttonStartGame", "buttonLeftModeChange"}, {"progressBarEated", "labelStage", "stageCaption", "comModeBtns"}, {}},
        {0, 26,
         {"comUpgrade", "buttonChangeScaleView", "buttonVipGift", "comAttemptInfo", "buttonLvupPower",
          "buttonLvupTimer", "buttonLvupRadius", "buttonAdStartStronger"},
         {"buttonLvupCapacity", "buttonLvupSpeed", "buttonHoleScaleAd", "buttonHoleUpSell", "buttonAttackFishBoss4"},
         {"MSG_MAIN_GAME_SHOW_COUNT_DOWN_TIME", "MSG_FISH_BOSS_MAKETIMETRUE"}},
        {0, 22, {"buttonAttackFishBoss4", "buttonLvupPower", "buttonLvupTimer"}, {"comUpgrade", "buttonLvupSpeed"},
         {"MSG_FISH_BOSS_MAKETIMETRUE"}},
        {22, 14, {"buttonAttackFishBoss1", "buttonAttackFishBoss3", "comUpgrade"}, {"buttonAttackFishBoss4"},
         {"MSG_FISH_BOSS_MAKETIMETRUE"}},
        {0, 18, {"buttonXiFuAd"}, {"progressBarEated", "labelStage", "stageCaption", "LRT_comMoney", "buttonMode18AddSpeedAd"}, {}},
        {0, 19, {"buttonSuperDoubleMode19"}, {"progressBarEated", "stageCaption", "LRT_comMoney", "buttonSkin"}, {}},
        {0, 31, {}, {"buttonLvupSpeed", "buttonLvupRadius", "buttonLvupPower", "buttonSkin", "labelStage", "stageCaption"}, {}},
        {0, 12, {"comDonutCollectTip", "progressBarEated", "buttonLvupSpeed", "buttonLvupRadius"},
         {"comRankTip", "comMode18Exp"}, {}},
        {12, 0, {"progressBarEated", "labelStage", "stageCaption", "buttonLvupSpeed", "LRT_comMoney"}, {"comDonutCollectTip"}, {}},
    };
    openGame();
    // With these points active, a button that depends on one is hidden by its mode alone:
    // buttonSkin must be gone in modes 19 and 31 although "unlock_skin" is on.
    setActive({"unlock_skin", "ad_start_stronger", "mode18_xi_fu", "mode19_attr_double"});
    auto node = [this](const std::string& field) -> bool {
        // The caption around the stage number ("第" 2 "关").
        if (field == "stageCaption") return panel->labelStage->parent() && panel->labelStage->parent()->visible();
// Expands to one name comparison for each entry of PANEL_GAME_NODES, so the test needs no second
// list of fields. A misspelt name in the table matches none of them and ends in the failure below.
#define HUD_TEST_VISIBLE(kind, f, prefix) \
    if (field == #f) return panel->f->visible();
        PANEL_GAME_NODES(HUD_TEST_VISIBLE)
#undef HUD_TEST_VISIBLE
        ADD_FAILURE() << "no field " << field;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // Written directly, so that startGameByModeId sees a change from this mode without the
        // displays of that mode being built first.
        mgrGame::usingModeId = c.from;
        // A new log for each row starts the counts at 0, which the checks for exactly one message
        // need.
        progress_test::MessageLog msgs({"MSG_FISH_BOSS_MAKETIMEFALSE", "MSG_MAIN_GAME_HIDE_COUNT_DOWN_TIME",
                                        "MSG_BACK_TO_START_PAGE", "MSG_COMPLETE_MOVE_TO_NEXT",
                                        "MSG_MAIN_GAME_SHOW_COUNT_DOWN_TIME", "MSG_FISH_BOSS_MAKETIMETRUE"});
        panel->startGameByModeId(c.to);
        frame();
        EXPECT_EQ(mgrGame::usingModeId, c.to);
        for (const auto& f : c.shown) EXPECT_TRUE(node(f)) << f;
        for (const auto& f : c.hidden) EXPECT_FALSE(node(f)) << f;
        for (const auto& m : alwaysPosted) EXPECT_EQ(msgs.count(m), 1u) << m;
        for (const auto& m : c.posted) EXPECT_EQ(msgs.count(m), 1u) << m;
    }
}

TEST_F(StartPage, TheDonutCollectionTipShowsTheClueCount) {
    openGame();
    // This dispatch is queued, unlike DispatchEventImm, so frames have to run before the text can
    // be read.
    QKEventDispatcher::DispatchEvent("REFRESH_DONUT_COLLECTION_TIP", std::string("2 / 3"));
    frame();
    frame();
    // The cast gives null for a missing child as well as for one of another kind, so the assertion
    // below covers both.
    auto* n = dynamic_cast<wexa::Text*>(panel->comDonutCollectTip->getChild("labelNum"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->text(), "2 / 3");
}

TEST_F(StartPage, SameModeOnlyClosesTheListExceptForTheMainGameAndANewVersusMap) {
    openGame();
    struct Case {
        int mode;
        int lastMap, currentMap;
        bool rebuilt;
    };
    // Mode 0 is left as it is, 26 and 28 are rebuilt even when already current, and 13 is rebuilt
    // only when the map differs, as from 2 to 3.
    const Case cases[] = {{0, 0, 0, false}, {26, 0, 0, true}, {28, 0, 0, true}, {13, 2, 2, false}, {13, 2, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        mgrGame::usingModeId = c.mode;
        panel->lastTimeDuiZhanMapId = c.lastMap;
        panel->currentTimeDuiZhanMapId = c.currentMap;
        // Opened by hand so that the check for a closed list below cannot pass by chance.
        panel->comModeBtns->setVisible(true);
        progress_test::MessageLog msgs({"MSG_BACK_TO_START_PAGE", "MSG_FISH_BOSS_MAKETIMEFALSE"});
        panel->startGameByModeId(c.mode);
        frame();
        EXPECT_EQ(msgs.count("MSG_BACK_TO_START_PAGE"), c.rebuilt ? 1u : 0u);
        EXPECT_EQ(msgs.count("MSG_FISH_BOSS_MAKETIMEFALSE"), 1u); // the shared reset always runs
        EXPECT_FALSE(panel->comModeBtns->visible());
        EXPECT_TRUE(panel->buttonStartGame->visible());
        // The last map is brought up to date in every row, also where no page was rebuilt.
        EXPECT_EQ(panel->lastTimeDuiZhanMapId, c.currentMap);
    }
}

TEST_F(StartPage, EnteringVersusGivesATicketOnlyWhenThereIsNone) {
    openGame();
    for (int have : {0, 1, 3}) {
        // Back to mode 0 in each round, so that going to 13 counts as entering it. The amounts 0,
        // 1 and 3 must end as 1, 1 and 3.
        mgrGame::usingModeId = 0;
        mItem::Inst->setItem("820", have);
        panel->startGameByModeId(13);
        EXPECT_EQ(mItem::Inst->getItemAmount("820"), have == 0 ? 1 : have);
    }
}

} // namespace
} // namespace hud_test

// The more-modes panel: which mode buttons show (an active unlocking ad point and a
// place in the remote list), in which order, the lock icon, badge and offer statistic of
// locked modes, the mark of the mode in use, and the close road.
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/PanelMoreMode.h"

#include "framework/config/cop_db.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/List.h"

#include <set>
#include <vector>

namespace panel_test {
namespace {

// Each test writes its tables with configure, opens the panel, and reads back the two button
// lists, the marks on single buttons and the statistic counters. The tables and the remote lists
// must be set before the open, since the panel builds its lists from them. Mode m is tied to the
// ad row unlock_game_mode plus m and to item 500 + m, and holding that item means that the mode is
// locked. Button names are turned back into mode numbers, so an expected order is a plain list of
// numbers.
class MoreModesPanelTest : public GamePanelsTest {
protected:
    // Unlocking ad rows for `active`; lock items 501 to 530, those in `locked` held.
    void configure(const std::set<int>& active, const std::set<int>& locked) {
        Json c = {{"adv_db", Json::object()}, {"item_db", Json::object()}};
        for (int m : active) c["adv_db"]["unlock_game_mode" + std::to_string(m)] = videoRow("unlock_game_mode" + std::to_string(m));
        for (int m = 1; m <= 30; ++m) {
            const std::string id = std::to_string(500 + m);
            // The starting amount makes the lock: with 13 in `locked`, item 513 starts at 1 and
            // mode 13 is locked. The other modes keep their row with 0.
            c["item_db"][id] = {{"id", id}, {"initCount", locked.count(m) ? 1 : 0}};
        }
        start(c);
    }
    static std::set<int> allModes() {
        std::set<int> s;
        for (int m = 1; m <= 30; ++m) s.insert(m);
        return s;
    }
    // The modes of a list's buttons, in order ("CC_buttonStartMode13_top" counts as 13).
    static std::vector<int> modes(wexa::List* list) {
        std::vector<int> out;
        const std::string prefix = "CC_buttonStartMode";
        // A null list gives an empty result. Each child's name must start with the prefix, and
        // stoi stops at the first character after the digits, which drops "_top".
        for (int i = 0; list && i < list->numChildren(); ++i)
            out.push_back(std::stoi(list->getChildAt(i)->name().substr(prefix.size())));
        return out;
    }
    static bool childShown(wexa::Button* b, const char* child) { return b->getChild(child)->visible(); }
    static int offerShows(int mode) {
        // The counter of one mode's offer, for mode 13 "videoPointEvent-t_unlock_game_mode13-1-0".
        // The normal and the top button of a mode share it.
        return GameStatistics::test_data["videoPointEvent-t_unlock_game_mode" + std::to_string(mode) + "-1-0"];
    }
};

TEST_F(MoreModesPanelTest, TheDefaultListsShowTheirModesInOrderWhenEveryUnlockIsOffered) {
    configure(allModes(), {});
    auto p = openLoaded<PanelMoreMode>();
    EXPECT_EQ(modes(p->btnModeList), (std::vector<int>{15, 14, 13, 12, 11, 9, 10, 8, 7, 5, 3, 6, 4, 1, 2}));
    EXPECT_EQ(modes(p->topBtnModeList), (std::vector<int>{14, 13}));
    // Modes 16 to 30 are offered but stand in neither default list, so their buttons stay hidden
    // in their first parent. modeBtnList counts from 0, hence m - 1.
    for (int m = 16; m <= 30; ++m) {
        SCOPED_TRACE(m);
        EXPECT_FALSE(p->modeBtnList[static_cast<size_t>(m - 1)]->visible());
        EXPECT_EQ(p->modeBtnList[static_cast<size_t>(m - 1)]->parent(), p->comModeBtns);
    }
}

TEST_F(MoreModesPanelTest, AButtonNeedsItsUnlockOfferAndAPlaceInTheList) {
    // Mode 9 is listed but its unlock is not offered; 20 is offered but not listed.
    std::set<int> active = allModes();
    active.erase(9);
    active.erase(14);
    configure(active, {});
    // 0, -2 and 31 name no mode and must be skipped without harm, while 9 and 14 lack their offer.
    // That leaves 3 and 1, in the order of this list and not by number.
    db::cop_db::more_mode_btn_show = {0, 3, -2, 9, 31, 1, 14};
    db::cop_db::more_mode_top_btn_show = {15, 14, 13};
    auto p = openLoaded<PanelMoreMode>();
    EXPECT_EQ(modes(p->btnModeList), (std::vector<int>{3, 1}));
    EXPECT_FALSE(p->buttonOf("buttonStartMode9")->visible());
    EXPECT_FALSE(p->buttonOf("buttonStartMode20")->visible());
    // No top button of mode 15 exists; 14's unlock is not offered.
    EXPECT_EQ(modes(p->topBtnModeList), (std::vector<int>{13}));
}

TEST_F(MoreModesPanelTest, LockedModesShowTheAdIconAndBadgeAndCountTheOfferOncePerButton) {
    // The three locked modes differ in their shown buttons: 13 has two, 5 has one and 20 has none,
    // which gives the counts 2, 1 and 0 below.
    configure(allModes(), {13, 5, 20});
    auto p = openLoaded<PanelMoreMode>();
    for (auto [node, locked] : {std::pair{"buttonStartMode13", true}, std::pair{"buttonStartMode13_top", true},
                                std::pair{"buttonStartMode5", true}, std::pair{"buttonStartMode4", false}}) {
        SCOPED_TRACE(node);
        EXPECT_EQ(childShown(p->buttonOf(node), "spriteAdIcon"), locked);
        EXPECT_EQ(childShown(p->buttonOf(node), "newFlag"), locked);
    }
    EXPECT_EQ(offerShows(13), 2) << "the normal and the top button";
    EXPECT_EQ(offerShows(5), 1);
    EXPECT_EQ(offerShows(4), 0) << "an open mode offers nothing";
    EXPECT_EQ(offerShows(20), 0) << "a hidden button offers nothing";
}

TEST_F(MoreModesPanelTest, TheModeInUseIsMarkedOnItsNormalAndTopButtons) {
    configure(allModes(), {});
    // 13 has a normal and a top button, 4 only a normal one, and 0 and 31 match no button, so 2, 1
    // and 0 marks are expected.
    for (int using_ : {13, 0, 31, 4}) {
        SCOPED_TRACE(using_);
        mgrGame::usingModeId = using_;
        auto p = openLoaded<PanelMoreMode>();
        int marked = 0;
        // Goes through the panel's whole button table and not the two lists, so a mark on a hidden
        // button would be found too.
        for (const auto& b : p->buttons) {
            const bool mark = childShown(b.button, "currFlag");
            EXPECT_EQ(mark, b.mode == using_) << b.node;
            marked += mark;
        }
        EXPECT_EQ(marked, using_ == 13 ? 2 : using_ == 4 ? 1 : 0);
        p->close(true);
    }
}

TEST_F(MoreModesPanelTest, CloseShowsTheMainModeButtonsAgainChoosingAModeDoesNot) {
    configure(allModes(), {});
    // Listens across both halves of the test, so the count after choosing a mode must still be the
    // 1 from the close button.
    Messages shown({"MSG_SHOW_GAME_MODE_COM"});
    auto p = openLoaded<PanelMoreMode>();
    ASSERT_TRUE(wexa::input::click(*p->buttonClose));
    runFrames(2);
    EXPECT_TRUE(p->isClosed());
    EXPECT_EQ(shown.count("MSG_SHOW_GAME_MODE_COM"), 1u);

    p = openLoaded<PanelMoreMode>();
    ASSERT_TRUE(wexa::input::click(*p->buttonOf("buttonStartMode3")));
    runFrames(2);
    EXPECT_TRUE(p->isClosed());
    EXPECT_TRUE(log().contains("---> on_click_buttonStartMode3"));
    EXPECT_EQ(shown.count("MSG_SHOW_GAME_MODE_COM"), 1u);
}

} // namespace
} // namespace panel_test

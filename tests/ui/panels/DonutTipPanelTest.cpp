// The donut clue-tip panel: the stage's tips by index, the tip the collection opens on,
// the single and collection layouts, paging (refused at the ends and while a page fades
// in), the ad half uncovered by "get_eat_clue" with the count posted for the HUD, and a
// context or tip list the panel cannot show as asked.
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/PanelDonutSingleTip.h"

#include "services/adv/AdvUserData.h"

#include "platform/wexa/Button.h"
#include "platform/wexa/Text.h"

namespace panel_test {
namespace {

// Opens the donut clue-tip panel over a small invented stage and checks which tip it lands on,
// what its two halves show and how taps and ad answers move it on. SetUp loads three tips; a test
// that needs another number loads the configuration again before it opens the panel. The record of
// uncovered ad halves is static in mgrGame and outlives a panel, so flags are set before opening
// and cleared between cases. Button handlers are called directly, with frames run in between
// wherever a fade or a queued message has to finish first.
class DonutTipPanelTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        startWithTips(3);
    }
    // Gives the stage tips with index 1 to n. With n = 0 only the other stage's row is left in the
    // table, so the panel finds no tip of its own.
    void startWithTips(int n) {
        Json c = {{"adv_db", {{"get_eat_clue", videoRow("get_eat_clue")}}},
                  {"stage_view_db", {{"1301", {{"id", "1301"}, {"mode", 12}, {"currModeStageRealId", "1"},
                                               {"openYear", 2020}, {"openMonth", 1}, {"openDay", 1},
                                               {"prefabName", "JieMi_stage1"}}}}},
                  {"donut_stage_tip_db", Json::object()}};
        // Keys out of index order: the panel orders by index.
        for (int i = n; i >= 1; --i)
            c["donut_stage_tip_db"][std::to_string(10 + i)] = {
                {"id", std::to_string(10 + i)}, {"prefabName", "JieMi_stage1"}, {"index", i},
                {"tipFree", "free" + std::to_string(i)}, {"tipAd", "ad" + std::to_string(i)}};
        // A row of another stage that also has index 1. If the panel did not select by prefabName,
        // it would list four tips and the size check of 3 would fail.
        c["donut_stage_tip_db"]["99"] = {{"id", "99"}, {"prefabName", "JieMi_stage2"}, {"index", 1},
                                         {"tipFree", "other"}, {"tipAd", "other"}};
        start(c);
        // The same mode as in stage row 1301, which ties the mode to the prefabName of the tips.
        mgrGame::usingModeId = 12;
        mgrGame::donutAdTipLookFlagDict.clear();
    }
    // Returns the loaded panel after checking its nodes. The checks do not stop the test, and a
    // missing node is reported by its zero-based place in the list below, so keep that order in
    // mind when reading a failure.
    std::shared_ptr<PanelDonutSingleTip> open(bool single, int index = 0) {
        PanelDonutSingleTipContext ctx;
        ctx.bSingle = single;
        ctx.index = index;
        auto p = openLoaded<PanelDonutSingleTip>(ctx);
        int i = 0;
        // The base type is spelled out because the nodes are of different classes, and a plain
        // braced list of them would have no common type to deduce.
        for (wexa::Node* n : std::initializer_list<wexa::Node*>{p->imageFreeMask, p->imageAdMask, p->labelFreeTip, p->labelAdTip,
                                                 p->buttonFreeLook, p->buttonAdLook, p->buttonAdedLook, p->buttonPrevious,
                                                 p->buttonNext, p->buttonClose, p->groupFreeContent, p->groupAdContent,
                                                 p->groupPN})
        {
            EXPECT_TRUE(n) << "node " << i << " of the panel is missing";
            ++i;
        }
        for (auto* t : p->imageTitles) EXPECT_TRUE(t);
        return p;
    }
    // 20 frames at 60 a second are about 0.33 s, just past the 0.3 s fade during which paging is
    // refused.
    void fadeIn() { runFrames(20); }
};

TEST_F(DonutTipPanelTest, TheCollectionOpensOnTheFirstTipWhoseAdHalfIsCovered) {
    // The uncovered indexes count from 0. With {0, 2} the first covered tip is 1; with all three
    // uncovered there is none left, and the panel falls back to 0.
    const struct {
        const char* name;
        std::vector<int> uncovered;
        int opensOn;
    } cases[] = {{"none uncovered", {}, 0}, {"first two", {0, 1}, 2}, {"a gap", {0, 2}, 1}, {"all", {0, 1, 2}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgrGame::donutAdTipLookFlagDict.clear();
        for (int i : c.uncovered) mgrGame::donutAdTipLookFlagDict[i] = true;
        // The collection has to choose its own tip, so the 2 passed here must have no effect;
        // three of the four cases expect another index.
        auto p = open(false, 2);
        EXPECT_EQ(p->ctx.index, c.opensOn);
        ASSERT_TRUE(p->tipData);
        // Indexes count from 0 but the tip texts from 1, so opening on index 1 shows "free2".
        EXPECT_EQ(p->tipData->tipFree, "free" + std::to_string(c.opensOn + 1));
        EXPECT_EQ(p->listStageTipArr.size(), 3u);
        p->close(true);
        runFrames(2);
    }
}

TEST_F(DonutTipPanelTest, SingleAndCollectionLayouts) {
    auto single = open(true, 1);
    // Kept as a copy, since the collection panel further down is compared with it after this one
    // has closed.
    const float y = single->originBtnPosY;
    EXPECT_FALSE(single->groupPN->visible());
    EXPECT_FALSE(single->buttonPrevious->visible());
    EXPECT_FALSE(single->buttonNext->visible());
    EXPECT_FLOAT_EQ(single->buttonAdLook->y(), y);
    EXPECT_FLOAT_EQ(single->buttonFreeLook->scaleX(), 1.0f);
    EXPECT_TRUE(single->imageTitles[1]->visible());
    EXPECT_FALSE(single->imageTitles[0]->visible());
    single->close(true);
    runFrames(2);

    auto list = open(false);
    EXPECT_TRUE(list->groupPN->visible());
    EXPECT_FLOAT_EQ(list->buttonAdLook->y(), y - 90);
    EXPECT_FLOAT_EQ(list->buttonFreeLook->scaleX(), 0.7f);
    EXPECT_FLOAT_EQ(list->buttonAdedLook->scaleY(), 0.7f);
}

TEST_F(DonutTipPanelTest, PagingStopsAtTheEndsAndWaitsForTheFade) {
    auto p = open(false);
    EXPECT_FALSE(p->buttonPrevious->visible());
    // Waits out any fade first, so that the refusal of the next tap can only come from the start
    // of the list.
    fadeIn();
    p->on_click_buttonPrevious();
    EXPECT_EQ(p->ctx.index, 0);
    p->on_click_buttonNext();
    EXPECT_EQ(p->ctx.index, 1);
    p->on_click_buttonNext(); // within the 0.3 s fade: ignored
    EXPECT_EQ(p->ctx.index, 1);
    fadeIn();
    p->on_click_buttonNext();
    EXPECT_EQ(p->ctx.index, 2);
    EXPECT_FALSE(p->buttonNext->visible());
    // Again past the fade: the tap below is refused because index 2 is the last, not because of
    // the wait.
    fadeIn();
    p->on_click_buttonNext();
    EXPECT_EQ(p->ctx.index, 2);
}

TEST_F(DonutTipPanelTest, TheFreeHalfIsTappedAnewOnEveryPage) {
    auto p = open(false);
    fadeIn();
    p->on_click_buttonFreeLook();
    EXPECT_EQ(p->labelFreeTip->text(), "free1");
    EXPECT_FALSE(p->imageFreeMask->visible());
    // The free look on the first page does not carry over to the second. The ad half is covered
    // there because no flag is set for index 1.
    p->on_click_buttonNext();
    EXPECT_TRUE(p->imageFreeMask->visible());
    EXPECT_TRUE(p->imageAdMask->visible());
}

TEST_F(DonutTipPanelTest, TheClueAdUncoversTheShownTipAndPostsTheCount) {
    // With tip 0 already uncovered the panel opens on tip 1, and the ad below brings the count to
    // two of three.
    mgrGame::donutAdTipLookFlagDict[0] = true;
    auto p = open(false);
    ASSERT_EQ(p->ctx.index, 1);
    Messages hud({"REFRESH_DONUT_COLLECTION_TIP"});
    // A success for another ad point must uncover nothing and post nothing. The message is handled
    // when the bus is pumped, so frames run before the checks.
    QKEventDispatcher::DispatchEvent("ADV_SHOW_SUC", AdvUserData::onlyName("other_point"));
    runFrames(2);
    EXPECT_TRUE(p->imageAdMask->visible());
    EXPECT_EQ(hud.count("REFRESH_DONUT_COLLECTION_TIP"), 0u);

    QKEventDispatcher::DispatchEvent("ADV_SHOW_SUC", AdvUserData::onlyName("get_eat_clue"));
    runFrames(2);
    EXPECT_TRUE(PanelDonutSingleTip::adHalfUncovered(1));
    EXPECT_FALSE(p->imageAdMask->visible());
    EXPECT_EQ(p->labelAdTip->text(), "ad2");
    EXPECT_TRUE(p->buttonAdedLook->visible());
    EXPECT_FALSE(p->buttonAdLook->visible());
    ASSERT_EQ(hud.count("REFRESH_DONUT_COLLECTION_TIP"), 1u);
    EXPECT_EQ(std::any_cast<std::string>(hud.payloads[0]), "2 / 3");
}

TEST_F(DonutTipPanelTest, AnIndexOutsideTheTipsIsTakenIntoRange) {
    // The valid indexes are 0 to 2, so 3 is the first one past the end. It becomes 2 and shows
    // "free3", while -3 becomes 0 and shows "free1".
    for (int index : {-3, 3, 40}) {
        SCOPED_TRACE(index);
        auto p = open(true, index);
        ASSERT_TRUE(p->tipData);
        EXPECT_EQ(p->ctx.index, index < 0 ? 0 : 2);
        p->on_click_buttonFreeLook();
        EXPECT_EQ(p->labelFreeTip->text(), index < 0 ? "free1" : "free3");
        p->close(true);
        runFrames(2);
    }
}

TEST_F(DonutTipPanelTest, MoreTipsThanTitlesOrNoneAtAllShowWithoutFault) {
    startWithTips(7);
    auto many = open(true, 6);
    ASSERT_TRUE(many->tipData);
    EXPECT_EQ(many->tipData->tipAd, "ad7");
    // There is no title picture for index 6, so all of them stay hidden rather than one of another
    // tip being shown.
    for (auto* t : many->imageTitles) EXPECT_FALSE(t->visible());
    many->close(true);
    runFrames(2);

    startWithTips(0);
    auto none = open(false);
    EXPECT_FALSE(none->tipData);
    EXPECT_FALSE(none->buttonAdLook->visible());
    // Noted before the tap, because a request sent to the ad manager would change this id.
    const uint64_t requests = mgrAdv::lastRequestId();
    none->on_click_buttonAdLook(); // no tip: no ad asked for
    EXPECT_EQ(mgrAdv::lastRequestId(), requests);
    none->on_click_buttonFreeLook();
    none->on_click_buttonNext();
    EXPECT_EQ(none->ctx.index, 0);
}

} // namespace
} // namespace panel_test

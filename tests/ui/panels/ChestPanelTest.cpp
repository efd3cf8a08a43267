// The timed chests: arming from chest_dialog, the countdown shown until the reward page,
// the video that opens a chest at once (pausing every countdown while it plays, paying
// once), a video whose panel went away, and the reward with or without skin fragments.
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/PanelChest.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/Text.h"
#include "services/adv/AdvUserData.h"

namespace panel_test {
namespace {

class ChestPanelTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        savedChestDialog_ = db::cop_db::chest_dialog;
    }
    void TearDown() override {
        db::cop_db::chest_dialog = savedChestDialog_;
        GamePanelsTest::TearDown();
    }
    // Chest n pays 10 x n diamonds and 3 fragments "70n" of skin "60n" (5 needed).
    void startChests() {
        Json c = {{"adv_db", {{"chest_get_item", videoRow("chest_get_item")}}},
                  {"item_db", Json::object()}};
        for (const char* id : {"1", "701", "702", "703", "803", "804", "805"})
            c["item_db"][id] = {{"id", id}, {"icon", "ui://base/icon_" + std::string(id)}};
        for (int n = 1; n <= 3; ++n) {
            const std::string id = std::to_string(n);
            c["chest_db"][id] = {{"id", id},
                                 {"rewardItemId1", "1"},
                                 {"rewardItemAmount1", 10 * n},
                                 {"rewardItemId2Arr", {700 + n}},
                                 {"skinIdArr", {600 + n}},
                                 {"rewardItemAmount2", 3}};
            c["skin_template_db"][std::to_string(600 + n)] = {
                {"id", std::to_string(600 + n)}, {"name", "皮肤" + id}, {"getWayNeedAmount", 5}};
        }
        start(c);
    }
    std::shared_ptr<PanelChest> openChest(int id, bool open = false) {
        PanelChestContext ctx;
        ctx.chestId = id;
        ctx.bOpen = open;
        return openLoaded<PanelChest>(ctx);
    }
    // One second of the game: the progression state's countdown step, then the frames.
    void second() {
        mgrGame::refreshTimer();
        runFrames(60);
    }
    static int page(const PanelChest& p) { return p.stateCtrl ? p.stateCtrl->selectedIndex() : -1; }
    std::vector<int32_t> savedChestDialog_;
};

TEST_F(ChestPanelTest, AClosedChestIsArmedFromChestDialogAndCountsDownToItsRewardPage) {
    db::cop_db::chest_dialog = {10, 200, 300, 5, 6, 7};
    startChests();
    struct Case {
        int chest, armed, closedPage, rewardPage;
    };
    for (const Case& c : {Case{1, 5, 0, 3}, Case{2, 6, 1, 4}, Case{3, 7, 2, 5}}) {
        SCOPED_TRACE(c.chest);
        auto p = openChest(c.chest);
        EXPECT_EQ(PanelChest::counterOf(c.chest), c.armed);
        EXPECT_EQ(page(*p), c.closedPage);
        EXPECT_EQ(p->labelOpenTime->text(), "开启时间：" + std::to_string(c.armed) + "s");
        for (int s = 1; s <= c.armed; ++s) second();
        EXPECT_EQ(PanelChest::counterOf(c.chest), 0);
        EXPECT_EQ(amount(PanelChest::readyItemOf(c.chest)), 1);
        EXPECT_EQ(page(*p), c.closedPage); // the label shows 0s first
        EXPECT_EQ(p->labelOpenTime->text(), "开启时间：0s");
        second();
        EXPECT_EQ(page(*p), c.rewardPage);
        const int diamonds = amount("1");
        ASSERT_TRUE(wexa::input::click(*p->button_receive));
        EXPECT_EQ(amount("1"), diamonds + 10 * c.chest);
        EXPECT_EQ(amount(PanelChest::readyItemOf(c.chest)), 0);
        runFrames(30);
        EXPECT_TRUE(p->isClosed());
    }
}

TEST_F(ChestPanelTest, DefaultArmingAndAReopenedChestKeepsItsRunningCountdown) {
    startChests();
    auto p = openChest(1);
    EXPECT_EQ(PanelChest::counterOf(1), 100);
    EXPECT_EQ(PanelChest::armingTimeOf(2), 200);
    EXPECT_EQ(PanelChest::armingTimeOf(3), 300);
    for (int s = 0; s < 3; ++s) second();
    EXPECT_EQ(p->labelOpenTime->text(), "开启时间：97s");
    Messages bus({"MSG_CLOSE_CHEST_DIALOG"});
    ASSERT_TRUE(wexa::input::click(*p->button_no));
    runFrames(30);
    EXPECT_EQ(bus.count("MSG_CLOSE_CHEST_DIALOG"), 1u);
    second();
    p = openChest(1);
    EXPECT_EQ(PanelChest::counterOf(1), 96);
    // An opened chest shows its reward page at once.
    auto ready = openChest(2, true);
    EXPECT_EQ(page(*ready), 4);
    EXPECT_EQ(PanelChest::counterOf(2), 0);
}

TEST_F(ChestPanelTest, TheVideoPausesEveryCountdownAndOpensTheChestOnce) {
    startChests();
    mgrGame::setChest3DialogOpenTime(50);
    auto p = openChest(1);
    ASSERT_TRUE(wexa::input::click(*p->button_ad));
    EXPECT_TRUE(mgrGame::bPauseTimer);
    mgrGame::refreshTimer();
    EXPECT_EQ(PanelChest::counterOf(3), 50); // held while the video plays
    runFrames(70); // the debug answer comes 1 s later
    EXPECT_FALSE(mgrGame::bPauseTimer);
    EXPECT_EQ(amount("803"), 1);
    EXPECT_EQ(PanelChest::counterOf(1), 0);
    // A repeat of the answer, or a success nobody asked for, adds nothing.
    AdvUserData fake{"chest_get_item", std::nullopt};
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, fake);
    EXPECT_EQ(amount("803"), 1);
    runFrames(130); // the reward page within two seconds
    EXPECT_EQ(page(*p), 3);
}

TEST_F(ChestPanelTest, AVideoWhosePanelWentAwayOrThatFailedLeavesNoCountdownPaused) {
    startChests();
    auto p = openChest(2);
    ASSERT_TRUE(wexa::input::click(*p->button_ad));
    ASSERT_TRUE(mgrGame::bPauseTimer);
    p->close(true);
    runFrames(2);
    EXPECT_FALSE(mgrGame::bPauseTimer);
    runFrames(70); // the late answer finds no panel and opens nothing
    EXPECT_EQ(amount("804"), 0);

    p = openChest(2);
    ASSERT_TRUE(wexa::input::click(*p->button_ad));
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_FAIL, AdvUserData{"other_point", std::nullopt});
    EXPECT_FALSE(mgrGame::bPauseTimer);
}

TEST_F(ChestPanelTest, FragmentsAreAddedUntilTheSkinIsCompleteAndThenUnlockIt) {
    startChests();
    // Fewer than needed, skin not owned: the fragment part shows and 3 are added.
    auto p = openChest(1, true);
    EXPECT_TRUE(p->comFragment->visible());
    EXPECT_EQ(p->labelFragmentTip->text(), "皮肤1皮肤碎片");
    EXPECT_EQ(p->labelDiamondAmount->text(), "10个钻石");
    ASSERT_TRUE(wexa::input::click(*p->button_receive));
    EXPECT_EQ(amount("701"), 3);
    EXPECT_FALSE(mgrGame::isUnlockedSkinId(601));
    // The next 3 reach the 5 needed: the skin is unlocked.
    p = openChest(1, true);
    ASSERT_TRUE(wexa::input::click(*p->button_receive));
    EXPECT_EQ(amount("701"), 6);
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(601));
    // Enough held: the part is hidden and no fragment is added; diamonds still are.
    p = openChest(1, true);
    EXPECT_FALSE(p->comFragment->visible());
    ASSERT_TRUE(wexa::input::click(*p->button_receive));
    EXPECT_EQ(amount("701"), 6);
    EXPECT_EQ(amount("1"), 30);
    // An owned skin with fewer fragments than needed: hidden, yet the fragments are added.
    mgrGame::unlockSkinById(602);
    p = openChest(2, true);
    EXPECT_FALSE(p->comFragment->visible());
    ASSERT_TRUE(wexa::input::click(*p->button_receive));
    EXPECT_EQ(amount("702"), 3);
}

} // namespace
} // namespace panel_test

// The VIP gift list: progress counted in each gift's bag item, the one-video switch,
// the three kinds of reward, a gift that stays received whatever the switch says
// later, and the skins gifts leaving the list once no skin is left.
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/PanelDialog.h"
#include "ui/panels/PanelGotNewSkin.h"
#include "ui/panels/boss/PanelResultSuccessInFishBoss.h"
#include "ui/panels/PanelVipGift.h"
#include "ui/widgets/CustomVipGiftItem.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Text.h"
#include "services/adv/AdvUserData.h"

namespace panel_test {
namespace {

// Plays the VIP gift list over a table of three gifts. A tap on a gift's ad button asks for a
// video, the debug answer comes about a second later and adds one to that gift's bag item, and the
// gift pays once enough videos are counted. startGifts has to run before openGifts, because it
// loads the tables the list is built from. The one-video switch lowers the need to a single video;
// tests set it before opening the panel and check what a reopened panel makes of the earlier
// progress.
class VipGiftPanelTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        // Ties the item class to its URL so that the list builds its children as
        // CustomVipGiftItem, the type that items() casts to.
        wexa::Factory::bind<CustomVipGiftItem>(CustomVipGiftItem::URL);
        // The switch is a static that outlives the test. It is saved here and put back in
        // TearDown, or a test that turns it on would change how many videos later tests need.
        savedOnce_ = db::cop_db::b_once_ad_count;
    }
    void TearDown() override {
        db::cop_db::b_once_ad_count = savedOnce_;
        GamePanelsTest::TearDown();
    }
    // Gift 1: 2 skins for 3 videos; 2: 30 s for 2 videos (wide); 3: 500 coins for 1.
    void startGifts(int adSkins = 3) {
        // The gift rows stand in the order 3, 1, 2 on purpose for the listing test, which expects
        // them sorted by id.
        Json c = {{"adv_db", {{"ad_vip_gift", videoRow("ad_vip_gift")},
                              {PanelResultSuccessInFishBoss::AD_DOUBLE, videoRow(PanelResultSuccessInFishBoss::AD_DOUBLE)}}},
                  {"item_db", {{"2", {{"id", "2"}, {"icon", "ui://base/icon_coin"}}}, {"901", {{"id", "901"}}},
                               {"902", {{"id", "902"}}}, {"903", {{"id", "903"}}}}},
                  {"vip_gift_db",
                   {{"3", {{"id", "3"}, {"itemId", "903"}, {"needAdCount", 1}, {"rewardType", 3}, {"rewardCount", 500}}},
                    {"1", {{"id", "1"}, {"itemId", "901"}, {"needAdCount", 3}, {"rewardType", 1}, {"rewardCount", 2}}},
                    {"2", {{"id", "2"}, {"itemId", "902"}, {"needAdCount", 2}, {"rewardType", 2}, {"rewardCount", 30},
                           {"bBig", true}}}}}};
        // Adds skins that can be won by video: 3 gives the ids 650, 651 and 652. With 0 the loop
        // never runs and the skin table is left out of the configuration.
        for (int i = 0; i < adSkins; ++i)
            c["skin_template_db"][std::to_string(650 + i)] = {{"id", std::to_string(650 + i)}, {"bAd", true}};
        start(c);
    }
    std::shared_ptr<PanelVipGift> openGifts() {
        auto p = openLoaded<PanelVipGift>();
        runFrames(30);
        return p;
    }
    // Children of another class are skipped, and a panel without its list gives an empty result
    // instead of a crash.
    static std::vector<CustomVipGiftItem*> items(const PanelVipGift& p) {
        std::vector<CustomVipGiftItem*> out;
        for (int i = 0; p.giftList && i < p.giftList->numChildren(); ++i)
            if (auto* it = dynamic_cast<CustomVipGiftItem*>(p.giftList->getChildAt(i))) out.push_back(it);
        return out;
    }
    // Null when the gift is not listed. The item belongs to the panel's list, and the tests look
    // it up again after each video instead of keeping the pointer.
    static CustomVipGiftItem* itemOf(const PanelVipGift& p, int id) {
        for (auto* it : items(p))
            if (it->giftId == id) return it;
        return nullptr;
    }
    void watchFor(PanelVipGift& p, int id) {
        ASSERT_NE(itemOf(p, id), nullptr);
        ASSERT_TRUE(wexa::input::click(*itemOf(p, id)->buttonAd));
        // 70 frames are a little over 1 s at 60 frames a second, enough for the answer to arrive
        // and be counted before the caller looks.
        runFrames(70); // the debug answer comes 1 s later
    }
    int savedOnce_ = 0;
};

TEST_F(VipGiftPanelTest, GiftsAreListedByIdWithTheirPagesAndProgressFromTheBag) {
    startGifts();
    // Put into the bag before the panel opens, so the title 1/3 below can only have been read from
    // there.
    mItem::Inst->addItem("901", 1, -1);
    auto p = openGifts();
    std::vector<int> ids;
    for (auto* it : items(*p)) ids.push_back(it->giftId);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    // The page follows the reward type and the width: types 1 and 3 give pages 0 and 2, while gift
    // 2, of type 2 and marked bBig, gives page 4 and the wide width.
    EXPECT_EQ(itemOf(*p, 1)->typeStateCtrl->selectedIndex(), 0);
    EXPECT_EQ(itemOf(*p, 2)->typeStateCtrl->selectedIndex(), 4);
    EXPECT_EQ(itemOf(*p, 2)->width(), CustomVipGiftItem::WIDE_WIDTH);
    EXPECT_EQ(itemOf(*p, 3)->typeStateCtrl->selectedIndex(), 2);
    EXPECT_EQ(itemOf(*p, 1)->buttonAd->title(), "1/3");
    EXPECT_FALSE(itemOf(*p, 1)->labelGotTip->visible());
    // Each video adds one to the gift's bag item.
    watchFor(*p, 2);
    EXPECT_EQ(amount("902"), 1);
    EXPECT_EQ(itemOf(*p, 2)->buttonAd->title(), "1/2");
    // A success nobody asked for counts nothing.
    AdvUserData fake{"ad_vip_gift", std::string("2")};
    // The message names the right ad point and gift 2, which stands at 1 of 2. If it were counted,
    // the gift would be complete and would pay without a second video.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, fake);
    EXPECT_EQ(amount("902"), 1);
}

TEST_F(VipGiftPanelTest, TheThirdVideoOfASkinsGiftUnlocksTwoSkinsWithPopupsOneAfterTheOther) {
    startGifts();
    auto p = openGifts();
    for (int i = 0; i < 3; ++i) watchFor(*p, 1);
    // Three skins were locked and two are won, which leaves one. The first popup has not been
    // confirmed yet, so the unlocking does not wait for the popups.
    EXPECT_EQ(mgrGame::getLockAdGotSkinIdList().size(), 1u);
    EXPECT_TRUE(itemOf(*p, 1)->labelGotTip->visible());
    EXPECT_FALSE(itemOf(*p, 1)->buttonAd->visible());
    auto first = Director::findPanel<PanelGotNewSkin>();
    ASSERT_NE(first, nullptr);
    runFrames(30);
    // Copied before the tap closes this popup, to compare with the skin of the second one.
    const int firstSkin = first->ctx.skinId;
    ASSERT_TRUE(wexa::input::click(*first->buttonOk));
    runFrames(60);
    // The second popup is looked for only after the first is confirmed. Its skin must differ, so
    // one gift never hands out the same skin twice.
    auto second = Director::findPanel<PanelGotNewSkin>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->ctx.skinId, firstSkin);
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(firstSkin));
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(second->ctx.skinId));
}

TEST_F(VipGiftPanelTest, TimeAndCoinGiftsPayThroughTheirDialogs) {
    startGifts();
    db::cop_db::b_once_ad_count = 1;
    auto p = openGifts();
    // The table asks for 2 videos, but the switch is on, so the title counts to 1.
    EXPECT_EQ(itemOf(*p, 2)->buttonAd->title(), "0/1");
    // Starts recording before the video, since the message is sent while watchFor runs its frames.
    Messages bus({"MSG_MAIN_GAME_ADD_FOREVER_TIME"});
    watchFor(*p, 2);
    auto dialog = Director::findPanel<PanelDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ctx.desc, "恭喜获得永久加时+30s");
    EXPECT_EQ(bus.count("MSG_MAIN_GAME_ADD_FOREVER_TIME"), 1u);
    // The message carries 2, not the 30 seconds that the dialog shows. A receiver must not take
    // the payload for a time.
    EXPECT_EQ(bus.payload<int>("MSG_MAIN_GAME_ADD_FOREVER_TIME"), 2);
    dialog->close(true);

    // Coins: the fish-boss result without its title pays them (the main game's way).
    mgrGame::usingModeId = 26;
    watchFor(*p, 3);
    auto got = Director::findPanel<PanelResultSuccessInFishBoss>();
    ASSERT_NE(got, nullptr);
    runFrames(30);
    ASSERT_TRUE(got->ctx);
    EXPECT_TRUE(got->ctx->bHideTitle);
    EXPECT_EQ(got->labelRewardNum->text(), "500");
    // Read before the tap because the coins are paid by buttonOk, not when the popup opens. Coins
    // paid any earlier would already be in this amount, and the check below would fail.
    const int coins = amount("2");
    ASSERT_TRUE(wexa::input::click(*got->buttonOk));
    EXPECT_EQ(amount("2"), coins + 500);
}

TEST_F(VipGiftPanelTest, TheCoinGiftsDoublingVideoPaysTwiceItsCoinsOnlyForItsOwnRequest) {
    startGifts();
    mgrGame::usingModeId = 26;
    auto p = openGifts();
    watchFor(*p, 3);
    auto got = Director::findPanel<PanelResultSuccessInFishBoss>();
    ASSERT_NE(got, nullptr);
    runFrames(30);
    ASSERT_TRUE(got->buttonDouble);
    const int coins = amount("2");
    // A doubling success that this panel did not ask for pays nothing and keeps it open.
    AdvUserData stray{PanelResultSuccessInFishBoss::AD_DOUBLE, ""};
    // The stray success has the right ad point but no request of this panel behind it, so the name
    // of the point must not be enough to pay.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, stray);
    EXPECT_EQ(amount("2"), coins);
    ASSERT_EQ(Director::findPanel<PanelResultSuccessInFishBoss>(), got);
    // Nor while its own video plays; its own answer pays twice the coins, once.
    ASSERT_TRUE(wexa::input::click(*got->buttonDouble));
    // Now a request of the panel is open, which is the harder case: the stray success must not be
    // taken for its answer.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, stray);
    EXPECT_EQ(amount("2"), coins);
    runFrames(70); // the debug answer comes 1 s later
    // Twice the gift's 500 coins, 1000 in all, and not 1000 on top of the plain 500.
    EXPECT_EQ(amount("2"), coins + 1000);
    // The panel's own request is used up by now, so a further success adds nothing.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, stray);
    EXPECT_EQ(amount("2"), coins + 1000);
}

TEST_F(VipGiftPanelTest, AReceivedGiftStaysReceivedWhenTheOneVideoSwitchTurnsOff) {
    startGifts();
    db::cop_db::b_once_ad_count = 1;
    auto p = openGifts();
    watchFor(*p, 1); // one video is enough while the switch is on
    EXPECT_EQ(mgrGame::getLockAdGotSkinIdList().size(), 1u);
    p->close(true);
    runFrames(2);
    // With the switch off gift 1 needs 3 videos again, though only one was watched. If the
    // received state were worked out by comparing the two numbers, the ad button would come back
    // and the gift could be earned twice.
    db::cop_db::b_once_ad_count = 0;
    p = openGifts();
    EXPECT_TRUE(itemOf(*p, 1)->labelGotTip->visible());
    EXPECT_FALSE(itemOf(*p, 1)->buttonAd->visible());
}

TEST_F(VipGiftPanelTest, AGiftWatchedInPartIsStillEarnedWhenTheOneVideoSwitchTurnsOn) {
    startGifts();
    auto p = openGifts();
    watchFor(*p, 1); // 1 of 3: nothing paid yet
    EXPECT_EQ(itemOf(*p, 1)->buttonAd->title(), "1/3");
    // All three skins are still locked, so the partly watched gift has paid nothing.
    EXPECT_EQ(mgrGame::getLockAdGotSkinIdList().size(), 3u);
    p->close(true);
    runFrames(2);
    // The need drops to 1 while the bag already holds 1. Comparing them would show the gift as
    // received although it never paid, so the title has to start again at 0/1.
    db::cop_db::b_once_ad_count = 1;
    p = openGifts();
    // Not shown as received: one more video earns it.
    EXPECT_TRUE(itemOf(*p, 1)->buttonAd->visible());
    EXPECT_FALSE(itemOf(*p, 1)->labelGotTip->visible());
    EXPECT_EQ(itemOf(*p, 1)->buttonAd->title(), "0/1");
    watchFor(*p, 1);
    // The one further video pays the full gift of two skins, leaving one of the three locked.
    EXPECT_EQ(mgrGame::getLockAdGotSkinIdList().size(), 1u);
    EXPECT_TRUE(itemOf(*p, 1)->labelGotTip->visible());
}

TEST_F(VipGiftPanelTest, SkinsGiftsLeaveTheListOnceEverySkinIsWon) {
    // No skin can be won by video here, so gift 1 would have nothing to give and is not listed.
    // The time and coin gifts do not depend on skins and stay.
    startGifts(0);
    auto p = openGifts();
    std::vector<int> ids;
    for (auto* it : items(*p)) ids.push_back(it->giftId);
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
}

} // namespace
} // namespace panel_test

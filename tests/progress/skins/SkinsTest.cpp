// Skins: ownership by each road (default, ads, rounds, launch reward, direct unlock)
// kept across a reload, the random picks, the skin the hole wears, and the permanent
// bonuses of skins and gifts.
#include "SkinsFixture.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"

#include <algorithm>
#include <set>

namespace {

using progress_test::MessageLog;
using skins_test::SkinsFixture;

// Drives mgrGame's static record along one skin road at a time, then reads the result back through
// the ownership questions, lists, random picks and bonus sums, which must all agree. The fixture
// loads the skin table and starts the bag and the game, while reports land in stats and panel
// openings in opened. Tests of persistence change the record first and then call reload(), which
// runs startGame() again on the saved text. Bonuses depend on usingModeId, so a test sets the mode
// before it reads one.
class Skins : public SkinsFixture {};

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST_F(Skins, SkinOwnedFromTheStartCountsAsOwnedEverywhere) {
    // A new record marks 601 in its skin record only; shop list, ownership question,
    // random picks and bonus sums must still agree that it is owned.
    ASSERT_TRUE(mgrGame::getSkinInfo(601));
    EXPECT_TRUE(mgrGame::getSkinInfo(601)->bUnlocked);
    EXPECT_TRUE(contains(mgrGame::getUnlockedSkinIdList(), 601));
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(601));
    EXPECT_FALSE(mgrGame::isUnlockedSkinId(602));
    // The pick is random, so one draw proves little. With even odds over the seven skins, a pick
    // that ignored ownership would miss 601 in all fifty draws less than once in a thousand runs.
    for (int i = 0; i < 50; ++i) {
        EXPECT_NE(mgrGame::getRandomLockSkinId(), 601);
    }
    mgrGame::usingModeId = 26;
    // 601 has addType 1 and addCount 4, the only seconds among the owned skins. The bag holds no
    // gift yet, so the total on the next line is the same 4.
    EXPECT_EQ(mgrGame::getSkinForeverAddTime(), 4);
    EXPECT_EQ(mgrGame::getForeverAddTime(), 4);
    mgrGame::usingModeId = 0; // bonuses count in modes 26 and 28 only
    EXPECT_EQ(mgrGame::getSkinForeverAddTime(), 0);

    reload();
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(601));
}

TEST_F(Skins, AdsUnlockOnTheNeededCountAndReportOnce) {
    struct Case {
        // With the switch at 0 the table's needAdCount of 3 applies, so two calls leave 602 locked
        // and the third unlocks it. With 1 the first call is enough.
        int onceSwitch;
        int callsBeforeUnlock; // calls of addSkinAdedCount(602, 1) that leave it locked
    } cases[] = {{0, 2}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("b_once_ad_count " + std::to_string(c.onceSwitch));
        // Both passes share the static record and the save. Without clearing them before
        // startGame(), the second pass would begin with 602 already owned.
        mgrGame::resetStatics();
        progress_test::clearSave();
        startGame();
        stats->events.clear();
        db::cop_db::b_once_ad_count = c.onceSwitch;

        for (int i = 0; i < c.callsBeforeUnlock; ++i) mgrGame::addSkinAdedCount(602, 1);
        EXPECT_FALSE(mgrGame::isUnlockedSkinId(602));
        // 602 is the only skin with bAd, so the list holds just it. After the unlock the list is
        // empty and the random ad pick answers 0, meaning none.
        EXPECT_TRUE(mgrGame::getLockAdGotSkinIdList() == std::vector<int>{602});
        mgrGame::addSkinAdedCount(602, 1);
        EXPECT_TRUE(mgrGame::isUnlockedSkinId(602));
        EXPECT_TRUE(mgrGame::getLockAdGotSkinIdList().empty());
        EXPECT_EQ(mgrGame::getRandomAdGotSkinId(), 0);
        mgrGame::addSkinAdedCount(602, 1); // one more ad after the unlock
        EXPECT_EQ(stats->events, std::vector<std::string>{"9602 0 0"});

        reload();
        EXPECT_TRUE(mgrGame::isUnlockedSkinId(602));
        // Ads after the unlock are still counted and saved: 2 + 2 = 4 calls in the first pass, 0 +
        // 2 = 2 in the second. Only the report is limited to one.
        EXPECT_EQ(mgrGame::getSkinInfo(602)->adedCount, c.callsBeforeUnlock + 2);
        EXPECT_TRUE(contains(mgrGame::getUnlockedSkinIdList(), 602));
    }
    db::cop_db::b_once_ad_count = 0;
}

TEST_F(Skins, AnAdCountBelowTheNeedKeepsASkinOwnedByAnotherRoad) {
    mgrGame::unlockSkinById(602);
    ASSERT_EQ(stats->events, std::vector<std::string>{"9602 0 0"});
    // One ad is below the need of 3. The count may unlock a skin but must not write the lock back
    // over an unlock that came from elsewhere, nor report it again.
    mgrGame::addSkinAdedCount(602, 1);
    EXPECT_TRUE(mgrGame::getSkinInfo(602)->bUnlocked);
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(602));
    EXPECT_EQ(stats->events.size(), 1u);
}

TEST_F(Skins, RoundsPlayedPickTheNearestSkinAndPersist) {
    // 605 needs 3 rounds, 604 needs 5: the smaller need comes first.
    EXPECT_EQ(mgrGame::getLockPlayedGotSkinId(), 605);
    // Three rounds meet 605's need, and this call alone takes it out of the candidates, without a
    // separate unlock.
    mgrGame::addSkinPlayedMainGameCount(605, 3);
    EXPECT_EQ(mgrGame::getLockPlayedGotSkinId(), 604);

    // A skin without a record gets one holding the count.
    mgrGame::currSaveInfo.skinInfoDict->erase("604");
    mgrGame::addSkinPlayedMainGameCount(604, 2);
    ASSERT_TRUE(mgrGame::getSkinInfo(604));
    // The new record is locked, has no ads and holds the 2 rounds just added, so the count is not
    // lost when the entry is created.
    EXPECT_EQ(*mgrGame::getSkinInfo(604), (SkinInfo{604, false, 0, 2}));

    reload();
    EXPECT_EQ(mgrGame::getSkinPlayedMainGameCount(604), 2);
    EXPECT_EQ(mgrGame::getSkinPlayedMainGameCount(605), 3);
    // An id with no skin reads as 0 rounds instead of failing.
    EXPECT_EQ(mgrGame::getSkinPlayedMainGameCount(999), 0);
    // 604 has 2 of its 5 rounds, yet a direct unlock also removes it from the candidates. None is
    // left, so the answer is 0.
    mgrGame::unlockSkinById(604);
    EXPECT_EQ(mgrGame::getLockPlayedGotSkinId(), 0);
}

TEST_F(Skins, LaunchRewardUnlocksItsSkinAndOpensTheGotNewSkinPanel) {
    MessageLog msgs({BASE_MSG::MSG_GOT_LAUNCH_REWARD});
    EXPECT_FALSE(mgrGame::isGotLaunchReward());
    mgrGame::getLaunchReward();
    EXPECT_TRUE(mgrGame::isGotLaunchReward());
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(603));
    EXPECT_EQ(stats->events, std::vector<std::string>{"9603 0 0"});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].className, "PanelGotNewSkin");
    // The pointer form of any_cast gives null when the context holds another type, so the
    // assertion below stops the test before the pointer is read.
    auto* ctx = std::any_cast<PanelGotNewSkinContext>(&opened[0].context);
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->skinId, 603);
    EXPECT_EQ(msgs.count(BASE_MSG::MSG_GOT_LAUNCH_REWARD), 0u); // at the next pump
    QKEventDispatcher::Update();
    EXPECT_EQ(msgs.count(BASE_MSG::MSG_GOT_LAUNCH_REWARD), 1u);

    mgrGame::usingModeId = 28;
    // 603 has addType 3, which feeds the power sum. Mode 28 is used here so that the second bonus
    // mode is covered too.
    EXPECT_FLOAT_EQ(mgrGame::getSkinForeverAddPower(), 7.0f);

    reload();
    EXPECT_TRUE(mgrGame::isGotLaunchReward());
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(603));
}

TEST_F(Skins, LaunchRewardWithoutItsPanelStillPaysAndLogs) {
    // Removes the openers that SetUp registered. The unlock must not depend on the panel opening,
    // and the log must name the panel that is absent.
    ProgressPanels::reset();
    mgrGame::getLaunchReward();
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(603));
    EXPECT_TRUE(log().contains("PanelGotNewSkin"));
}

TEST_F(Skins, SelectedSkinIsSavedAndAnnounced) {
    MessageLog msgs({BASE_MSG::MSG_USING_SKIN_CHANGED});
    // 602 is still locked at this point: selecting a skin saves and announces it without asking
    // whether it is owned.
    mgrGame::setUsingSkinId(602);
    QKEventDispatcher::Update();
    ASSERT_EQ(msgs.count(BASE_MSG::MSG_USING_SKIN_CHANGED), 1u);
    EXPECT_EQ(std::any_cast<int>(msgs.payloads[0]), 602);
    reload();
    EXPECT_TRUE(mgrGame::isUsingSkinId(602));
    EXPECT_EQ(mgrGame::getUsingSkinId(), 602);
}

TEST_F(Skins, WornSkinFollowsTheModeBuffAndThePrizeBox) {
    mgrGame::setUsingSkinId(601);
    mgrGame::usingModeId = 18;
    EXPECT_EQ(mgrGame::getUsingSkinId(), 601); // buff "705" still there
    // Mode 18 swaps in skin 618 only once the count of item "705" is 0. The selection itself stays
    // 601, as the change to mode 26 below shows.
    mItem::Inst->setItem("705", 0);
    EXPECT_EQ(mgrGame::getUsingSkinId(), 618);

    mgrGame::usingModeId = 26;
    EXPECT_EQ(mgrGame::getUsingSkinId(), 601);
    // With this flag set, each call draws again instead of returning the selected skin. Forty
    // draws over six candidates make it unlikely that one is missing from the set, about 0.4% with
    // even odds.
    mgrGame::bMainGameEatedPrizeBox = true;
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) seen.insert(mgrGame::getUsingSkinId());
    // Only skins not owned: 601 (from the start) is never drawn.
    EXPECT_EQ(seen, (std::set<int>{602, 603, 604, 605, 606, 618}));

    // With 601 owned from the start, this leaves no locked skin to draw, so the pick has to fall
    // back to owned ones.
    for (int id : {602, 603, 604, 605, 606, 618}) mgrGame::unlockSkinById(id);
    seen.clear();
    for (int i = 0; i < 40; ++i) seen.insert(mgrGame::getUsingSkinId());
    EXPECT_EQ(seen.count(601), 0u); // every skin owned: any other than the selected one
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(Skins, PicksListsAndPoolKeys) {
    std::set<int> enemies, prizes;
    // The sets below are compared exactly, so the loop must be long enough for both candidates of
    // each kind to turn up.
    for (int i = 0; i < 40; ++i) {
        enemies.insert(mgrGame::getRandomEnemySkinId());
        prizes.insert(mgrGame::getRandomPrizeGotLockSkinId());
    }
    EXPECT_EQ(enemies, (std::set<int>{605, 606}));
    EXPECT_EQ(prizes, (std::set<int>{604, 606}));
    mgrGame::unlockSkinById(604);
    mgrGame::unlockSkinById(606);
    // 604 and 606 were the only prize skins, so with both owned the pick returns 0 for none.
    EXPECT_EQ(mgrGame::getRandomPrizeGotLockSkinId(), 0);

    // Id 0 stands for no skin in the picks above, so it gets no pool key at all.
    EXPECT_FALSE(mgrGame::getSkinObjectPoolKey(0));
    EXPECT_EQ(mgrGame::getSkinObjectPoolKey(601).value_or(""), "skinId601");

    EXPECT_FALSE(mgrGame::isAllSkinUnlocked());
    // With 601 from the start and 604 and 606 from above, these four complete the seven skins in
    // the table.
    for (int id : {602, 603, 605, 618}) mgrGame::unlockSkinById(id);
    EXPECT_TRUE(mgrGame::isAllSkinUnlocked());
    EXPECT_EQ(mgrGame::getRandomLockSkinId(), 0);
}

TEST_F(Skins, GiftTimeCountsOnceItsAdsAreWatched) {
    mgrGame::usingModeId = 26;
    EXPECT_EQ(mgrGame::getForeverAddTime(), 4); // 601's seconds only
    // Item "901" belongs to gift 1, which needs 2 ads and gives 10 seconds. One item is below the
    // need, so only the skin's 4 count.
    mItem::Inst->addItem("901", 1, -1);
    EXPECT_EQ(mgrGame::getForeverAddTime(), 4);
    // The switch lowers the need to one ad at the moment of reading: 4 + 10 = 14 with the same
    // single item. Back at 0, the second item reaches the full need and gives the same sum.
    db::cop_db::b_once_ad_count = 1;
    EXPECT_EQ(mgrGame::getForeverAddTime(), 14);
    db::cop_db::b_once_ad_count = 0;
    mItem::Inst->addItem("901", 1, -1);
    EXPECT_EQ(mgrGame::getForeverAddTime(), 14);
    mItem::Inst->addItem("902", 5, -1); // a gift of another reward type adds no time
    EXPECT_EQ(mgrGame::getForeverAddTime(), 14);

    EXPECT_EQ(mgrGame::getForeverAddTimeByGiftId(1), 10);
    // Gift 2 exists but has another reward type, and gift 3 is not in the table. Both answer 0.
    EXPECT_EQ(mgrGame::getForeverAddTimeByGiftId(2), 0);
    EXPECT_EQ(mgrGame::getForeverAddTimeByGiftId(3), 0);
}

TEST_F(Skins, SpeedBonusCountsOwnedSkinsInBonusModes) {
    mgrGame::usingModeId = 26;
    EXPECT_FLOAT_EQ(mgrGame::getSkinForeverAddSpeed(), 0.0f);
    // One call may add several ads: 3 at once meet 602's need and bring its 5 speed. 601 is owned
    // before this but adds seconds, so it left the speed at 0.
    mgrGame::addSkinAdedCount(602, 3);
    EXPECT_FLOAT_EQ(mgrGame::getSkinForeverAddSpeed(), 5.0f);
    mgrGame::usingModeId = 1;
    EXPECT_FLOAT_EQ(mgrGame::getSkinForeverAddSpeed(), 0.0f);
}

} // namespace

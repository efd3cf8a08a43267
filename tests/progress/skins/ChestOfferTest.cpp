// The offers made during play on the engine clock: the chest offer with its three
// windows and the chests still waiting to be collected, and the egg offer (dormant by
// default).
#include "SkinsFixture.h"

#include "services/adv/mgrAdv.h"

#include "framework/config/cop_db.h"
#include "platform/kestle/Time.h"

namespace {

using skins_test::SkinsFixture;

class Offers : public SkinsFixture {
protected:
    void SetUp() override {
        SkinsFixture::SetUp();
        auto doc = nlohmann::ordered_json::parse(skins_test::skinsConfig());
        doc["adv_db"] = nlohmann::ordered_json::parse(R"({"chest_get_item":
            {"advName": "chest_get_item", "advType": "video", "defaultRate": 100}})");
        progress_test::loadConfig(doc.dump());
        mgrAdv::reset();
        mgrAdv::advCnf["video"] = mgrAdv::ADV_INFO{}; // the video type, no cooldown
    }
    void TearDown() override {
        mgrAdv::reset();
        SkinsFixture::TearDown();
    }
    // Engine time moves to `t` seconds since launch.
    void until(float t) {
        while (kestle::Time::time() < t) step(0.1f);
    }
    // Asks as the main panel's refresh does, several times at this moment (a drawn chest
    // that is still out answers false and the next call draws again): the chest offered,
    // or 0.
    int offerNow(int tries = 60) {
        size_t before = opened.size();
        for (int i = 0; i < tries; ++i) {
            if (mgrGame::tryAlertChestDialog()) {
                EXPECT_EQ(opened.size(), before + 1);
                EXPECT_EQ(opened.back().className, "PanelChest");
                auto* ctx = std::any_cast<PanelChestContext>(&opened.back().context);
                return ctx ? ctx->chestId : -1;
            }
        }
        EXPECT_EQ(opened.size(), before);
        return 0;
    }
    static bool out(int chestId) { return mgrGame::getChestIdToAlertCount(chestId) != 0; }
};

TEST_F(Offers, ChestOffersFollowTheirWindowsOnTheDefaults) {
    until(9);
    EXPECT_EQ(offerNow(), 0);
    until(10);
    EXPECT_EQ(offerNow(1), 3); // the first offer of a run is the diamond chest
    EXPECT_EQ(mgrGame::getChestAlertedCount(), 1);
    EXPECT_EQ(mgrGame::getChestIdToAlertCount(3), 1);
    float first = mgrGame::fChestAlertTime;

    until(first + 20);
    EXPECT_EQ(offerNow(), 0); // window 0 was taken by the first offer
    until(first + 199);
    EXPECT_EQ(offerNow(), 0);
    until(first + 250);
    int second = offerNow(); // window 1: chest 3 is still out
    EXPECT_TRUE(second == 1 || second == 2) << second;
    EXPECT_EQ(mgrGame::getChestIdToAlertCount(second), 2);
    EXPECT_EQ(offerNow(), 0); // window 1 is used up

    float secondAt = mgrGame::fChestAlertTime;
    until(secondAt + 299);
    EXPECT_EQ(offerNow(), 0);
    until(secondAt + 300);
    EXPECT_EQ(offerNow(), 3 - second); // window 2: the one chest not out
    EXPECT_EQ(mgrGame::chestDialgList, (std::array<int32_t, 3>{0, 0, 0})); // the cycle starts over

    // Window 0 again, 10 s on, but every chest is out until one is collected.
    float thirdAt = mgrGame::fChestAlertTime;
    until(thirdAt + 15);
    EXPECT_EQ(offerNow(), 0);
    mgrGame::removeChestIdFromAlertCountsDict(3);
    EXPECT_EQ(offerNow(), 3);
    EXPECT_EQ(mgrGame::getChestIdToAlertCount(3), 4);
}

TEST_F(Offers, OfferedChestsAreKeptWithTheNextSave) {
    until(10);
    ASSERT_EQ(offerNow(1), 3);
    mgrGame::addSumScore(1); // any later save writes the offered chests
    reload();
    EXPECT_EQ(mgrGame::getChestIdToAlertCount(3), 1);
}

TEST_F(Offers, DiamondChestStillOutDoesNotBlockTheRunsLaterOffers) {
    mgrGame::currSaveInfo.chestIdToAlertCountsDict->set("3", 2); // offered last run, not collected
    mgrGame::saveRecord();
    reload();
    until(10);
    EXPECT_EQ(offerNow(), 0); // no first offer while chest 3 is out
    until(10 + 250);
    int chest = offerNow();
    EXPECT_TRUE(chest == 1 || chest == 2) << chest;
    EXPECT_EQ(mgrGame::getChestAlertedCount(), 1);
}

TEST_F(Offers, NoChestOfferInBossModesWithoutTheAdPointOrWithoutThePanel) {
    until(10);
    mgrGame::usingModeId = 26;
    EXPECT_EQ(offerNow(), 0);
    mgrGame::usingModeId = 28;
    EXPECT_EQ(offerNow(), 0);
    mgrGame::usingModeId = 0;
    mgrAdv::advCnf["video"].enable = false;
    EXPECT_EQ(offerNow(), 0);
    mgrAdv::advCnf["video"].enable = true;
    ProgressPanels::registerPanel(ProgressPanels::PANEL_CHEST, nullptr);
    EXPECT_EQ(offerNow(), 0);
    EXPECT_TRUE(log().contains("PanelChest"));
    // Nothing of the offer's state moved meanwhile.
    EXPECT_EQ(mgrGame::getChestAlertedCount(), 0);
    EXPECT_FLOAT_EQ(mgrGame::fChestAlertTime, 0.0f);
    EXPECT_EQ(mgrGame::chestDialgList, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_FALSE(out(3));
}

TEST_F(Offers, EggOfferNeverOpensWithTheDefaultChance) {
    until(60);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(mgrGame::tryAlertEggDialog());
    EXPECT_TRUE(opened.empty());
}

TEST_F(Offers, EggOfferWaitsForItsStartAndItsGap) {
    db::cop_db::egg_dialog = {100, 10, 3, 10, 20};
    until(19.5f);
    EXPECT_FALSE(mgrGame::tryAlertEggDialog()); // not past the start mark yet
    until(21);
    EXPECT_TRUE(mgrGame::tryAlertEggDialog());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].className, "PanelEgg");
    EXPECT_FALSE(opened[0].context.has_value());
    until(30.5f);
    EXPECT_FALSE(mgrGame::tryAlertEggDialog()); // within 10 s of the last offer
    until(31.5f);
    EXPECT_TRUE(mgrGame::tryAlertEggDialog());

    ProgressPanels::reset(); // no egg panel: nothing is offered
    float last = mgrGame::fEggAlertTime;
    until(50);
    EXPECT_FALSE(mgrGame::tryAlertEggDialog());
    EXPECT_FLOAT_EQ(mgrGame::fEggAlertTime, last);
    EXPECT_TRUE(log().contains("PanelEgg"));
}

} // namespace

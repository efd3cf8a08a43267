// The one-second refresh: which rewarded-ad buttons show by mode, debug switch, boss
// fight and start page; that a shown button is not re-rolled while its ad point's
// inputs stay the same; the cooldown labels and the chest countdowns.
#include "tests/ui/hud/HudFixture.h"

#include "framework/config/build_config.h"
#include "framework/config/cop_db.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Time.h"
#include "progress/mAutoIncreaseItem.h"
#include "progress/mItem.h"
#include "progress/mgrGameSaveInfo.h"

namespace hud_test {
namespace {

const char* const AD_POINTS[] = {"have_attract",   "infinite_capacity", "add_capacity", "add_hole_scale",
                                 "up_sold_money",  "add_time",          "ad_add_speed", "mode18_xi_fu",
                                 "mode18_ad_speed", "mode19_attr_double"};

class RefreshTimer : public HudTest {
protected:
    void editConfig(kestle::Json& doc) override {
        for (const char* item : {"702", "703", "708", "830"}) doc["item_db"][item] = {{"id", item}, {"initCount", 1}};
        doc["auto_increase_db"]["701"] = {{"itemId", "701"}, {"maxAmount", 1}, {"increaseCount", 1},
                                          {"increaseDelta", 300}};
        if (drawnPoint) {
            // A point shown at random to half the requests, as a remote ratio does.
            doc["adv_db"][drawnPoint] = {{"advName", drawnPoint}, {"advType", "video"}, {"defaultRate", 50}};
        }
    }
    void SetUp() override {
        HudTest::SetUp();
        savedSwitch_ = db::cop_db::b_click_setting_show_debug;
    }
    void TearDown() override {
        db::cop_db::b_click_setting_show_debug = savedSwitch_;
        HudTest::TearDown();
    }
    // The names of the table's buttons that are visible.
    std::set<std::string> shown() const {
        const std::pair<wexa::Button*, const char*> buttons[] = {
            {panel->buttonHaveAttractAd, "attract"},     {panel->buttonInfiniteCapacityAd, "infinite"},
            {panel->buttonCapacityAd, "capacity"},       {panel->buttonHoleScaleAd, "scale"},
            {panel->buttonHoleUpSell, "sell"},           {panel->buttonAdAddTime, "time"},
            {panel->buttonAdAddSpeed, "speed"},          {panel->buttonXiFuAd, "xifu"},
            {panel->buttonMode18AddSpeedAd, "speed18"}, {panel->buttonSuperDoubleMode19, "double19"}};
        std::set<std::string> out;
        for (const auto& [b, name] : buttons)
            if (b->visible()) out.insert(name);
        return out;
    }
    static wexa::Node* label(wexa::Button* b) { return b->getChild("label"); }
    static std::string text(wexa::Button* b) { return static_cast<wexa::Text*>(label(b))->text(); }

    const char* drawnPoint = nullptr;
    int32_t savedSwitch_ = 0;
};

TEST_F(RefreshTimer, AdButtonsByModeSwitchBossFightAndStartPage) {
    mgrGame::usingModeId = 0;
    openGame();
    setActive({std::begin(AD_POINTS), std::end(AD_POINTS)});
    struct Case {
        int mode;
        bool debugSwitch, fight, startPage;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {0, false, false, false, {"infinite", "capacity", "sell"}},
        {0, true, false, false, {}}, // the debug switch hides the boosts
        {14, false, false, false, {"attract", "time", "sell"}},
        {14, true, false, false, {"attract"}},
        {22, false, false, false, {"sell"}},
        {22, false, true, false, {}}, // the army fight hides the selling price
        {24, false, false, false, {"attract", "time", "sell"}},
        {26, false, false, false, {}},
        {26, false, false, true, {"attract", "scale", "speed"}},
        {28, false, true, true, {"attract", "speed"}},
        {28, true, false, true, {"attract"}},
        {18, false, false, false, {"xifu", "speed18"}},
        {19, true, false, false, {"double19"}},
        {31, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.debugSwitch ? " switch" : "") + (c.fight ? " fight" : "") +
                     (c.startPage ? " start page" : ""));
        mgrGame::usingModeId = c.mode;
        db::cop_db::b_click_setting_show_debug = c.debugSwitch ? 1 : 0;
        panel->isFishBossFight = c.fight;
        panel->buttonResetStage->setVisible(c.startPage);
        panel->refreshTimer();
        EXPECT_EQ(shown(), c.expected);
    }
    // Not active: hidden whatever the row says.
    setActive({});
    mgrGame::usingModeId = 0;
    db::cop_db::b_click_setting_show_debug = 0;
    panel->refreshTimer();
    EXPECT_TRUE(shown().empty());
}

TEST_F(RefreshTimer, AShownButtonKeepsItsStateUntilItsAdPointChanges) {
    drawnPoint = "add_capacity";
    mgrGame::usingModeId = 0;
    openGame();
    applyConfig();
    build_config::DEBUG_MODE = false; // the remote ratio decides, not the debug answer
    mgrAdv::advCnf["video"] = {};
    // Each draw is 50/50: without a stable answer 40 refreshes would flip it.
    panel->refreshTimer();
    const bool first = panel->buttonCapacityAd->visible();
    for (int i = 0; i < 40; ++i) {
        panel->refreshTimer();
        ASSERT_EQ(panel->buttonCapacityAd->visible(), first) << i;
    }
    // A cooldown of the point: asked again, refused.
    mgrAdv::advPointCnf["add_capacity"].nextTime = kestle::Time::time() + 100.0f;
    panel->refreshTimer();
    EXPECT_FALSE(panel->buttonCapacityAd->visible());
    // The debug answer (no draw): shown.
    mgrAdv::advPointCnf["add_capacity"].nextTime = 0;
    build_config::DEBUG_MODE = true;
    panel->refreshTimer();
    EXPECT_TRUE(panel->buttonCapacityAd->visible());
}

TEST_F(RefreshTimer, CooldownLabelsFollowTheirItems) {
    mgrGame::usingModeId = 0;
    openGame();
    setActive({});
    // Item at 1: no label, whether or not the button shows.
    panel->refreshTimer();
    EXPECT_FALSE(label(panel->buttonCapacityAd)->visible());
    EXPECT_FALSE(label(panel->buttonHaveAttractAd)->visible());
    // Used up: the time to the next regeneration, on the hidden button too.
    mItem::Inst->setItem("701", 0);
    mAutoIncreaseItem::Inst->resetTime("701");
    advance(35);
    panel->refreshTimer();
    EXPECT_FALSE(panel->buttonCapacityAd->visible());
    EXPECT_TRUE(label(panel->buttonCapacityAd)->visible());
    EXPECT_EQ(text(panel->buttonCapacityAd), "04:25");
    // No regeneration row: the next second is long past, "00:00".
    mItem::Inst->setItem("830", 0);
    panel->refreshTimer();
    EXPECT_TRUE(label(panel->buttonHaveAttractAd)->visible());
    EXPECT_EQ(text(panel->buttonHaveAttractAd), "00:00");
}

TEST_F(RefreshTimer, ChestCountdownOnAVisibleChestWhileItsItemIsOut) {
    mgrGame::usingModeId = 0;
    openGame();
    panel->buttonSilverChest->setVisible(true);
    panel->buttonGoldChest->setVisible(false);
    mItem::Inst->setItem("803", 0);
    mItem::Inst->setItem("804", 0);
    mgrGame::currSaveInfo.chest1OpenTime = 65;
    mgrGame::currSaveInfo.chest2OpenTime = 65;
    panel->refreshTimer();
    EXPECT_TRUE(label(panel->buttonSilverChest)->visible());
    EXPECT_EQ(text(panel->buttonSilverChest), "01:05");
    EXPECT_NE(text(panel->buttonGoldChest), "01:05"); // hidden chest: left as it was
    mgrGame::currSaveInfo.chest1OpenTime = 0;
    panel->refreshTimer();
    EXPECT_FALSE(label(panel->buttonSilverChest)->visible());
}

} // namespace
} // namespace hud_test

// The upgrade bar: prices and their text, money- and coin-paid upgrades, ad-paid
// levels, the top level, the success dialog and its cool-down, the hint hand, and the
// eat-progress bar with the energy marks.
#include "tests/ui/hud/HudFixture.h"

#include "ui/panels/PanelUpgradeSuccessDialog.h"

#include "framework/config/cop_db.h"
#include "progress/mItem.h"

#include <cmath>

namespace hud_test {
namespace {

using C = PanelUpgradeSuccessDialogContext;

// Runs the upgrade bar on prices that can be worked out by hand. Rows in the three coin tables
// cost a multiple of their own key, so expected balances follow from the level alone. The success
// dialog is switched off by default so that an upgrade opens nothing over the panel; the test that
// needs it turns it back on.
class UpgradeBar : public HudTest {
protected:
    // Coin prices: scale level L costs 10 x L, time 7 x L, power 5 x L.
    void editConfig(kestle::Json& doc) override {
        // The key is the level being bought, not the level held: going from 0 to 1 reads row "1"
        // and costs 10, and the label then shows 20 from row "2". Keys must be numeric, since
        // std::stoi throws on anything else.
        for (auto& [key, row] : doc["hole_scale_db"].items()) row["upgradeCostAmount"] = 10 * std::stoi(key);
        for (auto& [key, row] : doc["hole_time_db"].items()) row["upgradeCostAmount"] = 7 * std::stoi(key);
        for (auto& [key, row] : doc["hole_power_db"].items()) row["upgradeCostAmount"] = 5 * std::stoi(key);
    }
    void SetUp() override {
        HudTest::SetUp();
        // The switch is a global that outlives the test, so its value is kept here and put back in
        // TearDown.
        savedSwitch_ = db::cop_db::b_show_upgrade_success_ui;
        db::cop_db::b_show_upgrade_success_ui = 0;
    }
    void TearDown() override {
        db::cop_db::b_show_upgrade_success_ui = savedSwitch_;
        HudTest::TearDown();
    }
    // Sets an absolute balance: the whole current amount is taken away before the new one is
    // added, so the result does not depend on what earlier steps earned or spent.
    static void setMoney(float plain) {
        mgrGame::subPlayerMoney(mgrGame::getPlayerItemMoney());
        mgrGame::addPlayerMoney(mgrGame::adaptItemMoneyPrice(plain));
    }
    // Coins are item "2", held apart from the player's money, so a test can fill one and empty the
    // other to see which of them an upgrade charges.
    static void setCoins(int n) { mItem::Inst->setItem("2", n); }
    static int coins() { return mItem::Inst->getItemAmount("2"); }

    int32_t savedSwitch_ = 0;
};

TEST_F(UpgradeBar, PriceTextRoundsUpInDecimal) {
    struct Case {
        float pirce;
        const char* unit;
        const char* text;
    };
    // Prices round up at the second decimal and drop trailing zeros: 12.341 gives 12.35, and 0.001
    // gives 0.01, so a small price does not read as free. The float 12.3 holds about 12.3000002,
    // and a plain ceiling of that would show 12.31. The unit is not carried over: 999.999K becomes
    // 1000K, not 1M.
    const Case cases[] = {
        {12.3f, "K", "12.3K"},   // 12.3 is not exact in binary; it stays 12.3
        {12.30f, "", "12.3"},    {0.29f, "", "0.29"},    {1.1f, "M", "1.1M"},
        {12.341f, "K", "12.35K"}, {12.349f, "K", "12.35K"}, {5.0f, "", "5"},
        {999.999f, "K", "1000K"}, {0.001f, "", "0.01"},   {9.995f, "B", "10B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelGame::upgradePriceText({c.pirce, c.unit}), c.text) << c.pirce << c.unit;
}

TEST_F(UpgradeBar, MoneyPriceFollowsTheLevelRatio) {
    mgrGame::usingModeId = 0;
    const auto base = mgrGame::getItemMoneyPriceByStageAndItemType(mgrGame::getShowingStageId(), 1, 1);
    ASSERT_TRUE(base);
    ASSERT_EQ(*base, mgrGame::adaptItemMoneyPrice(1)); // stage 1, price class 1: the price is the ratio
    // level -> ratio: 15, 40, 90, 150, 200, then 100 more per level.
    const std::pair<int, const char*> cases[] = {{1, "15"},  {2, "40"},  {3, "90"},  {4, "150"},
                                                 {5, "200"}, {6, "300"}, {7, "400"}, {10, "700"}};
    for (const auto& [level, text] : cases) {
        // The argument is the level to be bought. From level 6 the ratio is 200 + 100 x (level -
        // 5), so level 10 gives 200 + 500 = 700.
        const auto price = PanelGame::upgradePrice(level);
        ASSERT_TRUE(price) << level;
        EXPECT_EQ(PanelGame::upgradePriceText(*price), text) << level;
    }
}

TEST_F(UpgradeBar, SpeedButtonShowsPriceOrFreeAdOrNothingAtTheTop) {
    mgrGame::usingModeId = 0;
    openGame();
    struct Case {
        float money;
        bool adActive;
        bool ad, cost;
    };
    // Level 1 costs 15, so 14 and 15 sit on either side of the limit: exactly the price is enough.
    // The ad shows only when money is short and its point is active; with no active point the
    // price stays up even at 0 money.
    const Case cases[] = {{0, true, true, false}, {14, true, true, false}, {0, false, false, true},
                          {15, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.money) + (c.adActive ? " active" : ""));
        setActive(c.adActive ? std::set<std::string>{"levelup_hole_speed"} : std::set<std::string>{});
        setMoney(c.money);
        panel->refreshSpeed();
        EXPECT_EQ(panel->labelLevelSpeed->text(), "0");
        EXPECT_EQ(panel->labelCostSpeed->text(), "15"); // level 1
        EXPECT_EQ(panel->groupAdSpeed->visible(), c.ad);
        EXPECT_EQ(panel->groupCostSpeed->visible(), c.cost);
    }
    // A click while the ad shows asks for the ad and buys nothing itself.
    setActive({"levelup_hole_speed"});
    setMoney(0);
    panel->refreshSpeed();
    const uint64_t requests = mgrAdv::lastRequestId();
    panel->on_click_buttonLvupSpeed();
    EXPECT_EQ(mgrAdv::lastRequestId(), requests + 1);
    // Only the request went out. No ad result is delivered in this test, so the level must stay at
    // 0.
    EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), 0);
    // The speed table ends at 6: at 6 neither price nor ad shows, a click only redraws.
    mgrGame::upgradeHoleSpeedLevel(6);
    panel->refreshSpeed();
    // The label already reads "6" after the refresh, so a marker is written over it; only a real
    // redraw by the click can bring the "6" back.
    panel->labelLevelSpeed->setText("-");
    progress_test::MessageLog tips({"UI_SHOW_TIP"});
    panel->on_click_buttonLvupSpeed();
    EXPECT_EQ(panel->labelLevelSpeed->text(), "6");
    EXPECT_FALSE(panel->groupAdSpeed->visible());
    EXPECT_FALSE(panel->groupCostSpeed->visible());
    EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), 6);
    EXPECT_TRUE(tips.names.empty());
    EXPECT_EQ(mgrAdv::lastRequestId(), requests + 1);
}

TEST_F(UpgradeBar, MoneyPaidUpgradeChargesThePriceOrToastsAndChargesNothing) {
    mgrGame::usingModeId = 0;
    openGame();
    progress_test::MessageLog tips({"UI_SHOW_TIP"});
    // One below the price, so the refusal is tested right at its edge, and the balance must come
    // out unchanged.
    setMoney(14); // level 1 costs 15
    panel->doClickUpgradeSpeed(false);
    EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), 0);
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), mgrGame::adaptItemMoneyPrice(14));
    ASSERT_EQ(tips.payloads.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(tips.payloads[0]), "金币不足");

    setMoney(100);
    panel->doClickUpgradeSpeed(false);
    panel->doClickUpgradeCapacity(false);
    EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), 1);
    EXPECT_EQ(mgrGame::getHoleRealCapatictyLevel(), 1);
    // Each kind keeps its own level, so both purchases are at level 1: 100 - 15 - 15 = 70.
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), mgrGame::adaptItemMoneyPrice(70));
    frame(); // the money message redraws the bar
    EXPECT_EQ(panel->labelLevelSpeed->text(), "1");
    EXPECT_EQ(panel->labelCostSpeed->text(), "40");
    // Still the one toast from the refused purchase; the paid upgrades add none.
    EXPECT_EQ(tips.payloads.size(), 1u);

    // Paid by an ad: no money needed, none taken.
    setMoney(0);
    panel->doClickUpgradeRadius(true, 1);
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 1);
    EXPECT_EQ(panel->labelLevelRadius->text(), "1");
    EXPECT_EQ(tips.payloads.size(), 1u);
}

TEST_F(UpgradeBar, MoneyChangeRedrawsTheBarAndCountsAnAdGroupThatJustAppeared) {
    mgrGame::usingModeId = 0;
    setActive({"levelup_hole_speed"});
    setMoney(100);
    openGame();
    GameStatistics::sendGate = [] { return true; }; // counted as sent
    // Reads the running tally of shows for this ad point. The checks compare it with the value
    // taken after the panel opened, so shows counted during opening do not matter.
    auto shows = [] { return GameStatistics::test_data["videoPointEvent-tag_levelup_hole_speed-1-0"]; };
    const int before = shows();
    EXPECT_FALSE(panel->groupAdSpeed->visible());
    mgrGame::subPlayerMoney(mgrGame::adaptItemMoneyPrice(90)); // 10 left, level 1 costs 15
    frame();
    EXPECT_TRUE(panel->groupAdSpeed->visible());
    EXPECT_EQ(shows(), before + 1);
    // Leaves 5, still under 15. The count follows the change from hidden to visible, not each
    // redraw, so it must not move.
    mgrGame::subPlayerMoney(mgrGame::adaptItemMoneyPrice(5)); // still shown: not counted again
    frame();
    EXPECT_EQ(shows(), before + 1);
    // Entering the stage's upgrade machine shows the bar and counts what it offers.
    QKEventDispatcher::DispatchEvent("MSG_ENTER_UPGRADE_MACHINE");
    frame();
    EXPECT_TRUE(panel->comUpgrade->visible());
    // The ad group was already visible, yet entering the machine counts it again, because the bar
    // as a whole is newly offered.
    EXPECT_EQ(shows(), before + 2);
    QKEventDispatcher::DispatchEvent("MSG_EXIT_UPGRADE_MACHINE");
    frame();
    EXPECT_FALSE(panel->comUpgrade->visible());
}

TEST_F(UpgradeBar, CoinPaidUpgradesInTheCoinModes) {
    for (int mode : {24, 26, 28}) {
        SCOPED_TRACE(mode);
        startGame();
        mgrGame::usingModeId = mode;
        if (!panel) openGame();
        // The panel may be kept from the previous mode, and its list of purchases would then carry
        // over into the check below.
        panel->guideIdxList.clear();
        progress_test::MessageLog tips({"UI_SHOW_TIP"});
        // 15 coins cover scale (10) and leave 5, which is too few for time (7) but exactly enough
        // for power (5). The large money balance would reveal a charge to the wrong currency.
        setCoins(15);
        setMoney(1.0e6f);
        panel->doClickUpgradeRadius(false, 1); // 10 coins
        EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 1);
        EXPECT_EQ(coins(), 5);
        EXPECT_EQ(mgrGame::getPlayerItemMoney(), mgrGame::adaptItemMoneyPrice(1.0e6f)); // money untouched
        panel->doClickUpgradeTimer(false, 1); // 7 coins: too few
        EXPECT_EQ(mgrGame::getHoleRealTimerLevel(), 0);
        EXPECT_EQ(tips.count("UI_SHOW_TIP"), 1u);
        panel->doClickUpgradePower(false, 1); // 5 coins
        EXPECT_EQ(mgrGame::getHoleRealPowerLevel(), 1);
        EXPECT_EQ(coins(), 0);
        // Only completed purchases are recorded: scale as 1 and power as 3. The refused time
        // upgrade leaves no entry.
        EXPECT_EQ(panel->guideIdxList, (std::vector<int>{1, 3}));
        EXPECT_EQ(panel->labelCostRadius->text(), "20");
        EXPECT_EQ(panel->labelAdRadius->text(), mode == 24 ? "免费" : "+3级");
    }
}

TEST_F(UpgradeBar, AdPaidScaleAddsThreeLevelsInModes26And28UnlessTheTableEndsFirst) {
    mgrGame::usingModeId = 26;
    openGame();
    panel->doClickUpgradeRadius(true, 3);
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 3);
    EXPECT_EQ(mgrGame::getHoleScaleLevel(), 3);
    panel->doClickUpgradeRadius(true, 3); // 3 -> 6: the last row
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 6);
    mgrGame::usingModeId = 28;
    panel->doClickUpgradeTimer(true, 3); // time rows end at 2
    // 0 + 3 would pass the last row, 2, so the whole upgrade is refused instead of being cut down
    // to the two levels that remain. Asking for exactly 2 then succeeds.
    EXPECT_EQ(mgrGame::getHoleRealTimerLevel(), 0);
    EXPECT_EQ(panel->labelLevelUpTImer->text(), "0");
    panel->doClickUpgradeTimer(true, 2);
    EXPECT_EQ(mgrGame::getHoleRealTimerLevel(), 2);
    EXPECT_FALSE(panel->groupCostTimer->visible()); // top level now
    EXPECT_FALSE(panel->groupAdTimer->visible());
}

TEST_F(UpgradeBar, SuccessDialogNamesTheUpgradeAndWaitsForItsCoolDown) {
    mgrGame::usingModeId = 0;
    openGame();
    db::cop_db::b_show_upgrade_success_ui = 1;
    mgrGame::lastShowUpgradeUiTime = 0;
    struct Case {
        void (*buy)(PanelGame&);
        int lvType, level;
    };
    const Case cases[] = {
        {[](PanelGame& p) { p.doClickUpgradeSpeed(true); }, C::LV_TYPE_SPEED, 1},
        {[](PanelGame& p) { p.doClickUpgradeCapacity(true); }, C::LV_TYPE_CAPACITY, 1},
        {[](PanelGame& p) { p.doClickUpgradeRadius(true, 1); }, C::LV_TYPE_SCALE, 1},
        {[](PanelGame& p) { p.doClickUpgradeTimer(true, 1); }, C::LV_TYPE_TIME, 1},
        {[](PanelGame& p) { p.doClickUpgradePower(true, 1); }, C::LV_TYPE_POWER, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lvType);
        // The previous case's dialog started the cool-down, so it is cleared again for each kind.
        mgrGame::lastShowUpgradeUiTime = 0;
        c.buy(*panel);
        std::shared_ptr<PanelUpgradeSuccessDialog> dialog;
        // The dialog is not ready at once, so frames are run until it is found and loaded, with a
        // limit of 60 so that a missing dialog fails the test instead of hanging it.
        for (int i = 0; i < 60 && !(dialog && dialog->isLoaded()); ++i) {
            frame();
            dialog = Director::findPanel<PanelUpgradeSuccessDialog>();
        }
        ASSERT_TRUE(dialog && dialog->isLoaded());
        // The pointer form of any_cast gives null for a context of another type, where the value
        // form would throw.
        const auto* ctx = std::any_cast<C>(&dialog->context);
        ASSERT_TRUE(ctx);
        EXPECT_EQ(ctx->lvType, c.lvType);
        EXPECT_EQ(ctx->level, c.level);
        // A second upgrade within the cool-down opens nothing.
        dialog->close(true);
        frames(2);
        seconds(2);
        c.buy(*panel);
        // Gives a wrongly opened dialog time to appear before its absence is checked.
        frames(30);
        EXPECT_FALSE(Director::findPanel<PanelUpgradeSuccessDialog>());
    }
}

TEST_F(UpgradeBar, HintHandPointsAtAnAffordableKindNotBoughtYet) {
    mgrGame::usingModeId = 24;
    mgrGame::addStageAttemptCount(mgrGame::getShowingStageId(), 1);
    openGame();
    // Compares positions in the guide's own coordinates, since button and hand have different
    // parents. The cut-out must also be as wide as the button.
    auto pointsAt = [this](ScaleButton* b) {
        wexa::Node* n = b->guiNode.get();
        const glm::vec2 at = panel->comGuide->globalToLocal(n->localToGlobal({0, 0}));
        return panel->comGuide->visible() && std::fabs(panel->comHandClick->x() - at.x) < 0.01f &&
               std::fabs(panel->comHandClick->y() - at.y) < 0.01f &&
               panel->graphGuideHole->width() == n->width();
    };
    setCoins(100);
    // Hidden first, so that a visible hint can only come from the refresh under test.
    panel->comGuide->setVisible(false);
    panel->refreshRadius();
    panel->refreshHoleTime();
    panel->refreshHolePower();
    panel->refreshMainGameGuide();
    EXPECT_TRUE(pointsAt(panel->buttonLvupRadius));
    panel->doClickUpgradeRadius(false, 1); // bought scale: the hint moves on to time
    EXPECT_EQ(panel->guideIdxList, std::vector<int>{1});
    EXPECT_TRUE(pointsAt(panel->buttonLvupTimer));
    // The second scale level costs 20 of the 90 coins left, so 70 remain and the next one (30) is
    // affordable. Scale is passed over because it was bought, not for lack of coins.
    panel->doClickUpgradeRadius(false, 1); // once per purchase, and still not scale
    EXPECT_EQ(panel->guideIdxList, (std::vector<int>{1, 1}));
    EXPECT_TRUE(pointsAt(panel->buttonLvupTimer));
    // Too few coins for any kind: the hint stays hidden.
    setCoins(0);
    panel->comGuide->setVisible(false);
    panel->refreshMainGameGuide();
    EXPECT_FALSE(panel->comGuide->visible());
}

TEST_F(UpgradeBar, EatProgressBarAndTheEnergyMarkOfMode26) {
    mgrGame::usingModeId = 0;
    openGame();
    // As the hole sends it: a float percentage.
    QKEventDispatcher::DispatchEvent("REFRESH_EATED_OBJECT_PROGRESS", 42.5f);
    frame();
    EXPECT_FLOAT_EQ(static_cast<float>(panel->progressBarEated->value()), 42.5f);
    // Values outside 0 to 100 are clamped at both ends.
    panel->refreshEatedProgress(150);
    EXPECT_FLOAT_EQ(static_cast<float>(panel->progressBarEated->value()), 100.0f);
    panel->refreshEatedProgress(-3);
    EXPECT_FLOAT_EQ(static_cast<float>(panel->progressBarEated->value()), 0.0f);

    mgrGame::usingModeId = 26;
    panel->refreshEatedProgress(0);
    EXPECT_EQ(panel->labelCurEnergy->text(), "0");
    EXPECT_TRUE(panel->comCurEnergy->visible());
    EXPECT_TRUE(panel->comMaxEnergy->visible());
    EXPECT_EQ(panel->labelMaxEnergy->text(), std::to_string(mgrGame::getStageMaxEnergy(mgrGame::getShowingStageId())));
    // The mark glides to its place, so its position is read only after the movement has had time
    // to finish.
    seconds(0.3f);
    EXPECT_FLOAT_EQ(panel->comCurEnergy->x(), -20.0f);
    // The mark's x is -20 + 1.75 x percentage, so 150 would give 242.5. Its limit of 175 is
    // separate from the bar's clamp, which would stop it at 155.
    panel->refreshEatedProgress(150); // 242.5 past the bar's end: the mark stops at 175
    seconds(0.3f);
    EXPECT_FLOAT_EQ(panel->comCurEnergy->x(), 175.0f);
    // The label takes the count itself, independent of the percentage that moves the mark.
    panel->refreshEatedProgressCount(37);
    EXPECT_EQ(panel->labelCurEnergy->text(), "37");
}

TEST_F(UpgradeBar, DiamondsFlyInOnlyOnAGain) {
    mgrGame::usingModeId = 0;
    openGame();
    ASSERT_TRUE(panel->comDiamondTip->getChild("diamond1"));
    // Hidden by hand so that each check sees only the effect of the item change just before it.
    panel->comDiamondTip->setVisible(false);
    mItem::Inst->subItem("1", 1, -1);
    EXPECT_FALSE(panel->comDiamondTip->visible());
    mItem::Inst->addItem("1", 5, -1);
    EXPECT_TRUE(panel->comDiamondTip->visible());
    // Long enough for the flight to end, after which the tip hides itself.
    seconds(3);
    EXPECT_FALSE(panel->comDiamondTip->visible());
}

} // namespace
} // namespace hud_test

/*
 * Checks the currency bars by changing the bag, the player's money, the mode or the clock and
 * reading the labels that result. The fixture binds the bar classes and starts the bag, the timers
 * and the game; each test then builds its bars with make(). A bag change reaches a bar at once,
 * while a money change is posted and shows only after QKEventDispatcher::Update(). Countdown
 * labels are refreshed by frames, so a test has to step after moving the clock. The number formats
 * differ from bar to bar and are pinned by their own tables.
 */
#include "ui/widgets/CustomDiamondBarMain.h"
#include "ui/widgets/CustomEnergyBar.h"
#include "ui/widgets/CustomGoldBarMain.h"
#include "ui/widgets/CustomSourceBar.h"

#include "tests/ui/widgets/WidgetFixture.h"

#include "framework/const/ITEM_ID.h"
#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"
#include "platform/wexa/Text.h"


namespace {

// Adds to the widget fixture what the bars need: their classes bound to package items, the base
// package, and running game state.
class BarsTest : public widgets_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // The bindings come before any bar is made, so that objects created from these URLs are of
        // the bar classes and not plain components.
        wexa::Factory::bind<CustomDiamondBarMain>(CustomDiamondBarMain::URL);
        wexa::Factory::bind<CustomGoldBarMain>(CustomGoldBarMain::URL);
        wexa::Factory::bind<CustomEnergyBar>(CustomEnergyBar::URL);
        wexa::Factory::bind<CustomSourceBar>(CustomSourceBar::URL);
        // A failed assertion in SetUp keeps the test body from running, so no test goes on without
        // the package.
        ASSERT_NE(wexa::Package::addPackage("Assets/Game/wexa/base/base"), nullptr);
        startBagAndTimers();
        startGame();
        // The mode is static and the gold bar test changes it, so each test starts again from a
        // mode that shows money.
        mgrGame::usingModeId = 0;
    }
};

} // namespace

// A whole number of thousands has no decimals (1K, 2K), anything else has two (1.50K). Zero is
// shown as a number, not as an empty label.
TEST_F(BarsTest, DiamondBarShowsTheShortNumberAndFollowsTheBag) {
    auto& bar = make<CustomDiamondBarMain>();
    ASSERT_NE(bar.labelCurrDiamond, nullptr);
    EXPECT_EQ(bar.labelCurrDiamond->text(), "10"); // the configured start amount
    const std::pair<int, const char*> cases[] = {
        {999, "999"}, {1000, "1K"}, {1500, "1.50K"}, {2000, "2K"}, {1234567, "1.23M"}, {0, "0"}};
    for (auto [amount, text] : cases) {
        bag->setItem(ITEM_ID::DIAMOND, amount); // "ITEM_CHANGE" at once
        EXPECT_EQ(bar.labelCurrDiamond->text(), text) << amount;
    }
}

// Decimals are cut after the second place, not rounded: 12.345 gives 12.34 and 999.999K stays
// below 1000K. Trailing zeros go, so 1.1T is not 1.10T as it would be on the diamond bar. Amounts
// below 0.01 short of one, such as 0.999K, show a bare 0 without the unit.
TEST_F(BarsTest, GoldBarMoneyText) {
    struct Case { float pirce; const char* unit; const char* text; };
    const Case cases[] = {
        {12.345f, "M", "12.34M"}, {7, "", "7"}, {0.999f, "K", "0"}, {0.999f, "", "0"}, {1, "B", "1B"},
        {1.1f, "T", "1.1T"}, {999.999f, "K", "999.99K"}, {0, "", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(CustomGoldBarMain::moneyText(ItemMoney{c.pirce, c.unit}), c.text) << c.pirce << c.unit;
}

TEST_F(BarsTest, GoldBarFollowsMoneyAndShowsCoinsInTheCoinModes) {
    auto& bar = make<CustomGoldBarMain>();
    ASSERT_NE(bar.labelCurrGold, nullptr);
    EXPECT_EQ(bar.labelCurrGold->text(), "0");
    mgrGame::addPlayerMoney(mgrGame::adaptItemMoneyPrice(25, "K"));
    EXPECT_EQ(bar.labelCurrGold->text(), "0"); // posted: shown at the next pump
    QKEventDispatcher::Update();
    EXPECT_EQ(bar.labelCurrGold->text(), "25K");

    // The amount differs for each mode, so a text left from the previous round cannot pass.
    for (int mode : {24, 26, 28}) {
        mgrGame::usingModeId = mode;
        bag->setItem(ITEM_ID::COIN, 1234 + mode);
        EXPECT_EQ(bar.labelCurrGold->text(), std::to_string(1234 + mode)) << "mode " << mode;
    }
    mgrGame::usingModeId = 25;
    // Changing the mode sends no message, so the bar is refilled by hand. Mode 25 lies between two
    // coin modes and still shows money.
    bar.fillData();
    EXPECT_EQ(bar.labelCurrGold->text(), "25K");
}

// Up to 99999 the number is written out; from 100000 on it is in thousands with one decimal, cut
// and not rounded, so 123456 gives 123.4K. There is no step to M, as the largest int shows.
TEST_F(BarsTest, EnergyBarCoinCounter) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {99999, "99999"}, {100000, "100.0K"}, {123456, "123.4K"}, {2147483647, "2147483.6K"}};
    for (auto [coins, text] : cases) EXPECT_EQ(CustomEnergyBar::coinText(coins), text) << coins;

    auto& bar = make<CustomEnergyBar>();
    ASSERT_NE(bar.labelCurrEnergy, nullptr);
    ASSERT_NE(bar.labelRemainTime, nullptr);
    bag->setItem(ITEM_ID::COIN, 150000);
    EXPECT_EQ(bar.labelCurrEnergy->text(), "150.0K");
    bag->setItem(ITEM_ID::ENERGY, 1); // energy is not what it counts
    EXPECT_EQ(bar.labelCurrEnergy->text(), "150.0K");
    // Two frames let the time label refresh; without infinite energy it must stay empty.
    runFrames(2);
    EXPECT_EQ(bar.labelRemainTime->text(), "");
}

// Infinite energy lasts 24 hours from lastEnergyInfiniteTime. While it runs, the time label counts
// down and the counter shows INFINITE_TEXT in place of the coins.
TEST_F(BarsTest, EnergyBarCountsDownInfiniteEnergy) {
    auto& bar = make<CustomEnergyBar>();
    bag->setItem(ITEM_ID::COIN, 42);
    mgrGame::currSaveInfo.lastEnergyInfiniteTime = now();
    step();
    EXPECT_EQ(bar.labelRemainTime->text(), "24:00:00");
    EXPECT_EQ(bar.labelCurrEnergy->text(), CustomEnergyBar::INFINITE_TEXT);
    // 5:09:03 is 18543 s, and 86400 - 18543 = 67857 s, which is 18:50:57.
    advance(5 * 3600 + 9 * 60 + 3);
    step();
    EXPECT_EQ(bar.labelRemainTime->text(), "18:50:57");
    // Brings the total to 86399 s, one second before the end.
    advance(86399 - (5 * 3600 + 9 * 60 + 3));
    step();
    EXPECT_EQ(bar.labelRemainTime->text(), "00:00:01");
    advance(1);
    step();
    EXPECT_EQ(bar.labelRemainTime->text(), "");
    EXPECT_EQ(bar.labelCurrEnergy->text(), CustomEnergyBar::INFINITE_TEXT); // until the bag changes
    // The amount differs from the 42 set at the start, so the text must come from this change.
    bag->setItem(ITEM_ID::COIN, 43);
    EXPECT_EQ(bar.labelCurrEnergy->text(), "43");
}

// All three sources change after the disposal, and the labels must keep the texts they had when
// the bars were made.
TEST_F(BarsTest, DisposedBarsNoLongerReact) {
    auto& diamond = make<CustomDiamondBarMain>();
    auto& gold = make<CustomGoldBarMain>();
    auto& energy = make<CustomEnergyBar>();
    // Keep the labels alive past their bars' disposal.
    const std::vector<wexa::NodePtr> labels = {diamond.labelCurrDiamond->self(), gold.labelCurrGold->self(),
                                               energy.labelCurrEnergy->self()};
    for (auto& b : bars) b->dispose();
    bag->setItem(ITEM_ID::DIAMOND, 5000);
    bag->setItem(ITEM_ID::COIN, 5000);
    mgrGame::addPlayerMoney(mgrGame::adaptItemMoneyPrice(3, "M"));
    // Money is posted, so without this pump the gold label would stay at "0" even if its bar were
    // still listening.
    QKEventDispatcher::Update();
    EXPECT_EQ(static_cast<wexa::Text&>(*labels[0]).text(), "10");
    EXPECT_EQ(static_cast<wexa::Text&>(*labels[1]).text(), "0");
    EXPECT_EQ(static_cast<wexa::Text&>(*labels[2]).text(), "0");
}

// Follows the item label between the bag's coins and an amount set by hand, then the energy
// countdown below and at the cap, and last the callback of the coin effect.
TEST_F(BarsTest, SourceBarShowsCoinsOrItsAmountAndTheTimeToTheNextEnergy) {
    auto& bar = make<CustomSourceBar>();
    ASSERT_NE(bar.buttonAdd, nullptr);
    EXPECT_FALSE(bar.buttonAdd->visible());
    bag->setItem(ITEM_ID::COIN, 77);
    EXPECT_EQ(bar.labelItemAmount->text(), "77");
    bar.setAmount(5);
    EXPECT_EQ(bar.getAmount(), 5);
    EXPECT_EQ(bar.labelItemAmount->text(), "5");
    bag->setItem(ITEM_ID::ENERGY, 1); // below the cap of 5: regenerates every 300 s
    EXPECT_EQ(bar.labelEmergyAmount->text(), "1");
    EXPECT_EQ(bar.labelItemAmount->text(), "77"); // a change shows the bag again
    step();
    // Taken from the same timer the bar reads, so the test does not depend on how much of the 300
    // s has already passed.
    const int64_t left = regen->getNextTime(ITEM_ID::ENERGY) - now();
    ASSERT_GT(left, 0);
    char want[16];
    std::snprintf(want, sizeof want, "%02d:%02d", static_cast<int>(left / 60), static_cast<int>(left % 60));
    EXPECT_EQ(bar.labelLeftTime->text(), want);
    // Nothing regenerates at the cap, so the countdown must go away and not stop at 00:00.
    bag->setItem(ITEM_ID::ENERGY, 5); // at the cap
    step();
    EXPECT_EQ(bar.labelLeftTime->text(), "");

    bool called = false;
    // Even without a source node the callback must come, but on a later frame and not inside the
    // call, so a caller may finish its own work first.
    bar.showAddCoinEffect(nullptr, [&] { called = true; });
    EXPECT_FALSE(called);
    runFrames(2);
    EXPECT_TRUE(called);
}

// The golden egg: +8 a tap up to 100, -10 a second between taps, the tap window of
// egg_dialog[2] seconds, the break at egg_dialog[3] taps or at three quarters of them
// with the bar at the drawn threshold (85 to 99), and the prize of 2 energy paid once.
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/PanelEgg.h"
#include "ui/panels/PanelItemGet.h"

#include "framework/config/cop_db.h"
#include "framework/const/ITEM_ID.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/ProgressBar.h"

namespace panel_test {
namespace {

class EggPanelTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        saved_ = db::cop_db::egg_dialog;
        start({{"item_db", {{"2", {{"id", "2"}, {"icon", "ui://base/icon_coin"}}},
                            {"3", {{"id", "3"}, {"icon", "ui://base/icon_energy"}}}}}});
    }
    void TearDown() override {
        db::cop_db::egg_dialog = saved_;
        GamePanelsTest::TearDown();
    }
    std::shared_ptr<PanelEgg> openEgg() {
        auto p = openLoaded<PanelEgg>();
        runFrames(30);
        return p;
    }
    std::vector<int32_t> saved_;
};

TEST_F(EggPanelTest, TapsFillByEightUpToAHundredAndTheBarDrainsTenASecond) {
    auto p = openEgg();
    EXPECT_EQ(p->iMinTime, 3);
    EXPECT_EQ(p->iMaxCount, 10);
    EXPECT_TRUE(p->buttonClose->visible());
    p->update(1.0f); // no drain before the first tap
    ASSERT_TRUE(wexa::input::click(*p->buttonEgg));
    EXPECT_TRUE(p->bStart);
    EXPECT_FALSE(p->buttonClose->visible());
    EXPECT_FLOAT_EQ(p->progress, 8.0f);
    p->update(0.5f);
    EXPECT_FLOAT_EQ(p->progress, 3.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(p->progressBarClick->value()), 3.0f);
    p->update(1.0f);
    EXPECT_FLOAT_EQ(p->progress, 0.0f);
    // The tap leaves the window once its 3 s are over.
    EXPECT_EQ(p->aClickTime.size(), 1u);
    p->update(1.6f);
    EXPECT_TRUE(p->aClickTime.empty());
    p->progress = 97;
    p->on_click_buttonEgg();
    EXPECT_FLOAT_EQ(p->progress, 100.0f);
    EXPECT_FALSE(p->bOver);
}

TEST_F(EggPanelTest, TenTapsInTheWindowBreakTheEggAtOnce) {
    auto p = openEgg();
    for (int i = 0; i < 9; ++i) p->on_click_buttonEgg();
    EXPECT_FALSE(p->bOver); // 72 is below any threshold
    p->on_click_buttonEgg();
    EXPECT_TRUE(p->bOver);
    EXPECT_FALSE(p->bStart);
    EXPECT_FALSE(p->buttonEgg->visible());
    EXPECT_FALSE(p->progressBarClick->visible());
    auto got = Director::findPanel<PanelItemGet>();
    ASSERT_NE(got, nullptr);
    runFrames(30);
    const int energy = amount(ITEM_ID::ENERGY);
    ASSERT_TRUE(wexa::input::click(*got->buttonYes));
    EXPECT_EQ(amount(ITEM_ID::ENERGY), energy + 2);
    runFrames(30);
    EXPECT_TRUE(p->isClosed());
}

TEST_F(EggPanelTest, FewerTapsBreakOnlyWithTheBarAtTheDrawnThreshold) {
    struct Case {
        int tapsBefore;  // taps already in the window
        float progress;  // before the tap
        bool broken;
    };
    // Three quarters of 10 taps with 84 (below 85) never break, with 99 always do;
    // seven taps never break, even with a full bar.
    for (const Case& c : {Case{8, 76, false}, Case{7, 91, true}, Case{8, 91, true}, Case{6, 92, false}}) {
        SCOPED_TRACE(c.tapsBefore);
        auto p = openEgg();
        p->bStart = true;
        p->aClickTime.assign(static_cast<size_t>(c.tapsBefore), 3.0f);
        p->progress = c.progress;
        p->on_click_buttonEgg();
        EXPECT_EQ(p->bOver, c.broken);
        if (auto got = Director::findPanel<PanelItemGet>()) got->close(true);
        p->close(true);
        runFrames(2);
    }
}

TEST_F(EggPanelTest, ClosingBeforeTheFirstTapPaysNothingAndAfterTheBreakPaysOnce) {
    auto p = openEgg();
    const int energy = amount(ITEM_ID::ENERGY);
    ASSERT_TRUE(wexa::input::click(*p->buttonClose));
    runFrames(30);
    EXPECT_TRUE(p->isClosed());
    EXPECT_EQ(amount(ITEM_ID::ENERGY), energy);

    p = openEgg();
    for (int i = 0; i < 10; ++i) p->on_click_buttonEgg();
    ASSERT_TRUE(p->bOver);
    auto got = Director::findPanel<PanelItemGet>();
    ASSERT_NE(got, nullptr);
    got->close(true); // left through the got-item panel's back road
    runFrames(30);
    ASSERT_TRUE(p->buttonClose->visible());
    ASSERT_TRUE(wexa::input::click(*p->buttonClose));
    runFrames(30);
    EXPECT_TRUE(p->isClosed());
    EXPECT_EQ(amount(ITEM_ID::ENERGY), energy + 2);
}

} // namespace
} // namespace panel_test

// The boss fights' result panels built from their packages: the boss-damage result pays
// floor(damage / 100 x param3) coins once, and nothing (logged) for a stage without its
// row; the fish-boss result pays a coin context in mode 24 and, in modes 14 and 20, the
// stage price x score x 10 exactly as its label shows it; one continuation per panel.
#include "tests/progress/ProgressFixture.h"
#include "tests/ui/panels/PanelFixture.h"

#include "ui/panels/boss/PanelResultMainGame.h"
#include "ui/panels/boss/PanelResultSuccessInFishBoss.h"

#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include "framework/view/Director.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Engine.h"
#include "platform/wexa/Package.h"

#include <cmath>

namespace {

// The progress fixture with a running game, on which each test opens a panel and clicks its ok
// button twice or once. continued is raised by the callback handed over in a panel's context, so
// it counts how often the panel let the game go on.
class BossResults : public progress_test::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        panel_test::resetPanels();
        std::string cfg = progress_test::defaultConfig();
        // The opening of the stage table is swapped for itself plus one row, so 2901 becomes the
        // first entry and the configured rows stay behind it. If the default configuration no
        // longer holds this exact text, find gives npos and replace throws, which fails the test
        // in SetUp.
        const std::string rows = R"("stage_view_db": {)";
        cfg.replace(cfg.find(rows), rows.size(),
                    rows + R"("2901": {"id": "2901", "mode": 28, "currModeStageRealId": "1", "openYear": 2020,
                     "openMonth": 1, "openDay": 1, "param3": 250},)");
        progress_test::loadConfig(cfg);
        // done goes through the engine's queue instead of being called in place, so a panel is not
        // loaded yet when openPanel returns. That is why open() has to step.
        ViewBase::setPackageLoader([](const std::string& address, SuccessCallback done) {
            kestle::Engine::current()->post([address, done] { done(wexa::Package::addPackage(address) != nullptr); });
        });
        Director::init();
        startBagAndTimers();
        startGame();
    }
    void TearDown() override {
        panel_test::resetPanels();
        ViewBase::setPackageLoader(nullptr);
        ProgressFixture::TearDown();
    }
    // Steps at most 60 times and stops as soon as the panel is loaded. The check is not fatal, so
    // a panel that never loads is still returned and the test goes on with it.
    template <class P, class C>
    std::shared_ptr<P> open(const C& ctx) {
        auto p = Director::openPanel<P>(ctx);
        for (int i = 0; i < 60 && !p->isLoaded(); ++i) step();
        EXPECT_TRUE(p->isLoaded());
        return p;
    }
    // Tests compare differences of this amount, so they do not depend on the coins the player
    // starts with.
    int coins() const { return mItem::Inst->getItemAmount("2"); }
    int continued = 0;
};

TEST_F(BossResults, TheDamageResultPaysItsLabelOnce) {
    mgrGame::setUsingModeId(28);
    EXPECT_EQ(PanelResultMainGame::rewardFor(37, 250), 92); // 92.5 floored
    const int before = coins();
    auto p = open<PanelResultMainGame>(PanelResultMainGameContext{[this] { ++continued; }, 37});
    ASSERT_TRUE(p->labelRewardCount && p->labelAdAddCount);
    EXPECT_EQ(p->labelRewardCount->text(), "92");
    // The ad label shows three times the plain reward: 3 x 92 = 276.
    EXPECT_EQ(p->labelAdAddCount->text(), "276");
    p->on_click_buttonOk();
    // The second click on the same panel must neither pay nor continue again.
    p->on_click_buttonOk();
    EXPECT_EQ(coins() - before, 92);
    EXPECT_EQ(continued, 1);
}

// Even with damage of 80 the reward is 0 without a row to give param3, but the continuation must
// still run once or the game would stay behind the panel.
TEST_F(BossResults, AStageWithoutItsRowPaysNothing) {
    mgrGame::setUsingModeId(24); // no row of mode 24 in this configuration
    const int before = coins();
    auto p = open<PanelResultMainGame>(PanelResultMainGameContext{[this] { ++continued; }, 80});
    EXPECT_EQ(p->rewardCount, 0);
    p->on_click_buttonOk();
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(continued, 1);
}

TEST_F(BossResults, TheFishBossResultPaysTheCoinsOfItsContext) {
    mgrGame::setUsingModeId(24);
    const int before = coins();
    auto p = open<PanelResultSuccessInFishBoss>(PanelResultSuccessInFishBossContext{true, [this] { ++continued; }, 4200});
    ASSERT_TRUE(p->labelRewardNum && p->groupTitle);
    EXPECT_EQ(p->labelRewardNum->text(), "4200");
    EXPECT_FALSE(p->groupTitle->visible());
    p->on_click_buttonOk();
    p->on_click_buttonOk();
    EXPECT_EQ(coins() - before, 4200);
    EXPECT_EQ(continued, 1);
}

TEST_F(BossResults, TheFishBossMoneyShownIsTheMoneyPaid) {
    // 1.5K x 37.5 x 10 = 562.5K, shown and paid as 563K.
    const ItemMoney m = PanelResultSuccessInFishBoss::fishBossReward({1.5f, "K"}, 37.5f, 1);
    EXPECT_EQ(PanelResultSuccessInFishBoss::moneyText(m), "563K");
    // The rounding is in the amount itself and not just in its text: 562.5 has become 563 before
    // it is paid.
    EXPECT_FLOAT_EQ(m.pirce, 563.0f);
    struct Case { int watched, factor; };
    // The first two steps share the factor 2, so the table cannot be replaced by a straight
    // formula on the count.
    for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{2, 6}, Case{3, 10}})
        EXPECT_EQ(PanelResultSuccessInFishBoss::videoFactor(c.watched), c.factor) << c.watched;

    mgrGame::setUsingModeId(14);
    // The panel gets an empty context, so the score has to be in mgrGame before it opens.
    mgrGame::setCurrScore(37.5f);
    auto p = open<PanelResultSuccessInFishBoss>(std::any{});
    ASSERT_TRUE(p->labelRewardNum);
    const ItemMoney before = mgrGame::getPlayerItemMoney();
    const std::string shown = p->labelRewardNum->text();
    p->on_click_buttonOk(); // closes the panel
    // The payment is the balance after the click minus the balance before it. It is brought to its
    // fitting unit before it is compared as text, because a difference may come out in another
    // unit than the label's.
    const ItemMoney paid = mgrGame::subItemMoneyPrice(mgrGame::getPlayerItemMoney(), before);
    EXPECT_EQ(PanelResultSuccessInFishBoss::moneyText(mgrGame::adaptItemMoneyPrice(paid.pirce, paid.unit)), shown);
}

} // namespace

// The lucky chest: the free opens by opener, the boxes that cannot be opened (numbers
// outside 1..9, boxes already open), the video that carries the tapped box and gives
// three ad boxes, what each box pays in money and in the coin modes, the best-prize
// skin of mode 26, and the upgrade price the prizes follow, compared by value.
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/PanelPrize.h"

#include "framework/event/BASE_MSG.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/Text.h"

#include <cmath>

namespace panel_test {
namespace {

// Plays the chest panel mostly through simulated taps and checks how many boxes open, what each
// pays and when the panel may be closed. SetUp starts the configuration with one video point, the
// coin item and one skin, and must do so before a panel is opened. The mode id decides whether a
// box pays coins or money; it is static, so each panel test sets it before opening and TearDown
// puts it back to -1. Boxes are numbered from 1 while the panel's arrays start at 0, which the
// helpers bridge. The last test needs no panel and compares prices directly.
class PrizePanelTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        Json c = {{"adv_db", {{PanelPrize::ADV_NAME, videoRow(PanelPrize::ADV_NAME)}}},
                  {"item_db", {{"2", {{"id", "2"}}}}},
                  {"skin_template_db",
                   {{"611", {{"id", "611"}, {"name", "大奖皮肤"}, {"icon", "ui://base/icon_611"}, {"bPrizeGot", true}}}}}};
        start(c);
        // Takes the place of the skin panel's opener, so a request to show a skin is recorded by
        // id and no view is built.
        ProgressPanels::registerPanel("PanelGotNewSkin", [this](std::any ctx) {
            gotSkins.push_back(std::any_cast<PanelGotNewSkinContext>(ctx).skinId);
        });
    }
    void TearDown() override {
        mgrGame::usingModeId = -1;
        GamePanelsTest::TearDown();
    }
    std::shared_ptr<PanelPrize> openPrize(int fromIndex, std::function<void()> cb = {}) {
        return openLoaded<PanelPrize>(PanelPrizeContext{fromIndex, std::move(cb)});
    }
    // The box must be 1 to 9: box 0 would turn into a huge index through the cast. A missing
    // component or text gives a question mark, which fails the comparison without a crash.
    static std::string label(const PanelPrize& p, int box) {
        auto* c = p.comPrize[static_cast<size_t>(box - 1)];
        auto* t = c ? dynamic_cast<wexa::Text*>(c->getChild("labelPrize")) : nullptr;
        return t ? t->text() : "?";
    }
    static bool adIconShown(const PanelPrize& p, int box) {
        auto* b = p.buttonPrize[static_cast<size_t>(box - 1)];
        return b && b->getChild("adIcon") && b->getChild("adIcon")->visible();
    }
    static bool tap(PanelPrize& p, int box) { return wexa::input::click(*p.buttonPrize[static_cast<size_t>(box - 1)]); }
    std::vector<int> gotSkins;
};

TEST_F(PrizePanelTest, FreeOpensDependOnTheOpenerAndOkShowsOnlyOnceTheyAreUsed) {
    mgrGame::usingModeId = 1;
    // The number of free opens may be anything from 1 to 3, so the round is repeated and every
    // expectation is worked out from the count just read.
    for (int round = 0; round < 8; ++round) {
        auto p = openPrize(0);
        const int free = p->freeCount;
        ASSERT_GE(free, 1);
        ASSERT_LE(free, 3);
        EXPECT_EQ(p->freePrizeList.size(), static_cast<size_t>(free));
        // The two lists share the nine boxes: 2 free opens leave 7 ad prizes.
        EXPECT_EQ(p->adPrizeList.size(), static_cast<size_t>(9 - free));
        for (int box = 1; box <= free; ++box) {
            // Checked before each tap, so both buttons have to stay hidden up to the last free
            // open.
            EXPECT_FALSE(p->buttonOk->visible());
            EXPECT_FALSE(p->buttonAd->visible());
            ASSERT_TRUE(tap(*p, box));
        }
        EXPECT_TRUE(p->buttonOk->visible());
        EXPECT_TRUE(p->buttonAd->visible());
        EXPECT_FALSE(adIconShown(*p, 1)); // opened: its button is gone
        EXPECT_TRUE(adIconShown(*p, 9));
        p->close(true);
        runFrames(2);
    }
    // Openers 1 and 2 both give six opens, but only opener 2 spends the keys: the count stays 2
    // after the first and drops to 0 after the second.
    mgrGame::addMainGameGotKeyCount(2);
    auto six = openPrize(1);
    EXPECT_EQ(six->freeCount, 6);
    EXPECT_EQ(mgrGame::getMainGameGotKeyCount(), 2);
    six->close(true);
    runFrames(2);
    auto keys = openPrize(2);
    EXPECT_EQ(keys->freeCount, 6);
    EXPECT_EQ(mgrGame::getMainGameGotKeyCount(), 0);
}

TEST_F(PrizePanelTest, BoxesOutsideOneToNineOrAlreadyOpenOpenNothing) {
    mgrGame::usingModeId = 24;
    auto p = openPrize(1);
    for (int bad : {0, -1, 10, 1000}) p->doClickPrize(bad);
    EXPECT_EQ(p->openedCount, 0);
    EXPECT_EQ(p->freeCount, 6);
    p->doClickPrize(3);
    // The repeated box costs no open and pays nothing: 6 - 1 leaves 5, and the coins stay at 300,
    // not 600.
    p->doClickPrize(3);
    EXPECT_EQ(p->openedCount, 1);
    EXPECT_EQ(p->freeCount, 5);
    EXPECT_EQ(amount("2"), 300);
    // Without free opens an open box asks for no video either.
    for (int box : {1, 2, 4, 5, 6}) p->doClickPrize(box);
    ASSERT_EQ(p->freeCount, 0);
    p->doClickPrize(3);
    // Longer than the debug video takes to answer, so bAd would be true by now had a video been
    // requested.
    runFrames(70);
    EXPECT_FALSE(p->bAd);
}

TEST_F(PrizePanelTest, ATappedBoxWithoutFreeOpensOpensWithItsVideoAndTheBestPrizeSkinIsTheLast) {
    mgrGame::usingModeId = 26;
    int closed = 0;
    auto p = openPrize(1, [&] { ++closed; });
    // The configuration's single skin, marked bPrizeGot, is the best prize on offer.
    ASSERT_EQ(p->bestPrizeSkinId, 611);
    EXPECT_TRUE(p->comBestPrize->visible());
    for (int box = 1; box <= 6; ++box) ASSERT_TRUE(tap(*p, box));
    EXPECT_EQ(amount("2"), 6 * 300);
    EXPECT_EQ(label(*p, 1), "300");
    ASSERT_TRUE(tap(*p, 8)); // asks for the video, with box 8
    EXPECT_EQ(p->openedCount, 6);
    EXPECT_TRUE(p->buttonPrize[7]->visible());
    runFrames(70); // the debug answer comes 1 s later
    EXPECT_TRUE(p->bAd);
    EXPECT_FALSE(p->buttonPrize[7]->visible());
    EXPECT_EQ(label(*p, 8), "600");
    // The video gives three opens and box 8 uses one at once, which leaves 2. As an ad box it pays
    // 600 on top of the 1800 from the six free ones.
    EXPECT_EQ(p->freeCount, 2);
    EXPECT_EQ(amount("2"), 6 * 300 + 600);
    // A success nobody asked for gives no opens.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{PanelPrize::ADV_NAME, "7"});
    EXPECT_EQ(p->freeCount, 2);
    EXPECT_TRUE(p->buttonPrize[6]->visible());
    ASSERT_TRUE(tap(*p, 7));
    EXPECT_EQ(amount("2"), 6 * 300 + 1200);
    EXPECT_TRUE(gotSkins.empty());
    ASSERT_TRUE(tap(*p, 9)); // the last box: the skin, no coins
    EXPECT_EQ(amount("2"), 6 * 300 + 1200);
    // The last box unlocks the skin itself and also asks for the panel that shows it, so both are
    // checked.
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(611));
    EXPECT_EQ(gotSkins, std::vector<int>{611});
    EXPECT_FALSE(p->buttonAd->visible());
    EXPECT_TRUE(p->buttonOk->visible());
    EXPECT_EQ(p->buttonOk->title(), "关闭");
    // The panel closes at the click: its buttons go with it, so it cannot be clicked twice.
    ASSERT_TRUE(wexa::input::click(*p->buttonOk));
    EXPECT_TRUE(p->isClosed());
    // The panel counts as closed at the click, but its callback is given frames to run; it must
    // have run exactly once.
    runFrames(30);
    EXPECT_EQ(closed, 1);
}

TEST_F(PrizePanelTest, OutsideTheCoinModesABoxPaysItsShareOfTheUpgradePriceAsMoney) {
    mgrGame::usingModeId = 1;
    auto p = openPrize(1);
    ASSERT_GT(p->normalPrice, 0.0f);
    EXPECT_FLOAT_EQ(p->ratio, 0.1f);
    // Taken before the tap; only its unit is used, since the amount comes from normalPrice.
    const ItemMoney unitOf = p->freePrizeList.front();
    const ItemMoney before = mgrGame::getPlayerItemMoney();
    ASSERT_TRUE(tap(*p, 1));
    // The share is rounded up to a whole number: a price of 45 would give 4.5 and so pay 5.
    const float v = std::ceil(0.1f * p->normalPrice);
    EXPECT_EQ(label(*p, 1), offer_frame::generalNumber(v) + unitOf.unit);
    // The amount is brought to a fitting unit first and then added with units in mind, because the
    // balance may be held in another unit.
    EXPECT_EQ(mgrGame::getPlayerItemMoney(),
              mgrGame::addItemMoneyPrice(before, mgrGame::adaptItemMoneyPrice(v, unitOf.unit)));
    EXPECT_EQ(amount("2"), 0);
}

TEST(PrizeTemplate, TheScalePriceLeadsOnlyWhenItIsWorthTheMostUnitsIncluded) {
    struct Case {
        const char* name;
        ItemMoney speed, scale, capacity;
        bool scaleWins;
    };
    // Mantissas mislead across units: 1.2M is 1200K and beats 950K, although 1.2 is the smallest
    // number in its row. In the same way a capacity of 1.2M keeps a scale price of 900K from
    // leading.
    const Case cases[] = {
        {"scale largest", {450, "K"}, {900, "K"}, {800, "K"}, true},
        {"scale not the largest", {500, "K"}, {300, "K"}, {800, "K"}, false},
        {"a smaller mantissa in a larger unit", {900, "K"}, {1.2f, "M"}, {950, "K"}, true},
        {"capacity in a larger unit beats a larger mantissa", {450, "K"}, {900, "K"}, {1.2f, "M"}, false},
        {"all equal", {5, ""}, {5, ""}, {5, ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capacity takes part in the comparison but is not returned: with 500K, 300K and 800K
        // the result is the speed price of 500K.
        EXPECT_EQ(PanelPrize::prizeTemplate(c.speed, c.scale, c.capacity), c.scaleWins ? c.scale : c.speed);
    }
}

} // namespace
} // namespace panel_test

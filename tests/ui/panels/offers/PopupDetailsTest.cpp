// What single popups show and count: the flying-saucer revive's countdown on the fixed
// clock, the payout's amount and text, the free skin's display and button exchange, the
// skin unlock's texts and order, and the add-time offer's time-end pictures.
#include "tests/ui/panels/offers/OfferFixture.h"

#include "ui/panels/offers/PanelAdDialog.h"
#include "ui/panels/offers/PanelAdUnlockNewSkin.h"
#include "ui/panels/offers/PanelAddTime.h"
#include "ui/panels/offers/PanelFreeSkin.h"
#include "ui/panels/offers/PanelMode19Revive.h"
#include "ui/panels/offers/PanelOutputMoney.h"

#include "framework/config/cop_db.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

namespace offer_test {
namespace {

using Strings = std::vector<std::string>;

// Sixty frames make one second on this clock, so frame counts in these tests read as times: 90
// frames are 1.5 s.
class PopupDetails : public OfferTest {
protected:
    // Seconds on the fixed clock.
    void seconds(int n) { runFrames(60 * n); }
};

// The timer ticks once a second. Ticks one to five write 4 down to 0, and the sixth declines for
// the player, so zero stays visible for a whole second.
TEST_F(PopupDetails, Mode19CountdownShowsFourToZeroThenDeclinesAtSixSeconds) {
    int closes = 0, revives = 0;
    auto p = openLoaded<PanelMode19Revive>(PanelMode19ReviveContext([&] { ++revives; }, [&] { ++closes; }));
    ASSERT_TRUE(p->labelLeftTime);
    EXPECT_EQ(p->labelLeftTime->text(), "剩余5秒"); // the package's text until the first tick
    Strings shown;
    // Half a second past each tick.
    for (int s = 1; s <= 5; ++s) {
        // The first step is 1.5 s and the others 1 s, so the label is read at 1.5, 2.5 and so on
        // up to 5.5 s. Reading between ticks keeps the result from depending on which frame a tick
        // lands on.
        runFrames(s == 1 ? 90 : 60);
        shown.push_back(p->labelLeftTime->text());
    }
    EXPECT_EQ(shown, (Strings{"剩余4秒", "剩余3秒", "剩余2秒", "剩余1秒", "剩余0秒"}));
    EXPECT_FALSE(p->isClosed());
    EXPECT_EQ(closes, 0);
    // Now at 6.5 s, past the sixth tick.
    runFrames(60);
    EXPECT_TRUE(p->isClosed());
    // Running out of time goes the same way as a decline: the close callback runs once and the
    // revive callback not at all.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(revives, 0);
    EXPECT_FALSE(p->loopTimer.isRunning());
}

// Once the ad is asked for, time must not decline the offer behind the player's back, whether the
// ad then succeeds or fails.
TEST_F(PopupDetails, Mode19AdTapStopsTheCountdownWhateverTheAdDoes) {
    struct Case {
        int code; // the ad's result
        int revives, closesBeforeOk;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}}) {
        SCOPED_TRACE(c.code);
        channel->sent.clear();
        int closes = 0, revives = 0;
        panel_test::Messages bus({"MSG_UFO_GAME_REVIVE"});
        auto p = openLoaded<PanelMode19Revive>(PanelMode19ReviveContext([&] { ++revives; }, [&] { ++closes; }));
        // 3.5 s hold three ticks, which take the label from 5 to 2.
        runFrames(3 * 60 + 30);
        EXPECT_EQ(p->labelLeftTime->text(), "剩余2秒");
        click(p->buttonAd);
        EXPECT_EQ(requestedNames(), Strings{"mode19_game_revive"});
        answerLast(c.code);
        // Far longer than the three ticks that were left, so a countdown still running would have
        // closed the popup and raised closes.
        seconds(10);
        // Delivers posted messages before the bus is counted.
        QKEventDispatcher::Update();
        EXPECT_EQ(revives, c.revives);
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(bus.count("MSG_UFO_GAME_REVIVE"), static_cast<size_t>(c.revives));
        EXPECT_EQ(p->isClosed(), c.code == 1);
        if (c.code == 1) continue;
        EXPECT_EQ(p->labelLeftTime->text(), "剩余2秒"); // stopped for good
        // After a failed ad the popup is still usable, and the decline button runs the close
        // callback for the first time.
        click(p->buttonOk);
        EXPECT_TRUE(p->isClosed());
        EXPECT_EQ(closes, 1);
    }
}

// Closing from outside is no decline: the timer must stop and the close callback must not run, not
// even seconds later.
TEST_F(PopupDetails, Mode19DisposalStopsTheCountdown) {
    int closes = 0;
    auto p = openLoaded<PanelMode19Revive>(PanelMode19ReviveContext(nullptr, [&] { ++closes; }));
    seconds(2);
    ASSERT_TRUE(p->loopTimer.isRunning());
    p->close(true);
    EXPECT_FALSE(p->loopTimer.isRunning());
    seconds(10);
    EXPECT_EQ(closes, 0);
}

// The offer is four times the payout, moved to the next unit at a thousand: 250K times 4 is 1000K
// and becomes 1M, and plain 300 becomes 1.2K. The label writes the decimal point as an underscore.
TEST_F(PopupDetails, PayoutOffersFourTimesInTheLargestUnitAndPaysItOnce) {
    struct Case {
        ItemMoney payout;
        const char* text;
        ItemMoney paid;
    };
    const Case cases[] = {
        {{2.5f, "K"}, "+10K", {10.0f, "K"}},
        {{0.3f, ""}, "+1_2", {1.2f, ""}}, // plain money is paid in whole units
        {{250.0f, "K"}, "+1M", {1.0f, "M"}},   // not +1000K
        {{0.625f, "M"}, "+2_5M", {2.5f, "M"}},
        {{300.0f, ""}, "+1_2K", {1.2f, "K"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from the same money, so before and expected are not affected by earlier
        // payouts.
        resetProgress();
        const ItemMoney before = mgrGame::getPlayerItemMoney();
        auto p = openLoaded<PanelOutputMoney>(PanelOutputMoneyContext(c.payout));
        ASSERT_TRUE(p->labelRewardNum && p->ctx);
        EXPECT_EQ(p->labelRewardNum->text(), c.text);
        EXPECT_EQ(p->ctx->moneyItem.unit, c.paid.unit);
        // The amounts are floats; 0.3 times 4, for one, need not equal 1.2 exactly.
        EXPECT_NEAR(p->ctx->moneyItem.pirce, c.paid.pirce, 1e-4);
        // The record the popup holds carries the offered amount.
        EXPECT_EQ(std::any_cast<PanelOutputMoneyContext>(p->context).moneyItem, p->ctx->moneyItem);
        click(p->button_ad);
        // Taken before the answer so that its userData can be sent a second time, which makes the
        // repeated result match the popup's own request.
        auto sent = channel->sentOf("/c/openAdv");
        answerLast();
        // The channel repeats its answer: nothing more is paid.
        channel->reply("/c/openAdvResult", Json{{"code", 1}, {"userData", sent.back()["userData"]}, {"msg", "x"}});
        step();
        EXPECT_TRUE(p->isClosed());
        // The expected sum comes from the same adding function the game uses, so its rounding is
        // the same on both sides. A second payment would show up as twice the offer.
        const ItemMoney expected = mgrGame::addItemMoneyPrice(before, c.paid);
        EXPECT_EQ(mgrGame::getPlayerItemMoney().unit, expected.unit);
        EXPECT_NEAR(mgrGame::getPlayerItemMoney().pirce, expected.pirce, 1e-4);
    }
}

// The cases sit on the edges: counts 1 and 3 are exchanged, 4 and 6 are not, and with the toutiao
// flag off even count 1 keeps the normal places.
TEST_F(PopupDetails, FreeSkinExchangesItsButtonsForTheFirstThreeOfEverySixOffers) {
    db::cop_db::b_exchange_free_skin_dialog_btn = 1;
    struct Case {
        int toutiao, count, gray;
        bool exchanged;
    };
    const Case cases[] = {
        {1, 1, 0, true}, {1, 3, 0, true}, {1, 4, 0, false}, {1, 6, 0, false}, {0, 1, 0, false}, {1, 2, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("toutiao " + std::to_string(c.toutiao) + " count " + std::to_string(c.count) + " gray " +
                     std::to_string(c.gray));
        // These flags and the counter are static and shared, so every case sets all three before
        // it opens its popup.
        db::cop_db::b_toutiao_ad_close_style = c.toutiao;
        db::cop_db::b_gray_native_banner_go_btn = c.gray;
        mgrGame::freeSkinAlertCount = c.count;
        auto p = openLoaded<PanelFreeSkin>(PanelFreeSkinContext(602, nullptr));
        ASSERT_TRUE(p->button_no && p->button_ad && p->buttonClose && p->groupBtns);
        // Exchanged, button_no goes to 460 - 220 = 240 and button_ad to 198 - 220 = -22; otherwise
        // both stay where the package put them.
        const float closeX = 460, adX = 198, noX = 238; // as the package item places them
        EXPECT_FLOAT_EQ(p->button_no->x(), c.exchanged ? closeX - 220 : noX);
        EXPECT_FLOAT_EQ(p->button_ad->x(), c.exchanged ? adX - 220 : adX);
        // A horizontal group places its children itself and would undo positions set by hand, so
        // the exchanged group must have no layout.
        EXPECT_EQ(p->groupBtns->layout(), c.exchanged ? wexa::GroupLayout::None : wexa::GroupLayout::Horizontal);
        // In the gray style buttonGiveup takes over the visible decline, though button_no is still
        // moved as the position check above shows.
        if (c.gray == 1) {
            EXPECT_FALSE(p->button_no->visible());
            EXPECT_TRUE(p->buttonGiveup->visible());
        }
        p->close(true);
    }
}

// Covers the skin's icon, name and light, the tip that depends on the diamond setting, and the two
// looping animations up to their end with the popup.
TEST_F(PopupDetails, FreeSkinShowsItsSkinAndTheAttributeTipOnlyWithDiamonds) {
    for (int diamond : {0, 1}) {
        SCOPED_TRACE(diamond);
        db::cop_db::b_use_diamond = diamond;
        auto p = openLoaded<PanelFreeSkin>(PanelFreeSkinContext(602, nullptr));
        EXPECT_EQ(p->loaderIcon->url(), "ui://skin/icon602");
        EXPECT_EQ(p->labelSkinName->text(), "火焰");
        EXPECT_TRUE(p->imageLight->visible());
        EXPECT_EQ(p->groupAttrTip->visible(), diamond == 1);
        EXPECT_EQ(p->labelAttrValue->text(), diamond == 1 ? "+12.5%" : "");
        EXPECT_EQ(p->labelAttrTypeTip->text(), diamond == 1 ? "的金币" : "");
        p->close(true);
    }
    // A row that hides the light: hidden, still turning; the icon pulses linearly.
    auto p = openLoaded<PanelFreeSkin>(PanelFreeSkinContext(603, nullptr));
    // This row's icon is a file path, while 602's is a package item; the loader gets either form.
    EXPECT_EQ(p->loaderIcon->url(), "Assets/Game/res/skin/icon603.png");
    EXPECT_FALSE(p->imageLight->visible());
    ASSERT_TRUE(p->seqLoopLight && p->seqLoopIcon);
    runFrames(300); // 5 s: half the 10 s turn; 0.2 s into the icon's fifth 1.2 s cycle
    // The light turns 36 degrees a second, 0.6 a frame, so the tolerance allows about two frames
    // of drift.
    EXPECT_NEAR(p->imageLight->rotation(), 180.0f, 1.5f);
    // The icon grows by 0.1 in 0.3 s, so after 0.2 s it should be at about 1.067. A quadratic
    // ease-out would already be at 1.089, outside the tolerance.
    EXPECT_NEAR(p->loaderIcon->scaleX(), 1.0f + 0.1f * (0.2f / 0.3f), 0.012f); // linear, not eased
    // Copies of the pointers, so both animations can still be asked about after the popup is
    // closed.
    auto light = p->seqLoopLight, icon = p->seqLoopIcon;
    p->close(true);
    EXPECT_TRUE(light->isKilled());
    EXPECT_TRUE(icon->isKilled());
}

// First the second text line for each kind of attribute: a percentage, a plain number, seconds,
// and no value at all for 605. Then the order of the steps after a successful ad.
TEST_F(PopupDetails, SkinUnlockTextsAndTheOrderOfItsSuccess) {
    struct Case {
        int skin;
        const char* desc2;
    };
    for (const Case c : {Case{602, "获得威力+7%"}, Case{603, "获得速度+5"}, Case{604, "获得时间+4s"}, Case{605, "获得"}}) {
        auto p = openLoaded<PanelAdUnlockNewSkin>(PanelAdUnlockNewSkinContext(c.skin, nullptr));
        EXPECT_EQ(p->labelDesc1->text(), "解锁皮肤");
        EXPECT_EQ(p->labelDesc2->text(), c.desc2) << c.skin;
        p->close(true);
    }
    const int inUse = mgrGame::getUsingSkinId();
    std::vector<std::string> order;
    // Declared ahead of the assignment because the callback reads p. It runs only after the ad's
    // success, when p has long been set.
    std::shared_ptr<PanelAdUnlockNewSkin> p;
    p = openLoaded<PanelAdUnlockNewSkin>(PanelAdUnlockNewSkinContext(602, [&] {
        order.push_back(std::string("callback, owned ") + (mgrGame::isUnlockedSkinId(602) ? "yes" : "no") +
                        ", got panels " + std::to_string(gotNewSkin.size()) + ", closed " +
                        (p->isClosed() ? "yes" : "no"));
    }));
    click(p->buttonAd);
    EXPECT_EQ(requested().back().param, std::nullopt);
    answerLast();
    // The skin is already owned and the follow-up panel already requested when the callback runs,
    // and the popup closes last. An opener may therefore read the new ownership in its callback.
    EXPECT_EQ(order, Strings{"callback, owned yes, got panels 1, closed no"});
    ASSERT_EQ(gotNewSkin.size(), 1u);
    const auto& got = std::any_cast<const PanelGotNewSkinContext&>(gotNewSkin[0]);
    EXPECT_EQ(got.skinId, 602);
    // The follow-up panel gets no callback, since the popup has run the opener's itself; passing
    // it on would run it twice.
    EXPECT_FALSE(got.callback);
    settle(); // the close animation
    EXPECT_TRUE(p->isClosed());
    EXPECT_EQ(mgrGame::getUsingSkinId(), inUse); // not put in use
}

// The second pair of pictures belongs to mode 28 at time end only. Mode 28 without time end uses
// the first icon, and then without the time-end image.
TEST_F(PopupDetails, AddTimeShowsTheTimeEndPicturesOfItsMode) {
    struct Case {
        int mode;
        bool timeEnd;
        bool first, second; // timeIcon + imageTimeEnd, timeIcon2 + imageTimeEnd2
    };
    for (const Case c : {Case{28, true, false, true}, Case{20, true, true, false}, Case{28, false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.timeEnd ? " time end" : ""));
        mgrGame::usingModeId = c.mode;
        auto p = openLoaded<PanelAddTime>(PanelAddTimeContext(nullptr, c.timeEnd));
        EXPECT_EQ(p->timeIcon->visible(), c.first);
        EXPECT_EQ(p->timeIcon2->visible(), c.second);
        EXPECT_EQ(p->imageTimeEnd->visible(), c.first && c.timeEnd);
        EXPECT_EQ(p->imageTimeEnd2->visible(), c.second);
        p->close(true);
    }
}

TEST_F(PopupDetails, AdQuestionShowsItsTextAndAsksForItsPoint) {
    auto p = openLoaded<PanelAdDialog>(PanelAdDialogContext("看个广告?", "ask_point", nullptr, nullptr));
    EXPECT_EQ(p->text_desc->text(), "看个广告?");
    EXPECT_EQ(p->panelLayer, PANEL_LAYER::UI_TOP);
    click(p->button_yes);
    EXPECT_EQ(requestedNames(), Strings{"ask_point"});
    // Both callbacks are null here, so the failed ad must also get by without one.
    answerLast(0); // failed: stays
    settle();
    EXPECT_FALSE(p->isClosed());
}

} // namespace
} // namespace offer_test

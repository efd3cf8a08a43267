// Each popup's roads: asking for its ad, its own success (after a success of another
// request of the same point and an unsolicited one, both ignored), and its decline; and
// what a popup that needs its context does without it.
#include "tests/ui/panels/offers/OfferFixture.h"

#include "ui/panels/offers/PanelAdDialog.h"
#include "ui/panels/offers/PanelAdUnlockNewSkin.h"
#include "ui/panels/offers/PanelAddDeskTop.h"
#include "ui/panels/offers/PanelAddTime.h"
#include "ui/panels/offers/PanelAddTimeSmallMan.h"
#include "ui/panels/offers/PanelFreeSkin.h"
#include "ui/panels/offers/PanelLevelupCapacity.h"
#include "ui/panels/offers/PanelLevelupScale.h"
#include "ui/panels/offers/PanelLevelupSpeed.h"
#include "ui/panels/offers/PanelMode19Revive.h"
#include "ui/panels/offers/PanelOutputMoney.h"
#include "ui/panels/offers/PanelSuperDoubleUFO.h"
#include "ui/panels/offers/PanelSuperRevive.h"
#include "ui/panels/offers/PanelSuperStart.h"

#include "framework/event/BASE_MSG.h"

#include <optional>

namespace offer_test {
namespace {

// Callbacks and the messages the popups post, in the order they happen.
struct Events : IEventListener {
    // Callbacks and messages share this one list, so comparing it with a road's expectation checks
    // their relative order as well as that each happened once.
    std::vector<std::string> list;
    // The message names are string literals, so the pointer m captured by each handler stays valid
    // after the loop. The "msg:" prefix keeps a message apart from a callback that was pushed
    // under a plain word.
    Events() {
        for (const char* m : {"MSG_SMALL_MAN_GAME_REVIVE", "MSG_UFO_GAME_REVIVE", "MSG_BATTLE_GAME_REVIVE",
                              "GAME_STAGE_REFRESH", "MSG_SHOW_CONTINUE_UI"})
            QKEventDispatcher::RegisterEvent(m, this, [this, m](const std::any&) { list.push_back(std::string("msg:") + m); });
    }
    // The listener counts as valid for as long as the object exists; a test keeps its Events on
    // the stack while it drives the popup.
    bool isListenerValid() override { return true; }
    // Makes a callback that appends its label when the popup runs it. The label is copied into the
    // closure because it is needed long after push() returned, while the Events object is held by
    // pointer and must outlive the callback.
    std::function<void()> push(std::string what) {
        return [this, what] { list.push_back(what); };
    }
};

using Strings = std::vector<std::string>;

// One row of the table both road tests walk. The rows are filled by position, so a new field or
// another field order means changing every row in roads().
struct Road {
    std::string name;
    std::function<std::shared_ptr<PanelBase>(Events&)> open;
    std::function<wexa::Node*(PanelBase&)> adButton;
    std::function<wexa::Node*(PanelBase&)> declineButton;
    std::string point;
    // Compared exactly with the request's param: nullopt means the request must carry none, which
    // is not the same as an empty string.
    std::optional<std::string> param;
    // The complete lists expected in Events. An empty one is a check too: the popup must call back
    // nothing and post none of the watched messages.
    Strings afterSuccess, afterDecline;
    std::string successState; // the progress state after the own success
};

// Turns a pointer to a button member into a finder that works on any PanelBase. Buttons declared
// in PanelOffer need the popup named explicitly, as in
// field<PanelAddTime>(&PanelOffer::button_ad), because deduction would choose PanelOffer as P.
template <class P>
std::function<wexa::Node*(PanelBase&)> field(wexa::Button* P::*member) {
    // The member is read only when the finder runs, so it gives the button of the popup at hand,
    // which must be loaded by then. A popup of another class makes the reference cast throw
    // std::bad_cast.
    return [member](PanelBase& p) -> wexa::Node* { return dynamic_cast<P&>(p).*member; };
}

// Holds the table of roads and the helpers that build it, so that one loop can drive popups of
// different classes.
class OfferRoads : public OfferTest {
protected:
    // Wraps openLoaded for one popup class. The context is built at each opening from that round's
    // Events, so its callbacks write to the right list; passing nullptr as ctx opens the popup
    // with an empty std::any.
    template <class P>
    std::function<std::shared_ptr<PanelBase>(Events&)> opener(std::function<std::any(Events&)> ctx) {
        return [this, ctx](Events& ev) -> std::shared_ptr<PanelBase> { return openLoaded<P>(ctx ? ctx(ev) : std::any{}); };
    }
    // What the popups may change of the player's progress.
    static std::string state() {
        // Money, speed level and ownership of skin 602 go into one string, such as "money 0, speed
        // 0, skin602 locked", so a single comparison also catches a popup that changes something
        // it should leave alone.
        const auto& m = mgrGame::getPlayerItemMoney();
        return "money " + offer_frame::generalNumber(m.pirce) + m.unit + ", speed " +
               std::to_string(mgrGame::getHoleRealSpeedLevel()) + ", skin602 " +
               (mgrGame::isUnlockedSkinId(602) ? "owned" : "locked");
    }
    // Call this with the progress at its start: base is read here once, and the rows that spell
    // out their result assume no money, speed level 0 and a locked skin 602.
    std::vector<Road> roads() {
        const std::string base = state();
        // Three rows end in a state other than base: the speed offer reaches level 1, the payout
        // pays four times 2.5K, which is 10K, and PanelAdUnlockNewSkin gives the skin.
        // PanelFreeSkin leaves 602 locked and only runs its callback. The two skin popups share
        // the point "unlock_skin", but only PanelFreeSkin sends the skin id as param.
        // PanelAddDeskTop has no row because its button asks for a shortcut, not an ad.
        return {
            {"PanelAddTime", opener<PanelAddTime>([](Events& e) { return PanelAddTimeContext(e.push("cancel"), true); }),
             field<PanelAddTime>(&PanelOffer::button_ad), field<PanelAddTime>(&PanelOffer::buttonClose), "add_time",
             std::nullopt, {}, {"cancel"}, base},
            {"PanelAddTimeSmallMan",
             opener<PanelAddTimeSmallMan>([](Events& e) { return PanelAddTimeSmallManContext(e.push("callback")); }),
             field(&PanelAddTimeSmallMan::buttonAd), field(&PanelAddTimeSmallMan::buttonOk), "mode18_super_revive",
             std::nullopt, {"msg:MSG_SMALL_MAN_GAME_REVIVE"}, {"callback"}, base},
            {"PanelMode19Revive",
             opener<PanelMode19Revive>([](Events& e) { return PanelMode19ReviveContext(e.push("revive"), e.push("close")); }),
             field(&PanelMode19Revive::buttonAd), field(&PanelMode19Revive::buttonOk), "mode19_game_revive", std::nullopt,
             {"revive", "msg:MSG_UFO_GAME_REVIVE"}, {"close"}, base},
            {"PanelSuperRevive", opener<PanelSuperRevive>(nullptr), field(&PanelSuperRevive::buttonAd),
             field(&PanelSuperRevive::buttonOk), "mode13_super_revive", std::nullopt, {"msg:MSG_BATTLE_GAME_REVIVE"},
             {"msg:GAME_STAGE_REFRESH", "msg:MSG_SHOW_CONTINUE_UI"}, base},
            {"PanelLevelupCapacity", opener<PanelLevelupCapacity>(nullptr),
             field<PanelLevelupCapacity>(&PanelOffer::button_ad), field<PanelLevelupCapacity>(&PanelOffer::button_no),
             "add_capacity", std::nullopt, {}, {}, base},
            {"PanelLevelupScale", opener<PanelLevelupScale>(nullptr), field<PanelLevelupScale>(&PanelOffer::button_ad),
             field<PanelLevelupScale>(&PanelOffer::buttonGiveup), "add_hole_scale", std::nullopt, {}, {}, base},
            {"PanelLevelupSpeed", opener<PanelLevelupSpeed>(nullptr), field<PanelLevelupSpeed>(&PanelOffer::button_ad),
             field<PanelLevelupSpeed>(&PanelOffer::buttonContinueClose), "extral_get_money", std::nullopt, {}, {},
             "money 0, speed 1, skin602 locked"},
            {"PanelFreeSkin", opener<PanelFreeSkin>([](Events& e) { return PanelFreeSkinContext(602, e.push("callback")); }),
             field<PanelFreeSkin>(&PanelOffer::button_ad), field<PanelFreeSkin>(&PanelOffer::buttonClose), "unlock_skin",
             "602", {"callback"}, {"callback"}, base},
            {"PanelOutputMoney",
             opener<PanelOutputMoney>([](Events&) { return PanelOutputMoneyContext(ItemMoney{2.5f, "K"}); }),
             field<PanelOutputMoney>(&PanelOffer::button_ad), field<PanelOutputMoney>(&PanelOffer::buttonGiveup),
             "extral_get_money", std::nullopt, {}, {}, "money 10K, speed 0, skin602 locked"},
            {"PanelSuperStart", opener<PanelSuperStart>([](Events& e) { return PanelSuperStartContext(e.push("callback")); }),
             field<PanelSuperStart>(&PanelOffer::button_ad), field<PanelSuperStart>(&PanelOffer::button_no),
             "add_hole_capacity_start", std::nullopt, {"callback"}, {"callback"}, base},
            {"PanelSuperDoubleUFO",
             opener<PanelSuperDoubleUFO>([](Events& e) { return PanelSuperDoubleUFOContext(e.push("callback")); }),
             field(&PanelSuperDoubleUFO::buttonAd), field(&PanelSuperDoubleUFO::buttonOk), "mode19_attr_double",
             std::nullopt, {"callback"}, {"callback"}, base},
            {"PanelAdUnlockNewSkin",
             opener<PanelAdUnlockNewSkin>([](Events& e) { return PanelAdUnlockNewSkinContext(602, e.push("callback")); }),
             field(&PanelAdUnlockNewSkin::buttonAd), field(&PanelAdUnlockNewSkin::buttonOk), "unlock_skin",
             std::nullopt, {"callback"}, {"callback"}, "money 0, speed 0, skin602 owned"},
            {"PanelAdDialog",
             opener<PanelAdDialog>([](Events& e) {
                 // The decline callback comes before the accept callback in this context. The ad
                 // point is whatever the opener passes in, so the row expects the same "ask_point"
                 // back in the request.
                 return PanelAdDialogContext("看个广告?", "ask_point", e.push("cancel"), e.push("sure"));
             }),
             field(&PanelAdDialog::button_yes), field(&PanelAdDialog::button_no), "ask_point", std::nullopt, {"sure"},
             {"cancel"}, base},
        };
    }
};

// Puts two requests for the same point in flight, the other screen's and the popup's, and checks
// that the popup reacts to the result of its own request and not to the point's name.
TEST_F(OfferRoads, OwnSuccessClosesAndOthersAreIgnored) {
    for (auto& r : roads()) {
        SCOPED_TRACE(r.name);
        Events ev;
        // With the channel emptied, the other screen's request becomes the first one sent, which
        // answer(0) below relies on.
        channel->sent.clear();
        // Another screen asked for the same point first and is still waiting.
        ASSERT_TRUE(mgrAdv::dispatchAdv(r.point, r.param));
        // Read before the popup opens, so a change made by merely opening it would also fail the
        // comparison below.
        const std::string before = state();
        auto p = r.open(ev);
        ASSERT_TRUE(p->isLoaded());
        // Some popups ask for a grid ad while they load, so the tap is measured against the count
        // at this moment and not against a fixed number.
        const size_t asked = requested().size();
        click(r.adButton(*p));
        // Exactly one new request, even though one for the same point is still waiting for its
        // answer.
        ASSERT_EQ(requested().size(), asked + 1);
        EXPECT_EQ(requested().back().advName, r.point);
        EXPECT_EQ(requested().back().param, r.param);

        // A success message no result sent, then the other screen's success.
        QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{r.point, r.param});
        answer(0);
        // Gives a close animation time to finish; without it a popup that had wrongly begun to
        // close could still pass as open.
        settle();
        EXPECT_FALSE(p->isClosed());
        EXPECT_TRUE(ev.list.empty());
        EXPECT_EQ(state(), before);

        answerLast(); // its own
        settle();
        EXPECT_TRUE(p->isClosed());
        // The whole list is compared, so a callback that ran twice or in another order fails here.
        EXPECT_EQ(ev.list, r.afterSuccess);
        EXPECT_EQ(state(), r.successState);
        // The next rows expect absolute results such as "money 10K", so money, speed level and
        // skins must not carry over from this one.
        resetProgress();
        // PanelAdUnlockNewSkin's success adds a context here; it is dropped before the next round.
        gotNewSkin.clear();
    }
}

// Walks the same table through the decline buttons. Nothing of the progress may change, and the
// popup's ad point must not be asked for at any moment, opening included.
TEST_F(OfferRoads, DeclineRunsItsCallbackAndAsksNothing) {
    for (auto& r : roads()) {
        SCOPED_TRACE(r.name);
        Events ev;
        // Leaves only this popup's own requests in the lists checked below.
        channel->sent.clear();
        const std::string before = state();
        auto p = r.open(ev);
        ASSERT_TRUE(p->isLoaded());
        click(r.declineButton(*p));
        settle();
        EXPECT_TRUE(p->isClosed());
        EXPECT_EQ(ev.list, r.afterDecline);
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(requestedNames().empty() || r.name == "PanelLevelupScale" || r.name == "PanelFreeSkin" ||
                    r.name == "PanelOutputMoney") // only their grid ads
            << ::testing::PrintToString(requestedNames());
        // Also covers the three popups excused above: they may ask for a grid ad, but not for the
        // point behind their ad button.
        for (const auto& n : requestedNames()) EXPECT_NE(n, r.point);
    }
}

// Takes one popup through three taps: refused by the ratio, failed by the ad, and then successful.
// Neither setback may close it or use up its button.
TEST_F(OfferRoads, RefusedOrFailedAdLeavesThePopupOpenForAnotherTry) {
    auto p = openLoaded<PanelLevelupScale>();
    // A ratio of 0 makes the point unavailable, so the next tap must send nothing.
    setRatio("add_hole_scale", 0);
    click(p->button_ad);
    // The offer may have asked for its grid ad while loading; anything beyond that one name would
    // come from the refused tap.
    EXPECT_TRUE(requestedNames().empty() || requestedNames() == Strings{"panel_level_up_scale_grid_ad"});
    setRatio("add_hole_scale", 100);
    click(p->button_ad);
    answerLast(0); // the ad fails
    settle();
    EXPECT_FALSE(p->isClosed());
    // The third tap must send a fresh request; if the failed one still counted as pending,
    // answerLast would have nothing new to answer.
    click(p->button_ad);
    answerLast(1);
    EXPECT_TRUE(p->isClosed());
}

// The capacity offer has two points. It asks for "add_capacity" when that is allowed, as its row
// in roads() shows, and falls back to "infinite_capacity" otherwise.
TEST_F(OfferRoads, CapacityOfferAsksForTheCapacityPointAllowedAtTheTap) {
    auto p = openLoaded<PanelLevelupCapacity>();
    // Changed after the popup has loaded, so a choice made on opening would still ask for
    // "add_capacity" and fail.
    setRatio("add_capacity", 0);
    click(p->button_ad);
    EXPECT_EQ(requestedNames(), Strings{"infinite_capacity"});
    answerLast();
    EXPECT_TRUE(p->isClosed());

    // Neither allowed: the tap does nothing and the popup can still be declined.
    setRatio("infinite_capacity", 0);
    // "add_capacity" is still at 0 from above, so this second popup has no point left to ask for.
    auto q = openLoaded<PanelLevelupCapacity>();
    click(q->button_ad);
    // The channel was not cleared, so the one name here is the first popup's request and the
    // second tap added none.
    EXPECT_EQ(requestedNames(), Strings{"infinite_capacity"});
    click(q->buttonClose);
    EXPECT_TRUE(q->isClosed());
}

// With no level left to sell, the popup closes while loading and leaves a warning. It is a normal
// state of the game, unlike the missing contexts below, which are logged as errors.
TEST_F(OfferRoads, SpeedOfferAtTheTopLevelClosesBeforeAskingAnything) {
    mgrGame::upgradeHoleSpeedLevel(2); // levels 0 to 2 exist
    ASSERT_EQ(mgrGame::getHoleRealSpeedLevel(), 2);
    auto p = openLoaded<PanelLevelupSpeed>();
    EXPECT_TRUE(p->isClosed());
    EXPECT_TRUE(requestedNames().empty());
    EXPECT_TRUE(log().contains("top speed level", kestle::LogLevel::Warning));
}

// Runs each popup that cannot work without a context twice, with none and with one of a foreign
// type, and expects a different error line for each.
TEST_F(OfferRoads, PopupsThatNeedTheirContextCloseWithAnErrorLineWithoutIt) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<PanelBase>(std::any)> open;
    };
    // A lambda cannot be handed a bare type here, so the popup class travels in an empty
    // std::type_identity value and is read back from the argument's type. The result has one
    // signature for all popups and fits into the table.
    auto o = [this](auto tag) {
        using P = typename decltype(tag)::type;
        return [this](std::any ctx) -> std::shared_ptr<PanelBase> { return openLoaded<P>(std::move(ctx)); };
    };
    // PanelAddTime, PanelMode19Revive and PanelSuperDoubleUFO are left out because they run
    // without a context; the next test covers them.
    const Case cases[] = {
        {"PanelAddTimeSmallMan", o(std::type_identity<PanelAddTimeSmallMan>{})},
        {"PanelFreeSkin", o(std::type_identity<PanelFreeSkin>{})},
        {"PanelOutputMoney", o(std::type_identity<PanelOutputMoney>{})},
        {"PanelSuperStart", o(std::type_identity<PanelSuperStart>{})},
        {"PanelAdUnlockNewSkin", o(std::type_identity<PanelAdUnlockNewSkin>{})},
        {"PanelAdDialog", o(std::type_identity<PanelAdDialog>{})},
    };
    for (const auto& c : cases) {
        for (std::any ctx : {std::any{}, std::any{std::string("not a context")}}) {
            SCOPED_TRACE(std::string(c.name) + (ctx.has_value() ? " other class" : " none"));
            // Otherwise the line logged by the previous case could satisfy the check for this one.
            log().clear();
            channel->sent.clear();
            // ctx is passed as a copy, so has_value() still tells the two cases apart when the
            // expected line is chosen below.
            auto p = c.open(ctx);
            EXPECT_TRUE(p->isClosed());
            EXPECT_TRUE(log().contains(ctx.has_value() ? "a context of another class" : "opened with no context",
                                       kestle::LogLevel::Error));
            // Grid ads count as well: the context is checked before the popup asks for anything.
            EXPECT_TRUE(requestedNames().empty());
        }
    }
    // A skin without a row, and an ad question without an ad point, are no usable context.
    auto skin = openLoaded<PanelAdUnlockNewSkin>(PanelAdUnlockNewSkinContext(999, nullptr));
    EXPECT_TRUE(skin->isClosed());
    auto question = openLoaded<PanelAdDialog>(PanelAdDialogContext("?", "", nullptr, nullptr));
    EXPECT_TRUE(question->isClosed());
    // Skin 999 has no row here either, but this popup must still run its callback, exactly once,
    // because the opener waits for it before going on.
    int called = 0;
    auto free = openLoaded<PanelFreeSkin>(PanelFreeSkinContext(999, [&called] { ++called; }));
    EXPECT_TRUE(free->isClosed());
    EXPECT_EQ(called, 1); // the opener goes on
}

// The counterpart of the test above: here a missing context only means that there is no callback
// to run, and both ways of closing must cope with that.
TEST_F(OfferRoads, PopupsWithAnOptionalContextRunWithoutOne) {
    auto addTime = openLoaded<PanelAddTime>();
    click(addTime->buttonClose);
    EXPECT_TRUE(addTime->isClosed());
    auto revive = openLoaded<PanelMode19Revive>();
    click(revive->buttonOk);
    EXPECT_TRUE(revive->isClosed());
    // Even a context of a foreign type is treated as none here, where the popups in the table
    // above would close with an error.
    auto ufo = openLoaded<PanelSuperDoubleUFO>(std::string("other"));
    EXPECT_FALSE(ufo->isClosed());
    click(ufo->buttonAd);
    answerLast();
    EXPECT_TRUE(ufo->isClosed());
}

// Accepting asks the platform for the shortcut and then closes; declining only closes.
TEST_F(OfferRoads, DesktopPromptAsksForTheShortcutThenCloses) {
    auto p = openLoaded<PanelAddDeskTop>();
    EXPECT_EQ(p->panelLayer, PANEL_LAYER::UI_TOP);
    click(p->buttonGo);
    EXPECT_EQ(channel->count("/c/installShortcut"), 1u);
    settle();
    EXPECT_TRUE(p->isClosed());
    auto q = openLoaded<PanelAddDeskTop>();
    click(q->buttonClose);
    settle();
    EXPECT_TRUE(q->isClosed());
    // The count still includes the first popup's request, so 1 means that declining added none.
    EXPECT_EQ(channel->count("/c/installShortcut"), 1u);
}

} // namespace
} // namespace offer_test

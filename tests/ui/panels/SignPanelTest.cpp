// The sign-in calendar: the free and the tenfold video signing of the due day over day
// changes and a clock moved back, a skin day, signing ahead, and videos that must pay
// nothing (late, repeated, or not asked for by the panel).
#include "tests/ui/panels/GamePanelsFixture.h"

#include "ui/panels/PanelGotNewSkin.h"
#include "ui/panels/PanelSign.h"
#include "ui/widgets/CustomGoldBarMain.h"
#include "ui/widgets/CustomItemSign.h"

#include "framework/event/BASE_MSG.h"
#include "platform/kestle/Clock.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/InputSim.h"
#include "progress/sign/mgrSign.h"
#include "services/adv/AdvUserData.h"

#include <chrono>

namespace panel_test {
namespace {

constexpr int64_t kDay = 24 * 3600;

class SignPanelTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        mgrSign::reset();
        wexa::Factory::bind<CustomItemSign>(CustomItemSign::URL);
        wexa::Factory::bind<CustomItemSignLarge>(CustomItemSignLarge::URL);
        wexa::Factory::bind<CustomGoldBarMain>(CustomGoldBarMain::URL);
    }
    void TearDown() override {
        mgrSign::reset();
        GamePanelsTest::TearDown();
    }
    // Days 1 to 5: 1 and 2 items, 3 a skin day with an extra item, 4 an item, 5 a skin
    // day without one that may be signed ahead.
    void startWith(Json day3 = {}, Json day5 = {}) {
        Json c = {{"adv_db", {{"ad_sign", videoRow("ad_sign")}, {"ad_advance_sign", videoRow("ad_advance_sign")}}},
                  {"item_db", {{"1", {{"id", "1"}, {"icon", "ui://base/icon_diamond"}}},
                               {"2", {{"id", "2"}, {"icon", "ui://base/icon_coin"}}}}},
                  {"skin_template_db", {{"605", {{"id", "605"}, {"icon", "ui://skin/icon_skin605"}}},
                                        {"606", {{"id", "606"}, {"icon", "ui://skin/icon_skin606"}}}}}};
        auto day = [&](int d, Json row) {
            Json r = {{"id", std::to_string(d)}, {"rewardItemId", "2"}, {"count", 50 * d}};
            if (row.is_object()) r.update(row);
            c["sign_db"][std::to_string(d)] = r;
        };
        day(1, {});
        day(2, {{"rewardItemId", "1"}});
        day(3, day3.is_null() ? Json{{"rewardItemId", "2"}, {"count", 50}} : day3);
        day(4, {});
        day(5, day5.is_null() ? Json{{"bSkin", true}, {"rewardItemId", "606"}, {"bCanAdvanceSign", true}} : day5);
        start(c);
        mgrSign::loadRecord();
    }
    std::shared_ptr<PanelSign> openSign() {
        auto p = openLoaded<PanelSign>();
        runFrames(30); // past the opening animation
        return p;
    }
    // A later start of the app, `days` calendar days on.
    void nextStart(int64_t days) {
        kestle::Clock::advance(std::chrono::seconds(days * kDay));
        mgrSign::loadRecord();
    }
    static std::vector<int> pages(const PanelSign& p) {
        std::vector<int> out;
        for (auto* it : p.items) out.push_back(it && it->signStateCtrl ? it->signStateCtrl->selectedIndex() : -1);
        return out;
    }
    static void fakeSuccess(const std::string& adv, const std::string& param) {
        AdvUserData fake{adv, param};
        QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, fake);
    }
};

TEST_F(SignPanelTest, FreeSigningPaysTheDueDayOnceADayAcrossDayChanges) {
    startWith();
    auto p = openSign();
    EXPECT_EQ(p->buttonSign->title(), "签到");
    EXPECT_TRUE(p->buttonAd->visible());
    EXPECT_EQ(pages(*p), (std::vector<int>{2, 0, 0, 0, 3}));
    ASSERT_TRUE(wexa::input::click(*p->buttonSign));
    EXPECT_EQ(amount("2"), 50);
    EXPECT_EQ(p->buttonSign->title(), "关闭");
    EXPECT_FALSE(p->buttonAd->visible());
    EXPECT_EQ(pages(*p), (std::vector<int>{1, 0, 0, 0, 3}));
    // A second tap closes; it pays nothing more.
    ASSERT_TRUE(wexa::input::click(*p->buttonSign));
    runFrames(30);
    EXPECT_TRUE(p->isClosed());
    EXPECT_EQ(amount("2"), 50);

    // The same day, later: nothing is due.
    nextStart(0);
    p = openSign();
    EXPECT_EQ(p->buttonSign->title(), "关闭");
    EXPECT_FALSE(p->buttonAd->visible());
    p->close(true);

    // The next day, day 2 is due and pays diamonds.
    nextStart(1);
    p = openSign();
    EXPECT_EQ(pages(*p), (std::vector<int>{1, 2, 0, 0, 3}));
    ASSERT_TRUE(wexa::input::click(*p->buttonSign));
    EXPECT_EQ(amount("1"), 100);
    p->close(true);

    // The clock moved back a day: no day is due again before the last signing's day.
    nextStart(-1);
    p = openSign();
    EXPECT_EQ(p->buttonSign->title(), "关闭");
    ASSERT_TRUE(wexa::input::click(*p->buttonSign));
    EXPECT_EQ(amount("1"), 100);
    EXPECT_EQ(amount("2"), 50);
    EXPECT_FALSE(mgrSign::isSigned(3));
}

TEST_F(SignPanelTest, TheVideoPaysTenTimesOnceAndALateOrRepeatedSuccessPaysNothing) {
    startWith();
    // Days 1 and 2 signed on earlier days; day 3 is due.
    ASSERT_TRUE(mgrSign::setSign(1));
    nextStart(1);
    ASSERT_TRUE(mgrSign::setSign(2));
    nextStart(1);
    ASSERT_EQ(mgrSign::getCurDay(), 3);
    auto p = openSign();
    ASSERT_TRUE(p->buttonAd->visible());
    ASSERT_TRUE(wexa::input::click(*p->buttonAd));
    runFrames(70); // the debug answer comes 1 s later
    EXPECT_EQ(amount("2"), 500);
    EXPECT_TRUE(mgrSign::isSigned(3));
    EXPECT_EQ(pages(*p)[2], 1);
    EXPECT_EQ(p->buttonSign->title(), "关闭");
    EXPECT_FALSE(p->buttonAd->visible());
    // A success nobody asked for, or a repeat of the answered one, pays nothing.
    fakeSuccess("ad_sign", "3");
    fakeSuccess("ad_sign", "4");
    EXPECT_EQ(amount("2"), 500);
    EXPECT_FALSE(mgrSign::isSigned(4));
}

TEST_F(SignPanelTest, AVideoAnsweredAfterTheDayWasSignedForFreePaysNothing) {
    startWith();
    auto p = openSign();
    ASSERT_TRUE(wexa::input::click(*p->buttonAd));
    ASSERT_TRUE(wexa::input::click(*p->buttonSign)); // signed for free while the video plays
    EXPECT_EQ(amount("2"), 50);
    runFrames(70);
    EXPECT_EQ(amount("2"), 50);
}

TEST_F(SignPanelTest, SkinDaysUnlockTheSkinAndMultiplyOnlyTheirExtraItem) {
    startWith(Json{{"bSkin", true}, {"rewardItemId", "605"}, {"rewardItemId2", "1"}, {"count2", 7}});
    ASSERT_TRUE(mgrSign::setSign(1));
    nextStart(1);
    ASSERT_TRUE(mgrSign::setSign(2));
    nextStart(1);
    auto p = openSign();
    ASSERT_TRUE(p->buttonAd->visible());
    ASSERT_TRUE(wexa::input::click(*p->buttonAd));
    runFrames(70);
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(605));
    EXPECT_EQ(amount("1"), 70);
    auto popup = Director::findPanel<PanelGotNewSkin>();
    ASSERT_NE(popup, nullptr);
}

TEST_F(SignPanelTest, ASkinDayWithoutExtraItemHasNoVideoAndItsFreeSigningOpensThePopup) {
    startWith(Json{}, Json{{"bSkin", true}, {"rewardItemId", "606"}});
    for (int d = 1; d <= 4; ++d) {
        ASSERT_TRUE(mgrSign::setSign(d));
        nextStart(1);
    }
    ASSERT_EQ(mgrSign::getCurDay(), 5);
    auto p = openSign();
    EXPECT_FALSE(p->buttonAd->visible());
    ASSERT_TRUE(wexa::input::click(*p->buttonSign));
    EXPECT_TRUE(mgrGame::isUnlockedSkinId(606));
    EXPECT_NE(Director::findPanel<PanelGotNewSkin>(), nullptr);
    // Everything signed: the main button closes, no video, no day due.
    EXPECT_EQ(p->buttonSign->title(), "关闭");
    EXPECT_FALSE(p->buttonAd->visible());
    for (int page : pages(*p)) EXPECT_NE(page, 2);
}

TEST_F(SignPanelTest, ALaterDaySignedAheadPaysItsSingleRewardOnce) {
    startWith(Json{}, Json{{"rewardItemId", "1"}, {"count", 30}, {"bCanAdvanceSign", true}});
    auto p = openSign();
    ASSERT_EQ(pages(*p)[4], 3);
    ASSERT_TRUE(wexa::input::click(*p->items[4]->buttonAdvanceSign));
    runFrames(70);
    EXPECT_TRUE(mgrSign::isSigned(5));
    EXPECT_EQ(amount("1"), 30);
    EXPECT_EQ(pages(*p), (std::vector<int>{2, 0, 0, 0, 1}));
    // Signing ahead leaves the due day due.
    ASSERT_TRUE(wexa::input::click(*p->buttonSign));
    EXPECT_EQ(amount("2"), 50);
    fakeSuccess("ad_advance_sign", "4");
    EXPECT_EQ(amount("1"), 30);
}

} // namespace
} // namespace panel_test

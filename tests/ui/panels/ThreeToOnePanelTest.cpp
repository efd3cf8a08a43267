// The three-in-one boost offer: what one video grants per mode, and that a success
// grants only as the answer to this panel's own open request. When the main game panel
// opens it: ThreeToOneOfferTest.cpp.
#include "tests/ui/panels/UpgradePanelsFixture.h"

#include "ui/panels/PanelGotNewSkin.h"
#include "ui/panels/PanelThreeToOne.h"
#include "ui/panels/PanelUpgradeSuccessDialog.h"

#include "framework/event/BASE_MSG.h"
#include "platform/wexa/InputSim.h"

namespace panel_test {
namespace {

// Plays the offer panel over the real ad road with a scripted channel at its end. A test opens the
// panel in one mode, taps the watch button, reads the request's userData back from the channel and
// answers it itself, so an answer can come twice, fail, or belong to a request the panel never
// made. What was granted is read from the progression statics, the item bag and the statistics
// counters. These are shared by all cases of a test, so a loop over cases has to put them back
// first.
class ThreeToOneTest : public UpgradePanelsTest {
protected:
    // Mode and ad ratio are statics and are set before the panel loads. The ratio becomes 100 of
    // 100, so the ad manager's draw cannot refuse the request that a later tap makes.
    std::shared_ptr<PanelThreeToOne> openOffer(int mode) {
        mgrGame::setUsingModeId(mode);
        setAdAvailable(true);
        auto p = openLoaded<PanelThreeToOne>();
        runFrames(1);
        return p;
    }
    // A failed ASSERT here leaves only this helper, not the test that called it. A caller that
    // needs the request therefore checks that its userData is not empty.
    void tapWatch(PanelThreeToOne& p) {
        ASSERT_NE(p.buttonSeeThree, nullptr);
        EXPECT_TRUE(wexa::input::click(*p.buttonSeeThree));
    }
    static bool isOpen(const std::shared_ptr<PanelThreeToOne>& p) { return !p->isClosed() && !p->isDisposed(); }
};

TEST_F(ThreeToOneTest, TheThreePanelsBuildWithAllTheirExportedNodes) {
    // Cleared so that the search for missing nodes sees only what these three loads wrote.
    log().clear();
    auto three = openLoaded<PanelThreeToOne>();
    auto dialog = openLoaded<PanelUpgradeSuccessDialog>(PanelUpgradeSuccessDialogContext{1, 1});
    auto skin = openLoaded<PanelGotNewSkin>(PanelGotNewSkinContext{601, nullptr});
    EXPECT_FALSE(log().contains("exported node", kestle::LogLevel::Error));
    EXPECT_EQ(three->PANEL_NAME(), "PanelThreeToOne");
    EXPECT_EQ(dialog->PANEL_NAME(), "升级成功弹窗");
    EXPECT_EQ(skin->PANEL_NAME(), "恭喜获得新皮肤");
    EXPECT_NE(three->groupBtns, nullptr);
    EXPECT_NE(skin->groupBtns, nullptr);
    EXPECT_NE(dialog->buttonNativeBannerGo, nullptr);
}

TEST_F(ThreeToOneTest, OneVideoRaisesScaleSpeedAndTakesTheMagnetOnce) {
    struct Case {
        int mode;
        int speedBefore;     // permanent speed level set before the offer (2 is the top)
        int magnetBefore;
        int speedAfter;
        int scaleAfter;
        int stagedScale, stagedSpeed;
        int magnetAfter;
        const char* stageViewId;
    };
    // Mind the column order: speed comes before scale in the results, but scale before speed in
    // the staged pair. Mode 26 reads speed 2, scale 3, staged scale 3, staged speed 2: the whole
    // rise sits in the staged fields. In mode 14 both levels rise by 1 and the staged fields stay
    // 0.
    const Case cases[] = {
        {14, 0, 1, 1, 1, 0, 0, 0, "70001"},
        {14, 2, 1, 2, 1, 0, 0, 0, "70001"}, // speed table at its top: speed stays, scale rises
        {20, 0, 0, 1, 1, 0, 0, 0, "100001"}, // no magnet item held: nothing taken
        {24, 0, 1, 1, 1, 0, 0, 0, "120001"},
        {26, 0, 1, 2, 3, 3, 2, 0, "130001"}, // staged bonus of the stage: +3 scale, +2 speed
        {28, 0, 1, 2, 3, 3, 2, 0, "140001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " speed " + std::to_string(c.speedBefore));
        // Without these resets a case would inherit the levels and event counts of the one before.
        // Both mode 14 cases report stage view 70001, so the second would count 2 events instead
        // of 1.
        mgrGame::resetStatics();
        mgrGame::currSaveInfo = mgrGame::SaveInfo{};
        GameStatistics::reset();
        mgrGame::setUsingModeId(c.mode);
        if (c.speedBefore > 0) mgrGame::upgradeHoleSpeedLevel(c.speedBefore);
        // The main game panel has shown the levels at the start of play (the first read
        // of a boss-style mode creates its entry).
        mgrGame::getHoleRealSpeedLevel();
        mgrGame::getHoleRealScaleLevel();
        // The bag belongs to the fixture and is not touched by the resets above, so the magnet
        // amount is written outright for each case.
        mItem::Inst->setItem(PanelThreeToOne::MAGNET_ITEM_ID, c.magnetBefore);
        auto p = openOffer(c.mode);
        tapWatch(*p);
        // This text identifies the request. It is kept because the same request is answered again
        // further down.
        const std::string request = lastRequestUserData();
        ASSERT_FALSE(request.empty());
        EXPECT_TRUE(isOpen(p)); // waits for the video

        answerAd(request, 1);
        EXPECT_FALSE(isOpen(p));
        EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), c.speedAfter);
        EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), c.scaleAfter);
        EXPECT_EQ(mgrGame::fishBossStagingAppendHoleScaleLevel, c.stagedScale);
        EXPECT_EQ(mgrGame::fishBossStagingAppendHoleSpeedLevel, c.stagedSpeed);
        EXPECT_EQ(amount(PanelThreeToOne::MAGNET_ITEM_ID), c.magnetAfter);
        EXPECT_EQ(commonEvents("90000", c.stageViewId, "0"), 1);

        // The channel repeats its answer, and the bus carries the success once more.
        mItem::Inst->setItem(PanelThreeToOne::MAGNET_ITEM_ID, 1);
        // The magnet was put back to 1 because with none held nothing is taken, and a second grant
        // would leave no trace in the bag.
        answerAd(request, 1);
        // Goes straight onto the bus, past the channel and the ad manager, so the panel side alone
        // has to ignore it.
        QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, *AdvUserData::parse(request));
        EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), c.scaleAfter);
        EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), c.speedAfter);
        EXPECT_EQ(amount(PanelThreeToOne::MAGNET_ITEM_ID), 1);
        EXPECT_EQ(commonEvents("90000", c.stageViewId, "0"), 1);
    }
}

TEST_F(ThreeToOneTest, SuccessesThatAnswerNoRequestOfThePanelGrantNothing) {
    auto p = openOffer(14);
    struct Delivery {
        const char* what;
        std::function<void()> send;
    };
    // All deliveries go to the same open panel with no reset between them, so a wrong grant by one
    // also fails the checks of those after it. The lambdas capture by reference and run inside
    // this test only.
    const Delivery deliveries[] = {
        {"unsolicited channel answer",
         [&] { answerAd(AdvUserData{"levelup_hole_Three", std::nullopt}.toJsonText(), 1); }},
        {"unsolicited bus message",
         [&] { QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{"levelup_hole_Three", "PanelThreeToOne#1"}); }},
        {"answer to another requester of the same point",
         [&] {
             // A real request with a real answer, made by the test instead of the panel. The ad
             // point matches, so the point's name alone must not be enough for a grant.
             ASSERT_TRUE(mgrAdv::dispatchAdv(PanelThreeToOne::ADV_NAME));
             answerAd(lastRequestUserData(), 1);
         }},
        {"another point's success", [&] {
             // This point draws on the same ratio key as the panel's own, so the ratio set in
             // openOffer lets it through too.
             ASSERT_TRUE(mgrAdv::dispatchAdv("ad_start_stronger"));
             answerAd(lastRequestUserData(), 1);
         }},
    };
    for (const auto& d : deliveries) {
        SCOPED_TRACE(d.what);
        d.send();
        EXPECT_TRUE(isOpen(p));
        EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 0);
        EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), 0);
        EXPECT_EQ(amount(PanelThreeToOne::MAGNET_ITEM_ID), 1);
    }
    // Shows that the panel did receive a success and turned it down. The checks in the loop would
    // also pass if nothing had ever reached it.
    EXPECT_TRUE(log().contains("answers no request of this popup"));
}

TEST_F(ThreeToOneTest, AFailedVideoLeavesTheOfferOpenAndDecliningChangesNothing) {
    auto p = openOffer(14);
    tapWatch(*p);
    const std::string request = lastRequestUserData();
    // Code 0 is the failed video, where 1 is the watched one. The panel must stay open so that the
    // player can still try again or decline.
    answerAd(request, 0);
    EXPECT_TRUE(isOpen(p));
    // The failed request cannot be answered a second time with a success.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, *AdvUserData::parse(request));
    EXPECT_TRUE(isOpen(p));
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 0);

    ASSERT_NE(p->buttonThreeBack, nullptr);
    EXPECT_TRUE(wexa::input::click(*p->buttonThreeBack));
    EXPECT_FALSE(isOpen(p));
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 0);
    EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), 0);
    EXPECT_EQ(amount(PanelThreeToOne::MAGNET_ITEM_ID), 1);
    EXPECT_TRUE(log().contains("---> on_click_buttonThreeBack"));
}

TEST_F(ThreeToOneTest, TwoWatchTapsAreTwoRequestsAndTheFirstAnswerClosesTheOffer) {
    auto p = openOffer(14);
    tapWatch(*p);
    const std::string first = lastRequestUserData();
    // Calls the handler directly, so the second request does not depend on the button taking
    // another click while the first is open.
    p->on_click_buttonSeeThree();
    EXPECT_EQ(p->openRequests(), 2u);
    answerAd(first, 1);
    EXPECT_FALSE(isOpen(p));
    // One level each, not two: the second request is still unanswered when the offer closes, and
    // it adds nothing.
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 1);
    EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), 1);
}

} // namespace
} // namespace panel_test

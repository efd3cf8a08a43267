// The stage result panel built from the main package over a started progression state:
// the money and diamond modes, the amount shown being the amount paid, the doubling
// video, the continue-style close, the button move for the banner, and one continuation
// per panel.
#include "tests/progress/ProgressFixture.h"
#include "tests/ui/panels/PanelFixture.h"

#include "ui/panels/PanelResultSuccess.h"

#include "services/adv/AdvUserData.h"
#include "services/adv/mgrAdv.h"

#include "progress/mgrGame.h"
#include "progress/video/mgrVideoRecorder.h"

#include "framework/config/build_config.h"
#include "framework/config/cop_db.h"
#include "framework/view/Director.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Json.h"
#include "platform/wexa/Package.h"

namespace {

class ResultPanel : public progress_test::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        panel_test::resetPanels(); // also drops the configuration: load it again
        progress_test::loadConfig(progress_test::defaultConfig());
        ViewBase::setPackageLoader([](const std::string& address, SuccessCallback done) {
            kestle::Engine::current()->post([address, done] { done(wexa::Package::addPackage(address) != nullptr); });
        });
        Director::init();
        startBagAndTimers();
        startGame();
    }
    void TearDown() override {
        build_config::DEBUG_MODE = false;
        mgrAdv::reset();
        mgrVideoRecorder::resetStatics();
        panel_test::resetPanels();
        ViewBase::setPackageLoader(nullptr);
        ProgressFixture::TearDown();
    }
    std::shared_ptr<PanelResultSuccess> open(ItemMoney money) {
        // The label is read as the panel continues: after that it is closed and its
        // nodes are gone.
        PanelResultSuccessContext c{money, [this] {
                                        ++continued;
                                        if (auto shown = last.lock(); shown && shown->labelRewardNum)
                                            labelAtContinue = shown->labelRewardNum->text();
                                    }};
        auto p = Director::openPanel<PanelResultSuccess>(c);
        last = p;
        for (int i = 0; i < 60 && !p->isLoaded(); ++i) step();
        EXPECT_TRUE(p->isLoaded());
        return p;
    }
    static bool shown(wexa::Node* n) { return n && n->visible(); }
    int diamonds() const { return mItem::Inst->getItemAmount("1"); }

    int continued = 0;
    std::weak_ptr<PanelResultSuccess> last;
    std::string labelAtContinue;
};

TEST_F(ResultPanel, MoneyModeShowsTheNormalisedRewardAndOkPaysExactlyThat) {
    struct Case {
        ItemMoney given;
        const char* label;
        ItemMoney paid;
    };
    const Case cases[] = {
        {{12.5f, "K"}, "+12.5K", {12.5f, "K"}},
        {{7, ""}, "+7", {7, ""}},
        // Not normalised by its opener: shown and paid as 1.2K, not +1200 and 1_2K.
        {{1200, ""}, "+1.2K", {1.2f, "K"}},
        {{0.5f, "M"}, "+500K", {500, "K"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        mgrGame::getPlayerItemMoney() = ItemMoney{};
        continued = 0;
        auto p = open(c.given);
        ASSERT_TRUE(p->labelRewardNum);
        EXPECT_EQ(p->labelRewardNum->text(), c.label);
        EXPECT_TRUE(shown(p->resNode->getChild("iconMoney")));
        EXPECT_FALSE(shown(p->resNode->getChild("iconDiamond")));
        // Default switches: OK shown, continue, ad and share hidden, buttons where laid out.
        EXPECT_TRUE(shown(p->buttonOk));
        EXPECT_FALSE(shown(p->buttonContinueClose));
        EXPECT_FALSE(shown(p->buttonAd));
        EXPECT_FALSE(shown(p->buttonShare));
        EXPECT_FLOAT_EQ(p->groupBtns->y(), p->_oriBtnsPosY);
        p->on_click_buttonOk();
        EXPECT_EQ(mgrGame::getPlayerItemMoney(), c.paid);
        EXPECT_EQ(continued, 1);
        p->on_click_buttonOk(); // a second tap on the closing panel pays nothing more
        EXPECT_EQ(mgrGame::getPlayerItemMoney(), c.paid);
        EXPECT_EQ(continued, 1);
        step();
    }
}

TEST_F(ResultPanel, DiamondModePaysOneHundredOrTwoHundredForTheVideoOnce) {
    db::cop_db::b_use_diamond = 1;
    const int before = diamonds();
    auto p = open({3, "K"});
    EXPECT_EQ(p->labelRewardNum->text(), "+100");
    EXPECT_FALSE(shown(p->resNode->getChild("iconMoney")));
    EXPECT_TRUE(shown(p->resNode->getChild("iconDiamond")));
    EXPECT_FALSE(shown(p->buttonAd)); // the ad point is not available here
    // Another ad point's success changes nothing.
    QKEventDispatcher::DispatchEventImm("ADV_SHOW_SUC", AdvUserData{"result_other", {}, false, 1});
    EXPECT_EQ(diamonds(), before);
    EXPECT_EQ(continued, 0);
    // Nor does a success of its own point that answers no request of the panel.
    QKEventDispatcher::DispatchEventImm("ADV_SHOW_SUC", AdvUserData{PanelResultSuccess::AD_DOUBLE_DIAMOND, {}, false, 1});
    EXPECT_EQ(diamonds(), before);
    EXPECT_EQ(continued, 0);
    p->on_click_buttonOk();
    EXPECT_EQ(diamonds(), before + 100);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), ItemMoney{});
}

TEST_F(ResultPanel, DoublingPaysOnlyTheAnswerToItsOwnRequestOnce) {
    // The doubling point as a video on the demo channel, which answers after a second.
    kestle::Json doc = kestle::Json::parse(progress_test::defaultConfig());
    doc["adv_db"][PanelResultSuccess::AD_DOUBLE_DIAMOND] = {{"advName", PanelResultSuccess::AD_DOUBLE_DIAMOND},
                                                            {"advType", "video"}};
    progress_test::loadConfig(doc.dump());
    build_config::DEBUG_MODE = true;
    db::cop_db::b_use_diamond = 1;
    const int before = diamonds();
    auto p = open({3, "K"});
    EXPECT_TRUE(shown(p->buttonAd));

    // Another screen's request of the same point is answered: the panel pays nothing.
    ASSERT_TRUE(mgrAdv::dispatchAdv(PanelResultSuccess::AD_DOUBLE_DIAMOND));
    for (int i = 0; i < 70; ++i) step();
    EXPECT_EQ(diamonds(), before);
    EXPECT_EQ(continued, 0);

    p->on_click_buttonAd();
    for (int i = 0; i < 70; ++i) step();
    EXPECT_EQ(diamonds(), before + 200);
    EXPECT_EQ(labelAtContinue, "+200");
    EXPECT_EQ(continued, 1);
}

TEST_F(ResultPanel, ContinueStyleCloseShowsContinueAndPaysTheShownReward) {
    db::cop_db::b_word_continue_close_ui = 1;
    auto p = open({4, "M"});
    EXPECT_FALSE(shown(p->buttonOk));
    EXPECT_TRUE(shown(p->buttonContinueClose));
    p->on_click_buttonContinueClose();
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), (ItemMoney{4, "M"}));
    EXPECT_EQ(continued, 1);
}

TEST_F(ResultPanel, ButtonsMoveDownForTheBannerAndComeBackOnlyWhenItShows) {
    db::cop_db::b_result_suc_to_bottom = 1;
    // Not past the minimum engine time: nothing moves.
    auto early = open({1, ""});
    EXPECT_FLOAT_EQ(early->groupBtns->y(), early->_oriBtnsPosY);
    early->close(true);
    runFrames(80, 0.5f); // 40 s of engine time
    // Within the banner interval (from the process start): the buttons stay down.
    auto p = open({1, ""});
    EXPECT_FLOAT_EQ(p->groupBtns->y(), PanelResultSuccess::kBtnsBottomY);
    runFrames(4, 0.5f);
    EXPECT_FLOAT_EQ(p->groupBtns->y(), PanelResultSuccess::kBtnsBottomY);
    EXPECT_FLOAT_EQ(mgrGame::fResultSucBtnRecoverTime, 0.0f);
    p->close(true);
    runFrames(60, 0.5f); // past 60 s
    auto q = open({1, ""});
    EXPECT_FLOAT_EQ(q->groupBtns->y(), PanelResultSuccess::kBtnsBottomY);
    runFrames(4, 0.5f);
    EXPECT_FLOAT_EQ(q->groupBtns->y(), q->_oriBtnsPosY);
    EXPECT_GT(mgrGame::fResultSucBtnRecoverTime, 60.0f);
}

TEST_F(ResultPanel, ShareNeedsFifteenRecordedSecondsAndOneRequestAtATime) {
    db::cop_db::b_result_show_video_share = 1;
    db::cop_db::isSupportRecordShare = true;
    mgrVideoRecorder::_userOpenVideoRecord = true;
    struct Case {
        int32_t recorded;
        bool shareShown;
    };
    for (const Case c : {Case{14, false}, Case{15, true}}) {
        SCOPED_TRACE(c.recorded);
        mgrVideoRecorder::lastRecordVideoTime = c.recorded;
        progress_test::MessageLog msgs({"UI_SHOW_TIP", "MSG_REFRESH_MAIN_SHARE_VIDEO_STATUS"});
        auto p = open({1, ""});
        EXPECT_EQ(shown(p->buttonShare), c.shareShown);
        p->on_click_buttonShare();
        QKEventDispatcher::Update();
        if (!c.shareShown) {
            ASSERT_EQ(msgs.payloads.size(), 1u);
            EXPECT_EQ(std::any_cast<std::string>(msgs.payloads[0]), "录屏时长不足15秒");
            EXPECT_FALSE(p->bSharePrepare);
            continue;
        }
        EXPECT_TRUE(p->bSharePrepare);
        EXPECT_EQ(msgs.count("MSG_REFRESH_MAIN_SHARE_VIDEO_STATUS"), 1u);
        p->on_click_buttonShare(); // pending: only the toast
        EXPECT_EQ(std::any_cast<std::string>(msgs.payloads.back()), "分享中");
        QKEventDispatcher::DispatchEventImm("SDK_VIDEO_SHARE_FAIL");
        EXPECT_FALSE(p->bSharePrepare);
    }
}

} // namespace

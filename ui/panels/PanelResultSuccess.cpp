/*
 * Shows a finished stage's reward, pays it once and hands control back to the opener. onLoaded()
 * copies the context, fills the label and sets up ads, events and sharing; from then on the panel
 * waits for a button or an ad message. OK and the continue button pay through payShownReward() and
 * then call finish(); a doubling video pays in onMsgAdvShow() and calls finish() too. These routes
 * share the finished_ flag, which must be tested before a payment, because paying itself does not
 * look at it.
 */
#include "ui/panels/PanelResultSuccess.h"

#include "ui/panels/mgrAlert.h"

#include "services/adv/AdvUserData.h"
#include "services/adv/mgrAdv.h"
#include "services/channel/mgrSdk.h"

#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "progress/video/mgrVideoRecorder.h"

#include "framework/config/cop_db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/task/TaskManager.h"
#include "framework/timer/Timer.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/wexa/Transition.h"

#include <charconv>

namespace {
constexpr const char* kDiamondItem = "1";
// result_suc_btn_up_switchs: minimum engine time, banner interval, chance, delay.
int switchAt(size_t i, int fallback) {
    const auto& v = db::cop_db::result_suc_btn_up_switchs;
    // Missing entries take the caller's default: a list of {20, 90} gives 20 and 90 for the first
    // two, then 100 for the chance and 1 for the delay.
    return i < v.size() ? v[i] : fallback;
}
} // namespace

void PanelResultSuccess::registerOpener() {
    ProgressPanels::registerPanel(stage_panels::PANEL_RESULT_SUCCESS,
                                  [](std::any c) { Director::openPanelByWait<PanelResultSuccess>(std::move(c)); });
}

std::string PanelResultSuccess::rewardText(const ItemMoney& money) {
    char buf[64];
    // The longest float in fixed form needs fewer than 64 characters, so the result is used
    // without an error check.
    auto r = std::to_chars(buf, buf + sizeof buf, money.pirce, std::chars_format::fixed);
    std::string n(buf, r.ptr);
    // Zeros are cut only after a decimal point; without this test "100" would shrink to "1".
    if (n.find('.') != std::string::npos) {
        while (!n.empty() && n.back() == '0') n.pop_back();
        if (!n.empty() && n.back() == '.') n.pop_back();
    }
    return "+" + n + money.unit;
}

void PanelResultSuccess::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "imageShine", imageShine);
    ExportViewTool::bindNode(*resNode, src, "imageStar01", imageStar01);
    ExportViewTool::bindNode(*resNode, src, "imageStar02", imageStar02);
    ExportViewTool::bindNode(*resNode, src, "imageStar03", imageStar03);
    ExportViewTool::bindNode(*resNode, src, "imageGoodWord", imageGoodWord);
    ExportViewTool::bindNode(*resNode, src, "LRT_comMoney", LRT_comMoney);
    ExportViewTool::bindButton(*resNode, src, "buttonOk", buttonOk, [this] { on_click_buttonOk(); });
    ExportViewTool::bindButton(*resNode, src, "buttonAd", buttonAd, [this] { on_click_buttonAd(); });
    ExportViewTool::bindButton(*resNode, src, "buttonNativeBannerGo", buttonNativeBannerGo,
                               [this] { on_click_buttonNativeBannerGo(); });
    ExportViewTool::bindButton(*resNode, src, "buttonContinueClose", buttonContinueClose,
                               [this] { on_click_buttonContinueClose(); });
    ExportViewTool::bindButton(*resNode, src, "buttonShare", buttonShare, [this] { on_click_buttonShare(); });
    ExportViewTool::bindNode(*resNode, src, "labelRewardNum", labelRewardNum);
    ExportViewTool::bindNode(*resNode, src, "groupBtns", groupBtns);
    ExportViewTool::bindNode(*resNode, src, "graphEffHolder", graphEffHolder);
}

void PanelResultSuccess::onAddPreLoadRes(TaskManager& task) {
    PanelBase::onAddPreLoadRes(task);
    // The effect's load answers (with or without the effect), so a missing effect never
    // keeps the panel from opening.
    task.addPrefab(effPath);
}

bool PanelResultSuccess::diamondMode() const { return db::cop_db::b_use_diamond == 1; }

void PanelResultSuccess::onLoaded() {
    if (auto* c = std::any_cast<PanelResultSuccessContext>(&context)) ctx = *c;
    // Shown and paid as one normalised amount.
    ctx.itemMoney = mgrGame::adaptItemMoneyPrice(ctx.itemMoney.pirce, ctx.itemMoney.unit);
    // Saved before the group can move; bannerStep() puts it back here.
    if (groupBtns) _oriBtnsPosY = groupBtns->y();
    const float t = kestle::Time::realtimeSinceStartup();

    bool moved = false;
    if (db::cop_db::b_result_suc_to_bottom == 1 && t > float(switchAt(0, 30))) {
        mgrAdv::closeAdv(AD_BANNER);
        if (groupBtns) groupBtns->setY(kBtnsBottomY);
        moved = true;
        auto self = std::static_pointer_cast<PanelResultSuccess>(panelSelf());
        // The timer holds only a weak pointer, so it neither keeps a closed panel alive nor
        // touches one that is gone. It passes on t, so the banner interval is measured at the
        // panel's opening, not at the timer's call.
        std::weak_ptr<PanelResultSuccess> weak = self;
        Timer::callLater(float(switchAt(3, 1)), [weak, t] {
            if (auto p = weak.lock()) p->bannerStep(t);
        }, Timer::Owner(resNode.get()));
    }

    auto* iconMoney = resNode->getChild("iconMoney");
    auto* iconDiamond = resNode->getChild("iconDiamond");
    if (diamondMode()) {
        if (labelRewardNum) labelRewardNum->setText("+" + std::to_string(diamondAmount));
        if (iconMoney) iconMoney->setVisible(false);
        if (iconDiamond) iconDiamond->setVisible(true);
        // The doubling button shows only if its ad point is active, and the offer is counted only
        // when it is shown.
        const bool offer = mgrAdv::checkActive(AD_DOUBLE_DIAMOND);
        if (buttonAd) buttonAd->setVisible(offer);
        if (offer) mgrAdv::statisVideoShow(AD_DOUBLE_DIAMOND);
    } else {
        if (iconMoney) iconMoney->setVisible(true);
        if (iconDiamond) iconDiamond->setVisible(false);
        if (labelRewardNum) labelRewardNum->setText(rewardText(ctx.itemMoney));
    }

    // Remembered so that dispose() closes the grid ad only if this panel asked for it.
    bGridAd = mgrAdv::checkActive(AD_GRID);
    if (bGridAd) mgrAdv::dispatchAdv(AD_GRID);
    mgrSound::playSoundById("10206");

    QKEventDispatcher::RegisterEvent("SDK_VIDEO_SHARE_SUC", this, [this](const std::any& d) { onMsgSdkVideoShareSuc(d); });
    QKEventDispatcher::RegisterEvent("SDK_VIDEO_SHARE_FAIL", this, [this](const std::any& d) { onMsgSdkVideoShareFail(d); });
    QKEventDispatcher::RegisterEvent("ADV_SHOW_SUC", this, [this](const std::any& d) { onMsgAdvShow(d); });

    if (!moved)
        if (auto* in = resNode->getTransition("in")) in->play();
    if (graphEffHolder) addEffect(effPath, graphEffHolder, 0, 100);

    const bool continueStyle = db::cop_db::b_word_continue_close_ui == 1;
    if (buttonOk) buttonOk->setVisible(!continueStyle);
    if (buttonContinueClose) buttonContinueClose->setVisible(continueStyle);

    if (db::cop_db::b_result_show_video_share == 1) {
        // Recording stops before the check, so the check sees the finished recording.
        mgrVideoRecorder::stopRecordGameVideo();
        if (mgrVideoRecorder::canShareVideoRecord(true) && buttonShare) buttonShare->setVisible(true);
    }
}

void PanelResultSuccess::bannerStep(float openedAt) {
    // If the draw or the interval test below fails, no banner is asked for and the buttons stay at
    // their lower place.
    if (!Tools::randomEnable(switchAt(2, 100))) return;
    // With a stored time of 100 s and an interval of 60, a panel opened at 150 s fails (150 > 160
    // is false) and one opened at 161 s passes. The time is kept in mgrGame, so it carries over
    // from one panel to the next.
    if (!(openedAt > mgrGame::fResultSucBtnRecoverTime + float(switchAt(1, 60)))) return;
    mgrAdv::dispatchAdv(AD_BANNER, std::nullopt, true);
    mgrGame::fResultSucBtnRecoverTime = openedAt;
    if (groupBtns) groupBtns->setY(_oriBtnsPosY);
}

// Has no guard of its own: each call pays again, so callers test finished_ first.
void PanelResultSuccess::payShownReward() {
    if (diamondMode()) {
        if (mItem::Inst) mItem::Inst->addItem(kDiamondItem, diamondAmount, -1);
    } else {
        mgrGame::addPlayerMoney(ctx.itemMoney);
        // rewardText() puts a plus sign in front; substr(1) drops it for the balance.
        kestle::Log::info("result: paid " + rewardText(ctx.itemMoney) + ", money " + rewardText(mgrGame::getPlayerItemMoney()).substr(1));
    }
    mgrGame::playGetMoneySound();
}

void PanelResultSuccess::finish() {
    // One continuation per panel, whichever button or message gets here first.
    if (finished_) return;
    // Set before the callback runs, so a button or message handled during it finds the panel
    // finished.
    finished_ = true;
    auto cb = ctx.callback;
    if (cb) cb();
    close(false);
}

void PanelResultSuccess::on_click_buttonOk() {
    kestle::Log::info("---> on_click_buttonOk");
    // finish() would stop a second continuation, but not a second payment made before it.
    if (finished_) return;
    payShownReward();
    finish();
}

void PanelResultSuccess::on_click_buttonAd() {
    kestle::Log::info("---> on_click_buttonAd");
    requests.ask(AD_DOUBLE_DIAMOND);
}

void PanelResultSuccess::on_click_buttonContinueClose() {
    kestle::Log::info("---> on_click_buttonContinueClose");
    if (finished_) return;
    payShownReward();
    finish();
}

void PanelResultSuccess::on_click_buttonNativeBannerGo() { kestle::Log::info("---> on_click_buttonNativeBannerGo"); }

void PanelResultSuccess::on_click_buttonShare() {
    kestle::Log::info("---> on_click_buttonShare");
    // Stays set until the failure message clears it; a success hides the button instead.
    if (bSharePrepare) {
        mgrAlert::alertText("分享中");
        return;
    }
    if (mgrVideoRecorder::canShareVideoRecord(true)) {
        // Set before shareVideo(), so a failure reported during that call is not overwritten.
        bSharePrepare = true;
        mgrSdk::shareVideo("", "");
        QKEventDispatcher::DispatchEvent("MSG_REFRESH_MAIN_SHARE_VIDEO_STATUS");
    } else {
        mgrAlert::alertText("录屏时长不足" + std::to_string(mgrVideoRecorder::getShareVideoMinRecordTime(true)) + "秒");
    }
}

void PanelResultSuccess::onMsgAdvShow(const std::any& data) {
    // The pointer form of any_cast gives null for another payload type instead of throwing, and
    // the test below drops it.
    const auto* d = std::any_cast<AdvUserData>(&data);
    // Only the answer to this panel's own request doubles: another screen's success of
    // the same point, a repeated one or one nobody asked for pays nothing.
    if (!d || finished_ || !requests.answers(*d, AD_DOUBLE_DIAMOND)) return;
    // The label shows what is paid while the panel closes.
    if (labelRewardNum) labelRewardNum->setText("+" + std::to_string(diamondAmount * 2));
    // Takes the place of the single reward: payShownReward() is not called, so the total is 200,
    // not 300.
    if (mItem::Inst) mItem::Inst->addItem(kDiamondItem, diamondAmount * 2, -1);
    mgrGame::playGetMoneySound();
    finish();
}

void PanelResultSuccess::onMsgSdkVideoShareSuc(const std::any&) {
    mgrAlert::alertText("分享成功");
    if (buttonShare) buttonShare->setVisible(false);
}

void PanelResultSuccess::onMsgSdkVideoShareFail(const std::any&) { bSharePrepare = false; }

void PanelResultSuccess::dispose() {
    // Closed without a check, since no flag records whether bannerStep() asked for the banner.
    mgrAdv::closeAdv(AD_BANNER);
    if (bGridAd) mgrAdv::closeAdv(AD_GRID);
    PanelBase::dispose();
}

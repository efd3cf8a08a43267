/*
 * Shows one of three timed chests, first as a countdown and then as a reward to collect. Loading
 * checks the chest number, picks the skin fragment on offer and arms the countdown if needed; a
 * one-second timer then watches for the chest's ready item. That item is the shared sign that a
 * chest may be opened: a watched video grants it, the timer switches to the reward page when it is
 * there, and collecting the reward clears it. The static pause flag in mgrGame holds the countdown
 * while a video is requested.
 */
#include "ui/panels/PanelChest.h"

#include "ui/panels/UiAssetAddress.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"
#include "platform/wexa/Tween.h"
#include "progress/ItemAmount.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"
#include "services/statistics/GameStatistics.h"

namespace {

// Accepts null, so a node absent from the package needs no test at each call.
void showNode(wexa::Node* n, bool v) {
    if (n) n->setVisible(v);
}

void setChildText(wexa::Component* c, const char* child, const std::string& t) {
    if (auto* text = c ? dynamic_cast<wexa::Text*>(c->getChild(child)) : nullptr) text->setText(t);
}

} // namespace

// Chests 1, 2 and 3 map to items 803, 804 and 805.
std::string PanelChest::readyItemOf(int chestId) { return std::to_string(802 + chestId); }

// An unknown chest reads as 0, the same value as a chest that is not counting.
int64_t PanelChest::counterOf(int chestId) {
    switch (chestId) {
    case 1: return mgrGame::getChest1DialogOpenTime();
    case 2: return mgrGame::getChest2DialogOpenTime();
    case 3: return mgrGame::getChest3DialogOpenTime();
    default: return 0;
    }
}

void PanelChest::setCounter(int chestId, int64_t value) {
    switch (chestId) {
    case 1: mgrGame::setChest1DialogOpenTime(value); break;
    case 2: mgrGame::setChest2DialogOpenTime(value); break;
    case 3: mgrGame::setChest3DialogOpenTime(value); break;
    default: break;
    }
}

// The configured times for the chests sit at indices 3 to 5 of the list, so chest 1 reads index 3.
// A shorter list falls back to 100, 200 or 300. The fallback does not check its index, so chestId
// must already be within 1 to 3.
int64_t PanelChest::armingTimeOf(int chestId) {
    static const int defaults[] = {100, 200, 300};
    const auto& list = db::cop_db::chest_dialog;
    const size_t i = static_cast<size_t>(2 + chestId);
    if (i < list.size()) return list[i];
    return defaults[chestId - 1];
}

void PanelChest::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "light", light);
    ExportViewTool::bindNode(*resNode, s, "iconSilver", iconSilver);
    ExportViewTool::bindNode(*resNode, s, "iconGold", iconGold);
    ExportViewTool::bindNode(*resNode, s, "iconDiamond", iconDiamond);
    ExportViewTool::bindNode(*resNode, s, "groupBaiyin", groupBaiyin);
    ExportViewTool::bindNode(*resNode, s, "groupHuangjin", groupHuangjin);
    ExportViewTool::bindNode(*resNode, s, "groupZuanshi", groupZuanshi);
    ExportViewTool::bindNode(*resNode, s, "groupTextTip", groupTextTip);
    ExportViewTool::bindNode(*resNode, s, "groupTip", groupTip);
    ExportViewTool::bindNode(*resNode, s, "labelDiamondAmount", labelDiamondAmount);
    ExportViewTool::bindNode(*resNode, s, "labelFragmentAmount", labelFragmentAmount);
    ExportViewTool::bindNode(*resNode, s, "labelFragmentTip", labelFragmentTip);
    ExportViewTool::bindNode(*resNode, s, "labelOpenTime", labelOpenTime);
    ExportViewTool::bindNode(*resNode, s, "comDiamond", comDiamond);
    ExportViewTool::bindNode(*resNode, s, "comFragment", comFragment);
    ExportViewTool::bindButton(*resNode, s, "button_no", button_no, [this] { on_click_button_no(); });
    ExportViewTool::bindButton(*resNode, s, "button_ad", button_ad, [this] { on_click_button_ad(); });
    ExportViewTool::bindButton(*resNode, s, "button_receive", button_receive, [this] { on_click_button_receive(); });
}

void PanelChest::onLoaded() {
    // The pointer form of any_cast yields null for a context of another type, and ctx then keeps
    // its defaults.
    if (const auto* c = std::any_cast<PanelChestContext>(&context)) ctx = *c;
    // Everything below indexes arrays with chestId - 1, so other numbers have to stop here.
    if (ctx.chestId < 1 || ctx.chestId > 3) {
        kestle::Log::error("PanelChest: no chest " + std::to_string(ctx.chestId) + "; closed");
        close(true);
        return;
    }
    stateCtrl = resNode->getController("state");
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_FAIL, this, [this](const std::any&) { onMsgAdvFail(); });
    if (mgrAdv::checkActive(GRID_AD)) {
        // Remembered so that dispose closes the grid ad only if this panel started it.
        bGridAd = true;
        mgrAdv::dispatchAdv(GRID_AD);
    }
    if (light) wexa::Tween::rotate(*light, 360.0f, 6.0f)->setEase(tween::Ease::Linear)->setLoops(-1);
    fillData();
    // A chest opened as ready goes straight to the reward page and needs no timer.
    if (ctx.bOpen) {
        changeToRewardUi();
        return;
    }
    // Fills in the time at once; the loop's first tick comes only a second later.
    refreshTimer();
    countDownTimer = Timer::callLoop(1.0f, [this] { refreshTimer(); }, Timer::Owner(resNode.get()));
    mgrAdv::statisVideoShow(ADV_NAME);
}

void PanelChest::fillData() {
    auto row = db::chest_db(std::to_string(ctx.chestId));
    if (!row) {
        kestle::Log::warning("PanelChest: no chest_db row " + std::to_string(ctx.chestId));
    } else {
        const auto& frags = row->rewardItemId2Arr;
        if (!frags.empty()) {
            const int i = Tools::random(0, static_cast<int>(frags.size()) - 1);
            fragmentItemId = frags[static_cast<size_t>(i)];
            // The two arrays run in parallel: the index that picks the fragment also picks its
            // skin, or 0 when the skin list is shorter.
            skinId = static_cast<size_t>(i) < row->skinIdArr.size() ? row->skinIdArr[static_cast<size_t>(i)] : 0;
        }
        auto skin = db::skin_template_db(std::to_string(skinId));
        const int need = skin ? skin->getWayNeedAmount : 0;
        // The fragment is hidden when there is nothing left to collect. If the skin has no row,
        // need is 0 and a count of zero already passes.
        const bool collected = frags.empty() || progress::itemAmount(std::to_string(fragmentItemId)) >= need ||
                               mgrGame::isUnlockedSkinId(skinId);
        if (collected) {
            showNode(comFragment, false);
            showNode(labelFragmentAmount, false);
            showNode(labelFragmentTip, false);
        } else {
            if (labelFragmentTip) labelFragmentTip->setText((skin ? skin->name : "") + "皮肤碎片");
            setChildText(comFragment, "labelAmount", "+" + std::to_string(row->rewardItemAmount2));
            auto item = db::item_db(std::to_string(fragmentItemId));
            auto* icon = comFragment ? dynamic_cast<wexa::Loader*>(comFragment->getChild("loaderFragmentIcon")) : nullptr;
            // If the address fails the check or the item has no row, the loader keeps the picture
            // it had.
            if (icon && item && ui_address::isSafePictureAddress(item->icon)) icon->setUrl(item->icon);
            showNode(comFragment, true);
        }
        if (labelDiamondAmount) labelDiamondAmount->setText(std::to_string(row->rewardItemAmount1) + "个钻石");
        if (labelFragmentAmount) labelFragmentAmount->setText(std::to_string(row->rewardItemAmount2) + "个");
        setChildText(comDiamond, "labelAmount", "+" + std::to_string(row->rewardItemAmount1));
    }
    // Pages 0 to 2 are the waiting pages of chests 1 to 3; changeToRewardUi uses pages 3 to 5 for
    // the same chests.
    if (stateCtrl) stateCtrl->setSelectedIndex(ctx.chestId - 1);
    wexa::Image* icons[] = {iconSilver, iconGold, iconDiamond};
    tween::SequencePtr* seqs[] = {&seqLoopIconSilver, &seqLoopIconGold, &seqLoopIconDiamond};
    const size_t k = static_cast<size_t>(ctx.chestId - 1);
    if (icons[k]) {
        // Ends an earlier pulse before its handle is overwritten, since two would otherwise scale
        // the same icon.
        offer_frame::killSequence(*seqs[k]);
        *seqs[k] = offer_frame::makeScalePulse(*icons[k], tween::Ease::Linear);
    }
    if (!ctx.bOpen) adaptOpenTime();
}

void PanelChest::adaptOpenTime() {
    // Starts a countdown only when none is running and the chest is not ready, so reopening the
    // panel neither restarts a running time nor re-arms an uncollected chest.
    if (counterOf(ctx.chestId) == 0 && progress::itemAmount(readyItemOf(ctx.chestId)) <= 0)
        setCounter(ctx.chestId, armingTimeOf(ctx.chestId));
}

// Prints the counter but does not lower it. Readiness is noted at the end of one tick and acted on
// in the next, so the page changes a tick after the ready item is seen.
void PanelChest::refreshTimer() {
    if (mgrGame::bPauseTimer) return;
    if (bCanOpen) {
        countDownTimer.stop();
        changeToRewardUi();
        return;
    }
    const int64_t counter = counterOf(ctx.chestId);
    if (counter >= 0 && labelOpenTime) labelOpenTime->setText("开启时间：" + std::to_string(counter) + "s");
    if (progress::itemAmount(readyItemOf(ctx.chestId)) > 0) bCanOpen = true;
}

void PanelChest::changeToRewardUi() {
    if (stateCtrl) stateCtrl->setSelectedIndex(ctx.chestId + 2);
}

void PanelChest::receiveReward() {
    // A second tap before the panel has closed must not pay out again.
    if (received_) return;
    received_ = true;
    auto row = db::chest_db(std::to_string(ctx.chestId));
    if (row && mItem::Inst) {
        const std::string frag = std::to_string(fragmentItemId);
        auto skin = db::skin_template_db(std::to_string(skinId));
        const int need = skin ? skin->getWayNeedAmount : 0;
        // Fragments are added only while the skin still needs some. With 50 needed, 45 held and 5
        // given, the count reaches 50 and the skin is unlocked in the same step; with 50 already
        // held, only the first reward is paid.
        if (fragmentItemId > 0 && progress::itemAmount(frag) < need) {
            mItem::Inst->addItem(frag, row->rewardItemAmount2, -1);
            if (progress::itemAmount(frag) >= need || mgrGame::isUnlockedSkinId(skinId)) {
                if (auto view = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId()))
                    GameStatistics::statisCommonEvent("90002", view->id, "0");
                mgrGame::unlockSkinById(skinId);
            }
        }
        mItem::Inst->addItem(row->rewardItemId1, row->rewardItemAmount1, -1);
    }
    // Uses up the readiness even when the chest has no row; adaptOpenTime will not arm the chest
    // again while this item is held.
    if (mItem::Inst) mItem::Inst->setItem(readyItemOf(ctx.chestId), 0);
    mgrGame::removeChestIdFromAlertCountsDict(ctx.chestId);
    QKEventDispatcher::DispatchEvent("MSG_RECEIVE_CHEST_REWARD", ctx.chestId);
}

void PanelChest::on_click_button_no() {
    kestle::Log::info("---> on_click_button_no");
    QKEventDispatcher::DispatchEvent("MSG_CLOSE_CHEST_DIALOG", ctx.chestId);
    close(false);
}

void PanelChest::on_click_button_ad() {
    kestle::Log::info("---> on_click_button_ad");
    // The pause begins only if the request was accepted, because it is the answer to that request
    // that lifts it.
    if (requests_.ask(ADV_NAME)) mgrGame::bPauseTimer = true;
}

void PanelChest::on_click_button_receive() {
    kestle::Log::info("---> on_click_button_receive");
    receiveReward();
    close(false);
}

void PanelChest::onMsgAdvShow(const AdvUserData& e) {
    // Answers for other ads, the grid ad included, return before the pause is touched.
    if (e.advName != ADV_NAME) return;
    if (!mgrAdv::answeringMatches(e) || !requests_.answers(e, ADV_NAME)) return;
    endPause();
    // The video pays by making the chest ready, not by handing out the reward. The timer then
    // finds the item and shows the reward page, where the player collects.
    if (mItem::Inst) mItem::Inst->addItem(readyItemOf(ctx.chestId), 1, -1);
    setCounter(ctx.chestId, 0);
}

void PanelChest::onMsgAdvFail() { endPause(); }

void PanelChest::endPause() { mgrGame::bPauseTimer = false; }

void PanelChest::dispose() {
    if (bGridAd) mgrAdv::closeAdv(GRID_AD);
    countDownTimer.stop();
    // A video still playing when the panel goes away would leave every countdown paused.
    if (requests_.open() > 0) endPause();
    // The pulses act on this panel's icons, so they are ended before the base class disposes of
    // the panel.
    offer_frame::killSequence(seqLoopIconSilver);
    offer_frame::killSequence(seqLoopIconGold);
    offer_frame::killSequence(seqLoopIconDiamond);
    PanelBase::dispose();
}

void PanelChest::registerOpener() {
    // Registered under the class name, so callers can open the panel by that name and hand over
    // the context as std::any.
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanel<PanelChest>(std::move(c)); });
}

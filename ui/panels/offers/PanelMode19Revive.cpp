/*
 * Offers a revive against a one-second timer and ends in doRevive or doClose. The ad tap, the ok
 * button and the timer compete, and bAded blocks further button and ad results once one of the
 * buttons has led to a decision. The context is optional and supplies the callbacks.
 */
#include "ui/panels/offers/PanelMode19Revive.h"

#include "services/adv/mgrAdv.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Text.h"

void PanelMode19Revive::getExportNodeNames() {
    ExportViewTool::bindNode(*resNode, getSourceName(), "labelLeftTime", labelLeftTime);
    bindTwoButtons([this] { on_click_buttonAd(); }, [this] { on_click_buttonOk(); });
}

void PanelMode19Revive::onLoaded() {
    if (const auto* c = offer_frame::contextOf<PanelMode19ReviveContext>(context)) ctx = *c;
    else if (context.has_value()) kestle::Log::warning(PANEL_NAME() + ": context of another class ignored");
    mgrAdv::statisVideoShow(advId);
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
    loopTimer = Timer::callLoop(1.0f, [this] { onTick(); }, Timer::Owner(this));
}

void PanelMode19Revive::onTick() {
    --leftTime;
    // The sixth tick takes leftTime from 0 to -1, fails this test and ends the countdown.
    if (leftTime >= 0) {
        if (labelLeftTime) labelLeftTime->setText("剩余" + std::to_string(leftTime) + "秒");
        return;
    }
    loopTimer.stop();
    if (!bAded) doClose();
}

void PanelMode19Revive::on_click_buttonAd() {
    kestle::Log::info("---> on_click_buttonAd");
    if (bAded) return;
    // Asking does not set bAded, so after an ad without success the ad can be asked for again or
    // ok pressed.
    requests.ask(advId);
    // The countdown ends with the first tap, whatever becomes of the ad.
    loopTimer.stop();
}

void PanelMode19Revive::on_click_buttonOk() {
    kestle::Log::info("---> on_click_buttonOk");
    if (bAded) return;
    // Set before closing, so an ad success that arrives later is dropped in onMsgAdvShow.
    bAded = true;
    doClose();
}

void PanelMode19Revive::onMsgAdvShow(const AdvUserData& e) {
    if (bAded || !requests.answers(e, advId)) return;
    bAded = true;
    doRevive();
}

void PanelMode19Revive::doRevive() {
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_UFO_GAME_REVIVE);
    // Without a context an empty callback is passed.
    offer_frame::closeThen(*this, ctx ? ctx->reviveCallback : EmptyCallback{});
}

void PanelMode19Revive::doClose() {
    offer_frame::closeThen(*this, ctx ? ctx->closeCallback : EmptyCallback{});
}

void PanelMode19Revive::dispose() {
    // The tick captures this, so the timer stops before the base disposal.
    loopTimer.stop();
    PanelBase::dispose();
}

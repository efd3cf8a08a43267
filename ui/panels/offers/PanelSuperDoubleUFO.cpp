/*
 * Offers the attribute double with an ad button and an ok button. Both outcomes meet in
 * closeAndCallBack, so the caller's callback does not learn which one happened. The grant itself
 * is not made here.
 */
#include "ui/panels/offers/PanelSuperDoubleUFO.h"

#include "services/adv/mgrAdv.h"

#include "platform/kestle/Log.h"

void PanelSuperDoubleUFO::getExportNodeNames() {
    bindTwoButtons([this] { on_click_buttonAd(); }, [this] { on_click_buttonOk(); });
}

void PanelSuperDoubleUFO::onLoaded() {
    // A context of another type is logged and then treated like none: the popup stays usable.
    if (const auto* c = offer_frame::contextOf<PanelSuperDoubleUFOContext>(context)) ctx = *c;
    else if (context.has_value()) kestle::Log::warning(PANEL_NAME() + ": context of another class ignored");
    mgrAdv::statisVideoShow(advId);
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
}

void PanelSuperDoubleUFO::on_click_buttonAd() {
    kestle::Log::info("---> on_click_buttonAd");
    requests.ask(advId);
}

void PanelSuperDoubleUFO::closeAndCallBack() {
    offer_frame::closeThen(*this, ctx ? ctx->callback : EmptyCallback{});
}

void PanelSuperDoubleUFO::on_click_buttonOk() {
    kestle::Log::info("---> on_click_buttonOk");
    closeAndCallBack();
}

void PanelSuperDoubleUFO::onMsgAdvShow(const AdvUserData& e) {
    if (requests.answers(e, advId)) closeAndCallBack();
}

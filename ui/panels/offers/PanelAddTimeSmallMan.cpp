/*
 * Offers a revive for an ad and reports the outcome in two ways: a success dispatches an event,
 * the ok button calls the context's callback, and both then close. Without its context the popup
 * closes before the success handler is registered.
 */
#include "ui/panels/offers/PanelAddTimeSmallMan.h"

#include "services/adv/mgrAdv.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Log.h"

void PanelAddTimeSmallMan::getExportNodeNames() {
    bindTwoButtons([this] { on_click_buttonAd(); }, [this] { on_click_buttonOk(); });
}

void PanelAddTimeSmallMan::onLoaded() {
    const auto* c = offer_frame::contextOf<PanelAddTimeSmallManContext>(context);
    if (!c) {
        offer_frame::closeForMissingContext(*this, "PanelAddTimeSmallManContext", context);
        return;
    }
    ctx = *c;
    mgrAdv::statisVideoShow(advName);
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
}

void PanelAddTimeSmallMan::on_click_buttonAd() {
    kestle::Log::info("---> on_click_buttonAd");
    requests.ask(advName);
}

void PanelAddTimeSmallMan::on_click_buttonOk() {
    kestle::Log::info("---> on_click_buttonOk");
    if (ctx && ctx->callback) ctx->callback();
    close(false);
}

void PanelAddTimeSmallMan::onMsgAdvShow(const AdvUserData& e) {
    // Checked before the event goes out, so that a success belonging to another screen's request
    // neither revives nor closes.
    if (!requests.answers(e, advName)) return;
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_SMALL_MAN_GAME_REVIVE);
    close(false);
}

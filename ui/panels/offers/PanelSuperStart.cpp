/*
 * Offers a stronger start and hands control back to the caller through the context's callback.
 * Accepting and declining share closeAndCallBack, so the caller continues either way. Opening
 * without the right context closes the popup before the statistics or the listener.
 */
#include "ui/panels/offers/PanelSuperStart.h"

#include "services/adv/mgrAdv.h"

#include "platform/kestle/Log.h"

void PanelSuperStart::getExportNodeNames() {
    // This layout names its cross differently and has neither a group nor a give-up button.
    bindStandardNodes({.closeField = "button_close", .groupField = nullptr, .giveup = false},
                      [this] { on_click_button_ad(); }, [this] { decline(); });
}

void PanelSuperStart::onLoaded() {
    advName = "add_hole_capacity_start";
    const auto* c = offer_frame::contextOf<PanelSuperStartContext>(context);
    if (!c) {
        offer_frame::closeForMissingContext(*this, "PanelSuperStartContext", context);
        return;
    }
    ctx = *c;
    mgrAdv::statisVideoShow(advName);
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
    applyCloseLayout();
    startAdPulse();
}

void PanelSuperStart::on_click_button_ad() {
    kestle::Log::info("---> on_click_button_ad");
    requests.ask(advName);
}

void PanelSuperStart::closeAndCallBack() {
    offer_frame::closeThen(*this, ctx ? ctx->callback : std::function<void()>{});
}

void PanelSuperStart::decline() {
    closeAndCallBack();
}

void PanelSuperStart::onMsgAdvShow(const AdvUserData& e) {
    // An event that answers no request of this popup must not run the callback.
    if (requests.answers(e, advName)) closeAndCallBack();
}

/*
 * Runs a yes/no ad question whose text, ad point and callbacks come from the context. onLoaded
 * copies a valid context into ctx and then registers the success handler; the yes button sends a
 * request, and onMsgAdvShow reacts when that request is answered. Both ways out use closeThen, so
 * the callbacks run after the close.
 */
#include "ui/panels/offers/PanelAdDialog.h"

#include "services/adv/mgrAdv.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Text.h"

PanelAdDialog::PanelAdDialog() {
    panelLayer = PANEL_LAYER::UI_TOP;
    bOpenAndCloseAnim = true;
}

void PanelAdDialog::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "labelTitle", labelTitle);
    ExportViewTool::bindNode(*resNode, src, "text_desc", text_desc);
    ExportViewTool::bindButton(*resNode, src, "button_no", button_no, [this] { on_click_button_no(); });
    ExportViewTool::bindButton(*resNode, src, "button_yes", button_yes, [this] { on_click_button_yes(); });
}

void PanelAdDialog::onLoaded() {
    const auto* c = offer_frame::contextOf<PanelAdDialogContext>(context);
    // An empty ad point is refused like a missing context, because the yes button would have
    // nothing to ask for.
    if (!c || c->advName.empty()) {
        offer_frame::closeForMissingContext(*this, "PanelAdDialogContext with an ad point", context);
        return;
    }
    ctx = *c;
    if (text_desc) text_desc->setText(ctx->desc);
    mgrAdv::statisVideoShow(ctx->advName);
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
}

void PanelAdDialog::on_click_button_yes() {
    kestle::Log::info("---> on_click_button_yes");
    if (ctx) requests.ask(ctx->advName);
}

void PanelAdDialog::on_click_button_no() {
    kestle::Log::info("---> on_click_button_no");
    // ctx is empty when the context was refused; an empty callback is passed then and the popup
    // still closes.
    offer_frame::closeThen(*this, ctx ? ctx->cancleCallback : EmptyCallback{});
}

void PanelAdDialog::onMsgAdvShow(const AdvUserData& e) {
    if (!ctx || !requests.answers(e, ctx->advName)) return;
    offer_frame::closeThen(*this, ctx->sureCallback);
}

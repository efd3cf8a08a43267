/*
 * Shows the add-time offer and follows its own ad request, while the time itself is granted by
 * another panel. onLoaded takes an optional context, registers the success handler, picks the
 * pictures and then applies the layouts and the pulse. A success just closes the popup; decline()
 * is the path that runs cancleCallback.
 */
#include "ui/panels/offers/PanelAddTime.h"

#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Image.h"

void PanelAddTime::getExportNodeNames() {
    bindStandardNodes({}, [this] { on_click_button_ad(); }, [this] { decline(); });
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "timeIcon", timeIcon);
    ExportViewTool::bindNode(*resNode, src, "timeIcon2", timeIcon2);
    ExportViewTool::bindNode(*resNode, src, "imageTimeEnd", imageTimeEnd);
    ExportViewTool::bindNode(*resNode, src, "imageTimeEnd2", imageTimeEnd2);
    ExportViewTool::bindNode(*resNode, src, "comTime", comTime);
    ExportViewTool::bindNode(*resNode, src, "imageShine", imageShine);
}

void PanelAddTime::onLoaded() {
    // No context is normal and passes silently, while one of another class logs a warning. Either
    // way ctx stays empty and the offer still works.
    if (const auto* c = offer_frame::contextOf<PanelAddTimeContext>(context)) ctx = *c;
    else if (context.has_value()) kestle::Log::warning(PANEL_NAME() + ": context of another class ignored");
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
    mgrAdv::statisVideoShow(AD_POINT);
    // Without bTimeEnd the four pictures keep the visibility they came with. With it one pair
    // shows and the other hides: mode 28 gets the "2" pictures, other modes the plain ones.
    if (ctx && ctx->bTimeEnd) {
        const bool mode28 = mgrGame::usingModeId == 28;
        offer_frame::setVisible(imageTimeEnd2, mode28);
        offer_frame::setVisible(timeIcon2, mode28);
        offer_frame::setVisible(imageTimeEnd, !mode28);
        offer_frame::setVisible(timeIcon, !mode28);
    }
    applyCloseLayout();
    startAdPulse();
    adaptGrayNativeBannerGo(735.0f, 630.0f);
}

void PanelAddTime::on_click_button_ad() {
    kestle::Log::info("---> on_click_button_ad");
    requests.ask(AD_POINT);
}

void PanelAddTime::decline() {
    // Runs before the close, so the popup still exists during the callback.
    if (ctx && ctx->cancleCallback) ctx->cancleCallback();
    close(false);
}

void PanelAddTime::onMsgAdvShow(const AdvUserData& e) {
    // The main game panel's handler has already granted the time.
    if (requests.answers(e, AD_POINT)) close(false);
}

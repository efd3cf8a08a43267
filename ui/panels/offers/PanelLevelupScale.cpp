/*
 * Runs the size offer from opening to close on the shared offer frame. The tap asks through
 * requests, and the popup closes when a show event answers that request.
 */
#include "ui/panels/offers/PanelLevelupScale.h"

#include "services/adv/mgrAdv.h"

#include "platform/kestle/Log.h"

void PanelLevelupScale::getExportNodeNames() {
    bindStandardNodes({}, [this] { on_click_button_ad(); }, [this] { close(false); });
}

void PanelLevelupScale::onLoaded() {
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
    mgrAdv::statisVideoShow(AD_POINT);
    requestGridAd(GRID_AD);
    applyCloseLayout();
    startAdPulse();
    adaptGrayNativeBannerGo(735.0f, 630.0f);
}

void PanelLevelupScale::on_click_button_ad() {
    kestle::Log::info("---> on_click_button_ad");
    requests.ask(AD_POINT);
}

void PanelLevelupScale::onMsgAdvShow(const AdvUserData& e) {
    // The reward is not applied here; an unrelated event leaves the popup open.
    if (requests.answers(e, AD_POINT)) close(false);
}

/*
 * Offers more capacity through one of two ad points, with AD_ADD_CAPACITY preferred over
 * AD_INFINITE_CAPACITY. Activity is checked on loading, to report the shown offers, and again at
 * the tap, to choose the point. A success closes the popup; nothing is granted here.
 */
#include "ui/panels/offers/PanelLevelupCapacity.h"

#include "services/adv/mgrAdv.h"

#include "platform/kestle/Log.h"

void PanelLevelupCapacity::getExportNodeNames() {
    bindStandardNodes({.groupField = "groupAd"}, [this] { on_click_button_ad(); }, [this] { close(false); });
}

void PanelLevelupCapacity::onLoaded() {
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
    // Both points are reported if both are active, although a tap asks for just one.
    for (const char* point : {AD_ADD_CAPACITY, AD_INFINITE_CAPACITY})
        if (mgrAdv::checkActive(point)) mgrAdv::statisVideoShow(point);
    applyCloseLayout();
    startAdPulse();
    adaptGrayNativeBannerGo(735.0f, 630.0f);
}

void PanelLevelupCapacity::on_click_button_ad() {
    kestle::Log::info("---> on_click_button_ad");
    // Asked again at the tap: random ratios and cooldowns may have changed the answer.
    const char* point = mgrAdv::checkActive(AD_ADD_CAPACITY)        ? AD_ADD_CAPACITY
                        : mgrAdv::checkActive(AD_INFINITE_CAPACITY) ? AD_INFINITE_CAPACITY
                                                                    : nullptr;
    // With neither point active the tap does nothing and the popup stays open.
    if (point) requests.ask(point);
}

void PanelLevelupCapacity::onMsgAdvShow(const AdvUserData& e) {
    // Both points are listed because the choice made at the tap is kept only inside requests.
    if (requests.answers(e, {AD_ADD_CAPACITY, AD_INFINITE_CAPACITY})) close(false);
}

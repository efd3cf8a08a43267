/*
 * Sells one speed level for an ad, provided the config has a next one. The level is added when a
 * show event answers this popup's own request, and the popup closes afterwards.
 */
#include "ui/panels/offers/PanelLevelupSpeed.h"

#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"

#include "framework/config/db.h"
#include "platform/kestle/Log.h"

void PanelLevelupSpeed::getExportNodeNames() {
    bindStandardNodes({.groupField = nullptr, .giveup = false}, [this] { on_click_button_ad(); },
                      [this] { close(false); });
}

bool PanelLevelupSpeed::hasNextSpeedLevel() {
    // At real level 3 this looks up row "4"; a missing row converts to false.
    return static_cast<bool>(db::hole_speed_db(std::to_string(mgrGame::getHoleRealSpeedLevel() + 1)));
}

void PanelLevelupSpeed::onLoaded() {
    // Returning here skips the listener, the show statistics and the pulse.
    if (!hasNextSpeedLevel()) {
        kestle::Log::warning(PANEL_NAME() + ": the hole is at its top speed level; nothing to offer, closed");
        close(true);
        return;
    }
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
    mgrAdv::statisVideoShow(AD_POINT);
    applyCloseLayout();
    startAdPulse();
}

void PanelLevelupSpeed::on_click_button_ad() {
    kestle::Log::info("---> on_click_button_ad");
    requests.ask(AD_POINT);
}

void PanelLevelupSpeed::onMsgAdvShow(const AdvUserData& e) {
    // PanelOutputMoney uses the same ad point, so the point alone does not prove the event belongs
    // here.
    if (!requests.answers(e, AD_POINT)) return;
    mgrGame::upgradeHoleSpeedLevel(1);
    close(false);
}

// The small-man revive: for the ad "mode18_super_revive" the popup posts
// "MSG_SMALL_MAN_GAME_REVIVE" (next pump) and closes; its ok button runs the context's
// callback (the stage controller ends the stage), then closes. Needs its context.
#pragma once
#include "ui/panels/offers/OfferContexts.h"
#include "ui/panels/offers/PanelTwoButtonOffer.h"


#include <optional>

class PanelAddTimeSmallMan : public PanelTwoButtonOffer {
public:
    PanelAddTimeSmallMan() : advName("mode18_super_revive") {}

    std::string advName;
    std::optional<PanelAddTimeSmallManContext> ctx;

    std::string PANEL_NAME() override { return "小人模式加时间"; }
    std::string getSourceName() override { return "ui://main/PanelAddTimeSmallMan"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_buttonAd();
    void on_click_buttonOk();
    void onMsgAdvShow(const AdvUserData& e);

};

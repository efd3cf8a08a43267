// The strong start at the first touch of a stage: the ad "add_hole_capacity_start",
// whose bigger hole the main game panel's ad handler grants. Success and decline both
// close the popup, then run the context's callback. Needs its context.
#pragma once
#include "ui/panels/offers/OfferContexts.h"
#include "ui/panels/offers/PanelOffer.h"

#include <optional>

class PanelSuperStart : public PanelOffer {
public:
    std::string advName;
    std::optional<PanelSuperStartContext> ctx;

    std::string PANEL_NAME() override { return "强势开局"; }
    std::string getSourceName() override { return "ui://main/PanelSuperStart"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_button_ad();
    void decline();
    void onMsgAdvShow(const AdvUserData& e);

private:
    void closeAndCallBack();
};

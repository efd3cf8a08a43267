// The flying-saucer attribute double at the first touch of a stage in mode 19: the ad
// "mode19_attr_double", which the main game panel's ad handler grants (item "707").
// Success and the ok button both close, then run the context's callback when there is
// one. Works without a context.
#pragma once
#include "ui/panels/offers/OfferContexts.h"
#include "ui/panels/offers/PanelTwoButtonOffer.h"


#include <optional>

class PanelSuperDoubleUFO : public PanelTwoButtonOffer {
public:
    PanelSuperDoubleUFO() : advId("mode19_attr_double") {}

    std::string advId;
    std::optional<PanelSuperDoubleUFOContext> ctx;

    std::string PANEL_NAME() override { return "飞碟模式超级加倍界面"; }
    std::string getSourceName() override { return "ui://main/PanelSuperDoubleUFO"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_buttonAd();
    void on_click_buttonOk();
    void onMsgAdvShow(const AdvUserData& e);

private:
    void closeAndCallBack();
};

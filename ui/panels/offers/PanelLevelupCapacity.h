// The capacity offer of the in-world capacity zone: the ad button asks for
// "add_capacity" when the ad manager allows it now, else "infinite_capacity", else
// nothing; a success of either closes the popup. The main game panel's ad handler grants
// the capacity double or the endless capacity.
#pragma once
#include "ui/panels/offers/PanelOffer.h"

class PanelLevelupCapacity : public PanelOffer {
public:
    static constexpr const char* AD_ADD_CAPACITY = "add_capacity";
    static constexpr const char* AD_INFINITE_CAPACITY = "infinite_capacity";

    std::string PANEL_NAME() override { return "场景中升级容量区域"; }
    std::string getSourceName() override { return "ui://main/PanelLevelupCapacity"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_button_ad();
    void onMsgAdvShow(const AdvUserData& e);
};

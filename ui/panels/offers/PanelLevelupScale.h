// The size offer of the in-world size and speed zones: the ad "add_hole_scale", granted
// by the main game panel's ad handler; a grid ad "panel_level_up_scale_grid_ad" shows
// while it is open when the ad manager allows it at opening.
#pragma once
#include "ui/panels/offers/PanelOffer.h"

class PanelLevelupScale : public PanelOffer {
public:
    static constexpr const char* AD_POINT = "add_hole_scale";
    static constexpr const char* GRID_AD = "panel_level_up_scale_grid_ad";

    std::string PANEL_NAME() override { return "场景中升级大小区域"; }
    std::string getSourceName() override { return "ui://main/PanelLevelupScale"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_button_ad();
    void onMsgAdvShow(const AdvUserData& e);
};

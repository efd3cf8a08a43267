// The speed offer: a permanent speed level for the ad "extral_get_money". The main
// game panel's ad handler grants nothing for that point, so the popup applies its
// reward itself (mgrGame::upgradeHoleSpeedLevel(1)) on the success of its own request;
// with the hole already at its top speed level there is nothing to offer and the popup
// closes at opening with a log line, before any ad is asked for.
#pragma once
#include "ui/panels/offers/PanelOffer.h"

class PanelLevelupSpeed : public PanelOffer {
public:
    static constexpr const char* AD_POINT = "extral_get_money";

    std::string PANEL_NAME() override { return "场景中升级速度区域"; }
    std::string getSourceName() override { return "ui://main/PanelLevelupSpeed"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_button_ad();
    void onMsgAdvShow(const AdvUserData& e);

    // A speed level above the current one exists in hole_speed_db.
    static bool hasNextSpeedLevel();
};

// The battle revive: for the ad "mode13_super_revive" the popup posts
// "MSG_BATTLE_GAME_REVIVE" (next pump) and closes. Giving up ends the stage as not won,
// closes, asks for the continue screen ("GAME_STAGE_REFRESH", "MSG_SHOW_CONTINUE_UI")
// and resumes the regeneration of the versus ticket "820".
#pragma once
#include "ui/panels/offers/PanelTwoButtonOffer.h"


class PanelSuperRevive : public PanelTwoButtonOffer {
public:
    static constexpr const char* MSG_BATTLE_GAME_REVIVE = "MSG_BATTLE_GAME_REVIVE";

    std::string advName;

    std::string PANEL_NAME() override { return "超级复活"; }
    std::string getSourceName() override { return "ui://main/PanelSuperRevive"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_buttonAd();
    void on_click_buttonOk();
    void onMsgAdvShow(const AdvUserData& e);

};

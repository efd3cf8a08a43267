// The battle mode's map choice: two map buttons; a tap posts "MSG_DUI_ZHAN_CHOOSE_MAP"
// with the map number (1 or 2), which the main game panel answers by starting mode 13
// on that map's stage, and closes the panel. It has no close button.
#pragma once
#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"

#include <string>

class PanelDuiZhanMapChoose : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelDuiZhanMapChoose";

    wexa::Button* buttonMap1 = nullptr;
    wexa::Button* buttonMap2 = nullptr;

    std::string PANEL_NAME() override { return PANEL_CLASS; }
    std::string getSourceName() override { return "ui://pgame/PanelDuiZhanMapChoose"; }
    void getExportNodeNames() override;

    void on_click_buttonMap1();
    void on_click_buttonMap2();

    static void registerOpener();

private:
    void choose(int mapId);
};

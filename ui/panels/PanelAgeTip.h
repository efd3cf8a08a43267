// The age-rating tip opened by the loading panel's age button: the channel's age-rating
// text, or the remote-configuration one without channel information.
#pragma once
#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Text.h"

class PanelAgeTip : public PanelBase {
public:
    PanelAgeTip();

    wexa::Text* labelTitle = nullptr;
    wexa::Text* labelTip = nullptr;
    wexa::Button* buttonClose = nullptr;

    std::string PANEL_NAME() override { return "适龄提示"; }
    std::string getSourceName() override { return "ui://load/PanelAgeTip"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void on_click_buttonClose();
};

// The common yes/no dialog (mgrAlert::alertDialog): a text and two buttons. Each button
// starts closing the panel and then runs its action, so an action may open another
// panel at once. Opened without a DialogContext it closes itself and runs nothing.
#pragma once
#include "ui/panels/DialogContext.h"

#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Text.h"

class PanelDialog : public PanelBase {
public:
    PanelDialog();

    wexa::Text* labelTitle = nullptr;
    wexa::Text* text_desc = nullptr;
    wexa::Button* buttonNativeBannerGo = nullptr;
    wexa::Button* button_yes = nullptr;
    wexa::Button* button_no = nullptr;
    DialogContext ctx;

    std::string PANEL_NAME() override { return "通用提示窗"; }
    std::string getSourceName() override { return "ui://main/PanelDialog"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_button_yes();
    void on_click_button_no();
    void on_click_buttonNativeBannerGo();
};

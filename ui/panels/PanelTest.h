// A test panel shell: two buttons that only log, a joystick and a text. Nothing opens it.
#pragma once
#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Text.h"

class PanelTest : public PanelBase {
public:
    wexa::Button* button_no = nullptr;
    wexa::Button* button_yes = nullptr;
    // The joystick widget's component (its widget class binds to "ui://pgame/CustomJoyStick").
    wexa::Component* joystick = nullptr;
    wexa::Text* text_desc = nullptr;

    std::string PANEL_NAME() override { return "PanelTest"; }
    std::string getSourceName() override { return "ui://main/PanelTest"; }
    void getExportNodeNames() override;
    void on_click_button_no();
    void on_click_button_yes();
};

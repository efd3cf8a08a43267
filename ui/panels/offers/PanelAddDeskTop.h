// The prompt to put a shortcut of the game on the phone's desktop: the go button asks
// the SDK for it ("/c/installShortcut"), then closes; the close button closes.
#pragma once
#include "framework/view/PanelBase.h"

namespace wexa {
class Button;
class Text;
} // namespace wexa

class PanelAddDeskTop : public PanelBase {
public:
    PanelAddDeskTop();

    wexa::Text* labelTitle = nullptr;
    wexa::Button* buttonClose = nullptr;
    wexa::Button* buttonGo = nullptr;

    std::string PANEL_NAME() override { return "添加到桌面提示弹窗"; }
    std::string getSourceName() override { return "ui://PanelAddDeskTop/PanelAddDeskTop"; }
    void getExportNodeNames() override;

    void on_click_buttonClose();
    void on_click_buttonGo();
};

// The video share panel (context: a picture of the recorded play, a res::Texture2D
// handle, or nothing). It stops the recording, shows the picture and shares the video
// from either of its buttons; the channel's share success closes it.
//
// The panel owns the picture it was given: its disposal destroys it, so the opener must
// not use it afterwards.
#pragma once
#include "framework/view/PanelBase.h"

#include <memory>
#include <string>

namespace res {
class Texture2D;
}
namespace wexa {
class Button;
}
class CustomMaskLoader;

class PanelShare : public PanelBase {
public:
    PanelShare();

    std::shared_ptr<res::Texture2D> texture2d;
    wexa::Button* btn_share = nullptr;
    CustomMaskLoader* maskLoader = nullptr;
    wexa::Button* button_close = nullptr;
    wexa::Button* button_play = nullptr;

    std::string PANEL_NAME() override { return "无效界面"; }
    std::string getSourceName() override { return "ui://main/PanelShare"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void dispose() override;

    void on_click_btn_share();
    void on_click_button_play();
    void on_click_button_close();
    void onMsgVideoShareSuc();
};

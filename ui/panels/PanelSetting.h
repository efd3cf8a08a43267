// The settings popup: music and sound volume sliders (for the running process, not
// stored), the vibration and video-recording switches (each only where the channel
// supports it), a redeem-code field sent to the channel SDK, the channel's advanced
// settings, the customer-service text, and, in builds with the developer tools only, a
// hidden node that opens the developer panel after DEBUG_TAPS taps.
//
// Opened by the main game panel's settings button and the developer panel, by name
// ("PanelSetting"), without context.
#pragma once
#include "framework/view/PanelBase.h"

#include <any>
#include <string>

namespace wexa {
class Button;
class Component;
class Controller;
class Input;
class Loader;
class Slider;
class Text;
} // namespace wexa
class ScaleButton;

class PanelSetting : public PanelBase {
public:
    static constexpr const char* PANEL_CLASS = "PanelSetting";
    static constexpr const char* DEVELOPER_PANEL = "DebugMain";
    static constexpr int DEBUG_TAPS = 10;

    PanelSetting();

    wexa::Text* labelTitle = nullptr;
    wexa::Input* editExchange = nullptr;
    wexa::Text* labelMail = nullptr;
    wexa::Slider* sliderMusic = nullptr;
    wexa::Slider* sliderSound = nullptr;
    wexa::Button* buttonAdvanceSetting = nullptr;
    wexa::Button* LB_buttonNativeBannerGo = nullptr;
    wexa::Button* buttonExchange = nullptr;
    wexa::Button* buttonClose = nullptr;
    wexa::Component* buttonSwitchShock = nullptr;
    wexa::Component* buttonSwithchVideo = nullptr;
    wexa::Loader* debugNode = nullptr;
    wexa::Controller* vibrateCtrl = nullptr;
    wexa::Controller* videoRecordUsrCtrl = nullptr;
    wexa::Controller* videoRecordCopCtrl = nullptr;
    wexa::Controller* showShockCopCtrl = nullptr;
    int debugTaps = 0;

    std::string PANEL_NAME() override { return "设置界面"; }
    std::string getSourceName() override { return "ui://main/PanelSetting"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void fillData();
    void initDebug();
    void onMusicChanged();
    void onSoundChanged();
    void on_click_buttonSwitchShock();
    void on_click_buttonSwithchVideo();
    void on_click_buttonExchange();
    void on_click_buttonAdvanceSetting();
    void on_click_buttonClose();
    void on_click_LB_buttonNativeBannerGo();
    void onMsgUseCdkSuc(const std::any& e);
    void onMsgDestroyStageBase(const std::any& e);

    static void registerOpener();
};

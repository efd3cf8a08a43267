// The loading panel: the cover of the splash scene's task list. Shows the list's
// progress as a bar and a percentage, the title logo of the channel's game name, the
// channel's licence text and age button and the vibration hint. When "RES_LOAD_END"
// carries its own scene-open number (its context) it sends "WAIT_LOADING_CLOSE" at
// once, or after a tap on its content when the channel asks to start by touch, and
// closes.
//
// It polls every 0.05 s for the channel information to refresh the vibration hint; the
// poll stops once the information has arrived or after channelPollTimeout seconds. A
// scene change that fails ("RES_LOAD_FAIL" with its number) leaves a message on the
// panel instead of a progress that never moves again.
#pragma once
#include "framework/timer/Timer.h"
#include "framework/view/PanelBase.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"

#include <any>
#include <array>
#include <string>

class PanelLoading : public PanelBase {
public:
    static constexpr int LOGO_COUNT = 11;
    // The game names of the title logos, in logo order (first match wins).
    static const std::array<const char*, LOGO_COUNT>& logoTitles();
    static constexpr const char* LOAD_FAILED_TEXT = "加载失败";

    // The splash object the panel takes over from (Main::readyWordObject); may be empty.
    static inline kestle::Handle<kestle::GameObject> readyWordObject;
    static inline float channelPollTimeout = 15.0f;

    PanelLoading();

    std::array<wexa::Loader*, LOGO_COUNT> loaderLogos{};
    wexa::Text* labelProgress = nullptr;
    wexa::Text* labelClickTip = nullptr;
    wexa::Text* labelLicenseInfo = nullptr;
    wexa::Text* labelShockTip = nullptr;
    wexa::ProgressBar* progressBardLoading = nullptr;
    wexa::Button* buttonAgeTip = nullptr;

    std::string PANEL_NAME() override { return "加载界面"; }
    std::string getSourceName() override { return "ui://load/PanelLoading"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void onMsgLoadingProgress(const std::any& e);
    void onMsgLoadEnd(const std::any& e);
    void onMsgLoadFail(const std::any& e);
    void on_click_buttonAgeTip();

    // The logo index (0 to 10) of a game name, or -1.
    static int logoIndexOf(const std::string& gameName);
    bool channelPollRunning() const { return channelPoll_.isRunning(); }

private:
    bool isOwnScene(const std::any& e) const;
    void closeAndGo();
    Timer channelPoll_;
    float pollStarted_ = 0;
    bool tapArmed_ = false;
    bool leaving_ = false;
};

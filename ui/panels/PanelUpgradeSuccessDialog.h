// The upgrade confirmation: the group of the raised attribute (speed, scale, capacity,
// time or power) and its new level, with one of two close buttons chosen by the remote
// switch b_word_continue_close_ui. Opening stamps the showing time
// (mgrGame::markShowUpgradeTime).
//
// The main game panel opens it after an upgrade through tryOpen (or by class name
// through ProgressPanels after asking canShow), which holds the rules
// of when it may show: the remote switch b_show_upgrade_success_ui is 1 and at least
// cd_show_upgrade_success_ui seconds of the wall clock have passed since the last
// showing. A clock set back before the last showing does not hold the dialog back
// until the clock catches up again: that gap counts as elapsed. Remote values out of
// range are logged and replaced by the built-in defaults (switch off, 10 s).
//
//   PanelUpgradeSuccessDialog::tryOpen(PanelUpgradeSuccessDialogContext::LV_TYPE_TIME, 4);
//
// A context of another type or an unknown lvType closes the dialog with an error line.
#pragma once
#include "ui/panels/PanelUpgradeSuccessDialogContext.h"

#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Text.h"

#include <cstdint>
#include <string>

class PanelUpgradeSuccessDialog : public PanelBase {
public:
    wexa::Group* groupSpeed = nullptr;
    wexa::Group* groupScale = nullptr;
    wexa::Group* groupCapacity = nullptr;
    wexa::Group* groupTime = nullptr;
    wexa::Group* groupPower = nullptr;
    wexa::Text* labelTitle = nullptr;
    wexa::Text* labelLevel = nullptr;
    wexa::Button* buttonClose = nullptr;
    wexa::Button* buttonContinueClose = nullptr;
    wexa::Button* buttonNativeBannerGo = nullptr;

    std::string PANEL_NAME() override { return "升级成功弹窗"; }
    std::string getSourceName() override { return "ui://main/PanelUpgradeSuccessDialog"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_buttonClose();
    void on_click_buttonContinueClose();
    void on_click_buttonNativeBannerGo();

    // Built-in values the remote ones fall back to.
    static constexpr int32_t DEFAULT_COOL_DOWN_SECONDS = 10;

    // The remote switch, checked: 1 on, 0 off, anything else off (logged).
    static bool showSwitchOn();
    // The remote cool-down in seconds, checked: a negative value gives the default.
    static int64_t coolDownSeconds();
    // Switch on and the cool-down over on the wall clock.
    static bool canShow();
    // Opens the dialog behind the wait mask when canShow(); true when it was opened.
    static bool tryOpen(int32_t lvType, int32_t level);

    // Lets the main game panel open it by class name with its context, behind the wait
    // mask (the caller decides with canShow()).
    static constexpr const char* PANEL_CLASS = "PanelUpgradeSuccessDialog";
    static void registerOpener();
};

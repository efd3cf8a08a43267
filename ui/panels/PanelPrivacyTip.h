// The privacy-consent popup of the first start (TOP layer): the policy link, the user
// agreement link (only when cop_db::b_qq_privacy_btn_text is 1), agree and refuse
// (refuse visible only while "bAgree" is empty). Agreeing stores "1" under "bAgree"
// (PrivacyConsent::agree, which also releases the held statistics uploads and ad
// requests) and closes; refusing asks the channel to end the game ("/c/exitGame") and
// leaves the popup open.
#pragma once
#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"

#include <string>

class PanelPrivacyTip : public PanelBase {
public:
    PanelPrivacyTip();

    wexa::Button* buttonPrivacy = nullptr;
    wexa::Button* buttonPrivacyQQ = nullptr;
    wexa::Button* buttonNo = nullptr;
    wexa::Button* buttonYes = nullptr;

    std::string PANEL_NAME() override { return "无效界面"; }
    std::string getSourceName() override { return "ui://channel/PanelPrivacyTip"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_buttonYes();
    void on_click_buttonNo();
    void on_click_buttonPrivacy();
    void on_click_buttonPrivacyQQ();

    // The policy key the policy link opens, from the switch and the channel's game name.
    static std::string policyKey();
};

/*
 * Drives the consent popup: getExportNodeNames() binds its four buttons to handlers, onLoaded()
 * sets which of them show, and each handler passes its work on. Agreeing goes to PrivacyConsent
 * and closes the popup, refusing goes to the channel SDK, and the two link buttons open
 * PanelPrivacy. One config switch decides both whether the second link shows and which policy the
 * first one opens, so the two change together.
 */
#include "ui/panels/PanelPrivacyTip.h"

#include "ui/panels/AdvanceSettingData.h"
#include "ui/panels/PanelPrivacy.h"
#include "ui/panels/PrivacyConsent.h"

#include "framework/config/cop_db.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "services/channel/mgrSdk.h"

PanelPrivacyTip::PanelPrivacyTip() {
    panelLayer = PANEL_LAYER::TOP;
    panelStyle = PANEL_STYLE::DIALOG;
    bOpenAndCloseAnim = true;
}

void PanelPrivacyTip::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindButton(*resNode, src, "buttonPrivacy", buttonPrivacy, [this] { on_click_buttonPrivacy(); });
    ExportViewTool::bindButton(*resNode, src, "buttonPrivacyQQ", buttonPrivacyQQ,
                               [this] { on_click_buttonPrivacyQQ(); });
    ExportViewTool::bindButton(*resNode, src, "buttonNo", buttonNo, [this] { on_click_buttonNo(); });
    ExportViewTool::bindButton(*resNode, src, "buttonYes", buttonYes, [this] { on_click_buttonYes(); });
}

void PanelPrivacyTip::onLoaded() {
    if (buttonNo) buttonNo->setVisible(!PrivacyConsent::isAgreed());
    if (buttonPrivacyQQ) buttonPrivacyQQ->setVisible(db::cop_db::b_qq_privacy_btn_text == 1);
}

void PanelPrivacyTip::on_click_buttonYes() {
    kestle::Log::info("---> on_click_buttonYes");
    PrivacyConsent::agree();
    close(false);
}

void PanelPrivacyTip::on_click_buttonNo() {
    kestle::Log::info("---> on_click_buttonNo");
    mgrSdk::thirdExitGame();
}

// The switch is tested first and wins over the game name. Otherwise an exact, case-sensitive match
// on the name picks the key; with no channel info, or a name not listed, the last key applies, so
// the result is never empty.
std::string PanelPrivacyTip::policyKey() {
    if (db::cop_db::b_qq_privacy_btn_text == 1) return "oppopolicy";
    if (const auto& info = mgrSdk::baseChannelInfo) {
        const std::string& name = info->gameName.str();
        if (name == "Tessaro" || name == "Fennick" || name == "Oravint" || name == "Lusmeer") return "oppopranzpolicy";
        if (name == "Morquel") return "oppoquenorpolicy";
    }
    return "oppodolmethpolicy";
}

void PanelPrivacyTip::on_click_buttonPrivacy() {
    kestle::Log::info("---> on_click_buttonPrivacy");
    const std::string key = policyKey();
    // The key goes in twice: inside the address to fetch, and alone so the viewer can show its
    // built-in text meanwhile.
    Director::openPanel<PanelPrivacy>(AdvanceSettingData{PanelPrivacy::policyUrl(key), "", key});
}

void PanelPrivacyTip::on_click_buttonPrivacyQQ() {
    kestle::Log::info("---> on_click_buttonPrivacyQQ");
    Director::openPanel<PanelPrivacy>(AdvanceSettingData{PanelPrivacy::userAgreementUrl(), "用户协议", ""});
}

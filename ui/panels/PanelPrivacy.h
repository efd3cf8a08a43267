// The policy viewer behind the consent popup's links: shows the built-in text of its
// policy key at once and replaces it with the document's "policyText" fetched from the
// policy-document service.
//
// The fetch is refused (the built-in text stays) unless the address is HTTPS, which
// the HTTP client checks against the system's certificates and does not let redirect to
// plain HTTP; plain HTTP is accepted only for a loopback host (127.0.0.1, localhost),
// which tests use. A body above
// maxPolicyBytes, a reply that is not a JSON object with a text "policyText", and a
// reply that arrives after the panel was closed are dropped.
#pragma once
#include "ui/panels/AdvanceSettingData.h"

#include "framework/view/PanelBase.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Text.h"

#include <array>
#include <cstddef>
#include <string>

class PanelPrivacy : public PanelBase {
public:
    // The policy-document service (a setting; tests point it at a loopback server).
    static inline std::string policyServiceBase = "https://notice.qksdk.example";
    static inline size_t maxPolicyBytes = 256 * 1024;
    static const std::array<const char*, 4>& policyKeys();

    static std::string policyUrl(const std::string& key) { return policyServiceBase + "/notice/policy/" + key + ".json"; }
    static std::string userAgreementUrl() { return policyServiceBase + "/notice/policy/useragreement.json"; }
    // HTTPS, or HTTP to a loopback host.
    static bool isAllowedUrl(const std::string& url);

    PanelPrivacy();

    wexa::Text* labelTitle = nullptr;
    wexa::Text* text_desc = nullptr;
    std::array<wexa::Text*, 4> text_desc_policies{}; // in policyKeys() order
    wexa::List* list = nullptr;
    wexa::Button* buttonYes = nullptr;

    std::string PANEL_NAME() override { return "隐私政策界面"; }
    std::string getSourceName() override { return "ui://channel/PanelPrivacy"; }
    void getExportNodeNames() override;
    void onLoaded() override;
    void on_click_buttonYes();

    // Applies a fetched answer (what the request's callback does while the panel lives).
    void onPolicyAnswer(bool ok, const std::string& body);
};

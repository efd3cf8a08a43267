/*
 * Fills a policy dialog from the layout's own texts and, when one arrives, from a fetched
 * document. onLoaded first picks the built-in text that fits the context's comeFrom and then sends
 * the request, so there is something to read while the answer is under way. onPolicyAnswer
 * replaces that text only when the answer passes all its checks; on each failure it returns and
 * leaves the text alone.
 */
#include "ui/panels/PanelPrivacy.h"

#include "framework/res/QKWebRequest.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/Log.h"

#include <memory>

// Each key serves twice: it is compared with comeFrom, and it ends a node name, as in
// "text_desc_oppopolicy". Its position is also the index in text_desc_policies.
const std::array<const char*, 4>& PanelPrivacy::policyKeys() {
    static const std::array<const char*, 4> k = {"oppopolicy", "oppodolmethpolicy", "oppopranzpolicy",
                                                 "oppoquenorpolicy"};
    return k;
}

// The prefix tests are case-sensitive, so a scheme in capitals is refused, as is an empty address.
// An HTTPS address needs at least one character after the eight of its prefix.
bool PanelPrivacy::isAllowedUrl(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return url.size() > 8;
    if (url.rfind("http://", 0) != 0) return false;
    std::string host = url.substr(7);
    host = host.substr(0, host.find_first_of(":/?#"));
    return host == "127.0.0.1" || host == "localhost";
}

PanelPrivacy::PanelPrivacy() {
    panelLayer = PANEL_LAYER::TOP;
    panelStyle = PANEL_STYLE::DIALOG;
    bOpenAndCloseAnim = true;
}

void PanelPrivacy::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "labelTitle", labelTitle);
    ExportViewTool::bindNode(*resNode, src, "text_desc", text_desc);
    for (size_t i = 0; i < policyKeys().size(); ++i)
        ExportViewTool::bindNode(*resNode, src, std::string("text_desc_") + policyKeys()[i], text_desc_policies[i]);
    ExportViewTool::bindNode(*resNode, src, "list", list);
    ExportViewTool::bindButton(*resNode, src, "buttonYes", buttonYes, [this] { on_click_buttonYes(); });
}

void PanelPrivacy::onLoaded() {
    const auto* data = std::any_cast<AdvanceSettingData>(&context);
    // A missing context, or one of another type, gives a default AdvanceSettingData, so the code
    // below needs no null checks.
    const AdvanceSettingData d = data ? *data : AdvanceSettingData{};
    // A comeFrom that matches no key leaves the layout's text in place.
    for (size_t i = 0; i < policyKeys().size(); ++i)
        if (d.comeFrom == policyKeys()[i] && text_desc && text_desc_policies[i])
            text_desc->setText(text_desc_policies[i]->text());

    if (!isAllowedUrl(d.url)) {
        kestle::Log::error("PanelPrivacy: refused to fetch the policy from \"" + d.url +
                           "\" (HTTPS only); the built-in text stays");
    } else {
        if (!QKWebRequest::Inst) QKWebRequest::Init();
        // The answer may come after the panel has closed. A strong pointer in the handler would
        // keep the panel alive until then.
        std::weak_ptr<PanelPrivacy> weak = std::static_pointer_cast<PanelPrivacy>(panelSelf());
        // An HTTPS address may not be redirected to plain HTTP.
        const bool httpsOnly = d.url.rfind("https://", 0) == 0;
        QKWebRequest::Inst->GetRequest(
            d.url,
            [weak](bool ok, const std::string& body) {
                auto self = weak.lock();
                if (!self || self->isDisposed() || self->isClosed()) return; // the panel is gone: drop it
                self->onPolicyAnswer(ok, body);
            },
            httpsOnly);
    }
    if (!d.title.empty() && labelTitle) labelTitle->setText(d.title);
    if (text_desc && list) {
        // Holds the node while it has no parent, so that taking it out of the old one cannot
        // release it. text_desc stays valid, and onPolicyAnswer later writes through it.
        auto node = text_desc->self();
        node->removeFromParent();
        list->addChild(node);
    }
}

void PanelPrivacy::onPolicyAnswer(bool ok, const std::string& body) {
    if (!ok) return; // QKWebRequest has logged the failure
    // Tested before parsing, so an oversized body is never parsed; a body of exactly
    // maxPolicyBytes still passes.
    if (body.size() > maxPolicyBytes) {
        kestle::Log::warning("PanelPrivacy: the policy document is larger than " + std::to_string(maxPolicyBytes) +
                             " bytes; the built-in text stays");
        return;
    }
    // The last argument turns parse exceptions off: malformed text gives a discarded value, which
    // is not an object and so ends in the warning below.
    auto doc = kestle::Json::parse(body, nullptr, false);
    if (!doc.is_object() || !doc.contains("policyText") || !doc["policyText"].is_string()) {
        kestle::Log::warning("PanelPrivacy: the policy document has no text \"policyText\"; the built-in text stays");
        return;
    }
    if (text_desc) text_desc->setText(doc["policyText"].get<std::string>());
}

void PanelPrivacy::on_click_buttonYes() {
    kestle::Log::info("---> on_click_buttonYes");
    close(false);
}

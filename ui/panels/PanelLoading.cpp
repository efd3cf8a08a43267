/*
 * Turns the start-up events into what the loading screen shows and decides when it may leave.
 * onLoaded registers the three event handlers, fills the texts from the channel information or the
 * built-in configuration, and starts the channel poll. Progress events only redraw the bar and the
 * label. The end event is matched against the panel's context and then leaves at once or arms a
 * tap handler; both ways meet in closeAndGo. The flags tapArmed_ and leaving_ keep a repeated
 * event or tap from doing its work twice.
 */
#include "ui/panels/PanelLoading.h"

#include "ui/panels/PanelAgeTip.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/ToolsUI.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "services/channel/mgrSdk.h"

#include <cmath>

// The position in this table is the logo index, so a name and its artwork must move together:
// "Tessaro" at 2 belongs to loaderLogos[2], the node "loaderLogo3".
const std::array<const char*, PanelLoading::LOGO_COUNT>& PanelLoading::logoTitles() {
    static const std::array<const char*, LOGO_COUNT> t = {"Borvane", "Quilmet", "Tessaro", "Plimdor",
                                                          "Varnoth", "Kelspire", "Zandrow", "Morquel",
                                                          "Fennick", "Oravint", "Lusmeer"};
    return t;
}

// Compares the whole name, case included; a channel name that differs by one space or capital
// gives -1 and switches no logo on.
int PanelLoading::logoIndexOf(const std::string& gameName) {
    const auto& t = logoTitles();
    for (int i = 0; i < LOGO_COUNT; ++i)
        if (gameName == t[static_cast<size_t>(i)]) return i;
    return -1;
}

PanelLoading::PanelLoading() {
    panelLayer = PANEL_LAYER::UI;
    panelStyle = PANEL_STYLE::DIALOG;
    bShowMask = false;
}

void PanelLoading::getExportNodeNames() {
    const std::string src = getSourceName();
    // The first node carries no number: index 0 binds "loaderLogo", index 1 "loaderLogo2" and
    // index 10 "loaderLogo11".
    for (int i = 0; i < LOGO_COUNT; ++i)
        ExportViewTool::bindNode(*resNode, src, i == 0 ? "loaderLogo" : "loaderLogo" + std::to_string(i + 1),
                                 loaderLogos[static_cast<size_t>(i)]);
    ExportViewTool::bindNode(*resNode, src, "labelProgress", labelProgress);
    ExportViewTool::bindNode(*resNode, src, "labelClickTip", labelClickTip);
    ExportViewTool::bindNode(*resNode, src, "labelLicenseInfo", labelLicenseInfo);
    ExportViewTool::bindNode(*resNode, src, "labelShockTip", labelShockTip);
    ExportViewTool::bindNode(*resNode, src, "progressBardLoading", progressBardLoading);
    ExportViewTool::bindButton(*resNode, src, "buttonAgeTip", buttonAgeTip, [this] { on_click_buttonAgeTip(); });
}

void PanelLoading::onLoaded() {
    if (auto* w = readyWordObject.get()) w->setActive(false);
    QKEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_END, this, [this](const std::any& e) { onMsgLoadEnd(e); });
    QKEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_PROGRESS, this,
                                     [this](const std::any& e) { onMsgLoadingProgress(e); });
    QKEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_FAIL, this, [this](const std::any& e) { onMsgLoadFail(e); });
    if (progressBardLoading) progressBardLoading->setValue(0);
    if (labelProgress) labelProgress->setText("0%");

    const auto& info = mgrSdk::baseChannelInfo;
    // Without channel information the age button follows the built-in setting, while the licence
    // text below is hidden.
    if (buttonAgeTip) buttonAgeTip->setVisible(info ? info->isShowAgeLevelInfo : db::cop_db::isShowAgeLevelInfo);
    if (labelLicenseInfo) {
        labelLicenseInfo->setVisible(info && info->isShowLicenceInfo);
        labelLicenseInfo->setText(info ? info->licenceInfo.str() : std::string(" "));
    }
    if (labelShockTip) labelShockTip->setVisible(db::cop_db::isSupportVibrate);
    pollStarted_ = kestle::Time::realtimeSinceStartup();
    // The limit is measured on the real-time clock and not by counting ticks, so slow frames do
    // not lengthen it: with the default of 15, a poll begun at 3 s gives up on the first tick at
    // or after 18 s. The result is tested first, so one that arrives on that same tick still
    // counts.
    channelPoll_ = Timer::callLoop(
        0.05f,
        [this](Timer& self) {
            if (mgrSdk::isChnResult) {
                self.stop();
                if (labelShockTip) labelShockTip->setVisible(db::cop_db::isSupportVibrate);
                return;
            }
            if (kestle::Time::realtimeSinceStartup() - pollStarted_ >= channelPollTimeout) {
                self.stop();
                kestle::Log::warning("PanelLoading: no channel information after " +
                                     std::to_string(static_cast<int>(channelPollTimeout)) +
                                     " s; the vibration hint keeps the built-in setting");
            }
        },
        Timer::Owner(this));
    if (info) {
        const int idx = logoIndexOf(info->gameName.str());
        // Only the matching logo is switched on; the others are left as the layout has them.
        if (idx >= 0 && loaderLogos[static_cast<size_t>(idx)]) loaderLogos[static_cast<size_t>(idx)]->setVisible(true);
    }
    if (labelClickTip) labelClickTip->setVisible(false);
}

void PanelLoading::onMsgLoadingProgress(const std::any& e) {
    // The pointer form of any_cast gives null for another type instead of throwing, so an event
    // that carries an int or a double is ignored.
    const float* p = std::any_cast<float>(&e);
    if (!p) return;
    const float value = *p * 100.0f;
    if (progressBardLoading) progressBardLoading->setValue(value);
    // Cut, not rounded: 0.999 gives 99.9 and shows "99%", so "100%" appears only when the value
    // really reaches 100.
    if (labelProgress) labelProgress->setText(std::to_string(static_cast<int>(std::trunc(value))) + "%");
}

// Both sides must hold an int. With a context of another type no event matches, and the panel
// neither leaves nor shows the failure text.
bool PanelLoading::isOwnScene(const std::any& e) const {
    const int* got = std::any_cast<int>(&e);
    const int* mine = std::any_cast<int>(&context);
    return got && mine && *got == *mine;
}

void PanelLoading::onMsgLoadEnd(const std::any& e) {
    if (!isOwnScene(e) || leaving_) return;
    const auto& info = mgrSdk::baseChannelInfo;
    if (info && info->isStartGameByTouch) {
        // A second end event must not add another touch handler to the same content.
        if (tapArmed_) return;
        tapArmed_ = true;
        if (labelClickTip) labelClickTip->setVisible(true);
        ToolsUI::registerTouch(resNode.get(), [this](QKTouchEventContext& t) {
            if (t.bClick) closeAndGo();
        });
        return;
    }
    closeAndGo();
}

void PanelLoading::onMsgLoadFail(const std::any& e) {
    // Neither flag is touched here, so a later end event with the same number can still close the
    // panel.
    if (!isOwnScene(e)) return;
    kestle::Log::error("PanelLoading: the start-up list failed; start-up stops on the loading screen");
    if (labelProgress) labelProgress->setText(LOAD_FAILED_TEXT);
}

void PanelLoading::closeAndGo() {
    if (leaving_) return;
    // Set before the event goes out, so a handler that leads back here, or another tap, returns at
    // the check above.
    leaving_ = true;
    QKEventDispatcher::DispatchEventImm(BASE_MSG::WAIT_LOADING_CLOSE);
    close(false);
}

void PanelLoading::on_click_buttonAgeTip() {
    kestle::Log::info("---> on_click_buttonAgeTip");
    Director::openPanel<PanelAgeTip>();
}

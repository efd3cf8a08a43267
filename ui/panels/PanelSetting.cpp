/*
 * Connects the popup's widgets to the managers that own each setting and keeps no copy of those
 * settings. Once the nodes are bound, onLoaded looks up the controllers, hooks the sliders and
 * calls fillData, which reads the shown state back from mgrSound, mgrGame, mgrVideoRecorder and
 * cop_db. A slider change goes straight to mgrSound, while a switch tap writes the opposite of the
 * page on show and refills the popup. Redeeming a code is answered by an event, which shows the
 * items received and closes the popup.
 */
#include "ui/panels/PanelSetting.h"

#include "ui/panels/mgrAlert.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/ScaleButton.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"
#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"
#include "progress/video/mgrVideoRecorder.h"
#include "services/channel/ItemInfo.h"
#include "services/channel/mgrSdk.h"

#include <vector>

namespace {

// Page 0 stands for true and page 1 for false. A missing controller, or one with fewer than two
// pages, is left as it is.
void select(wexa::Controller* c, bool firstPage) {
    if (c && c->pageCount() >= 2) c->setSelectedIndex(firstPage ? 0 : 1);
}

// The press-scale behaviour on the node's display object.
void addScale(wexa::Node* n) { ScaleButton::attach(n); }

// Position as a share of the slider's maximum: with the maximum of 1 set in onLoaded, a value of
// 0.4 gives 0.4. A missing slider or a maximum of 0 yields 0 instead of a division by zero.
float fraction(const wexa::Slider* s) { return s && s->max() > 0 ? static_cast<float>(s->value() / s->max()) : 0.0f; }

} // namespace

PanelSetting::PanelSetting() { bOpenAndCloseAnim = true; }

void PanelSetting::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "labelTitle", labelTitle);
    ExportViewTool::bindNode(*resNode, s, "editExchange", editExchange);
    ExportViewTool::bindNode(*resNode, s, "labelMail", labelMail);
    ExportViewTool::bindNode(*resNode, s, "sliderMusic", sliderMusic);
    ExportViewTool::bindNode(*resNode, s, "sliderSound", sliderSound);
    ExportViewTool::bindButton(*resNode, s, "buttonAdvanceSetting", buttonAdvanceSetting,
                               [this] { on_click_buttonAdvanceSetting(); });
    ExportViewTool::bindButton(*resNode, s, "LB_buttonNativeBannerGo", LB_buttonNativeBannerGo,
                               [this] { on_click_LB_buttonNativeBannerGo(); });
    ExportViewTool::bindButton(*resNode, s, "buttonExchange", buttonExchange, [this] { on_click_buttonExchange(); });
    ExportViewTool::bindButton(*resNode, s, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
    ExportViewTool::bindButton(*resNode, s, "buttonSwitchShock", buttonSwitchShock,
                               [this] { on_click_buttonSwitchShock(); });
    ExportViewTool::bindButton(*resNode, s, "buttonSwithchVideo", buttonSwithchVideo,
                               [this] { on_click_buttonSwithchVideo(); });
    ExportViewTool::bindNode(*resNode, s, "debugNode", debugNode);
    addScale(buttonSwitchShock);
    addScale(buttonSwithchVideo);
}

void PanelSetting::onLoaded() {
    if (db::cop_db::b_qq_privacy_btn_text == 1 && buttonAdvanceSetting) buttonAdvanceSetting->setTitle("用户与隐私");
    for (wexa::Slider* sl : {sliderMusic, sliderSound}) {
        if (!sl) continue;
        sl->setMax(1);
        // Reset before the Changed listeners below exist, so this 0 cannot reach mgrSound as a
        // volume; fillData puts in the real one.
        sl->setValue(0);
    }
    if (sliderMusic) sliderMusic->on(wexa::EventType::Changed, [this](wexa::EventContext&) { onMusicChanged(); });
    if (sliderSound) sliderSound->on(wexa::EventType::Changed, [this](wexa::EventContext&) { onSoundChanged(); });
    // Each button's own "state" controller shows the player's choice; the panel's "video" and
    // "showShock" controllers show whether the channel supports the feature.
    if (buttonSwitchShock) vibrateCtrl = buttonSwitchShock->getController("state");
    if (buttonSwithchVideo) videoRecordUsrCtrl = buttonSwithchVideo->getController("state");
    videoRecordCopCtrl = resNode->getController("video");
    showShockCopCtrl = resNode->getController("showShock");
    select(resNode->getController("advanceSetting"), db::cop_db::b_advanced_setting == 1);
    if (labelMail) labelMail->setText(db::cop_db::s_kefu_text);
    // Has to follow the controller lookups above, because select passes over a null controller and
    // the switches would keep their default page.
    fillData();
    initDebug();
    QKEventDispatcher::RegisterEvent("MSG_DESTROY_STAGE_BASE", this, [this](const std::any& e) { onMsgDestroyStageBase(e); });
    QKEventDispatcher::RegisterEvent(BASE_MSG::SDK_USE_CDK_SUC, this, [this](const std::any& e) { onMsgUseCdkSuc(e); });
}

void PanelSetting::fillData() {
    if (sliderMusic) sliderMusic->setValue(mgrSound::musicVolume());
    if (sliderSound) sliderSound->setValue(mgrSound::soundVolume());
    select(vibrateCtrl, mgrGame::getVibrateEnable());
    select(videoRecordCopCtrl, db::cop_db::isSupportRecordShare);
    select(videoRecordUsrCtrl, mgrVideoRecorder::getUserOpenVideoRecord());
    select(showShockCopCtrl, db::cop_db::isSupportVibrate);
}

void PanelSetting::initDebug() {
    debugTaps = 0;
#if HOLE_DEBUG_TOOLS
    if (!debugNode) return;
    // Straight on the node: no click sound, no click interval.
    debugNode->on(wexa::EventType::Click, [this](wexa::EventContext&) {
        // Only the tenth tap gets past this line: taps 1 to 9 return, and so do the 11th and
        // later, until initDebug resets the count.
        if (++debugTaps != DEBUG_TAPS) return;
        ProgressPanels::openPanel(DEVELOPER_PANEL);
        close(false);
    });
#endif
}

void PanelSetting::onMusicChanged() { mgrSound::setMusicVolume(fraction(sliderMusic)); }

void PanelSetting::onSoundChanged() { mgrSound::setSoundVolume(fraction(sliderSound)); }

void PanelSetting::on_click_buttonSwitchShock() {
    kestle::Log::info("---> on_click_buttonSwitchShock");
    // Page 1 means off, so a tap there switches vibration on, and a tap on page 0 switches it off.
    // With no controller the result is off.
    mgrGame::setVibrateEnable(vibrateCtrl && vibrateCtrl->selectedIndex() == 1);
    fillData();
}

void PanelSetting::on_click_buttonSwithchVideo() {
    kestle::Log::info("---> on_click_buttonSwithchVideo");
    mgrVideoRecorder::setUserOpenVideoRecord(videoRecordUsrCtrl && videoRecordUsrCtrl->selectedIndex() == 1);
    // Sent after the new choice is set, so a listener that asks mgrVideoRecorder gets the new
    // value.
    QKEventDispatcher::DispatchEvent(BASE_MSG::VIDEO_RECORDER_STATUS_CHANGED);
    fillData();
}

void PanelSetting::on_click_buttonExchange() {
    kestle::Log::info("---> on_click_buttonExchange");
    // The text goes out as typed, or empty when the field is missing. The popup stays open until
    // SDK_USE_CDK_SUC arrives.
    mgrSdk::sendCDK(editExchange ? editExchange->text() : std::string());
}

void PanelSetting::on_click_buttonAdvanceSetting() {
    kestle::Log::info("---> on_click_buttonAdvanceSetting");
    mgrSdk::openAdvancedSetting();
}

void PanelSetting::on_click_buttonClose() {
    kestle::Log::info("---> on_click_buttonClose");
    close(false);
}

void PanelSetting::on_click_LB_buttonNativeBannerGo() { kestle::Log::info("---> on_click_LB_buttonNativeBannerGo"); }

void PanelSetting::onMsgUseCdkSuc(const std::any& e) {
    // The pointer form of any_cast gives null for a payload of another type: the item alert is
    // then skipped, but the popup still closes.
    if (const auto* items = std::any_cast<std::vector<ItemInfo>>(&e)) mgrAlert::alertItemsByText(items);
    close(false);
}

void PanelSetting::onMsgDestroyStageBase(const std::any&) { close(true); }

void PanelSetting::registerOpener() {
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanelByWait<PanelSetting>(std::move(c)); });
}

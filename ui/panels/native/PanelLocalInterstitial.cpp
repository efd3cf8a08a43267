/*
 * Draws a native ad as a popup and passes taps and closing on to mgrAdv. The first ad comes from
 * the opening context; later ones come by event and are taken only for the same ad point. The
 * state field guards the filling: fillIcon and fillEmpty each return early when their own state is
 * already reached, so replacing a shown ad has to go through Empty first. The ad buttons share
 * clickAd, which acts only in the Fill state.
 */
#include "ui/panels/native/PanelLocalInterstitial.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"
#include "services/adv/NativeAdvLoadedData.h"
#include "services/adv/mgrAdv.h"

#include <any>
#include <memory>

PanelLocalInterstitial::PanelLocalInterstitial() {
    panelLayer = PANEL_LAYER::FUNCTION;
    panelStyle = PANEL_STYLE::SPECIAL;
    bOpenAndCloseAnim = true;
}

void PanelLocalInterstitial::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "spriteDefaultAdvIcon", spriteDefaultAdvIcon);
    ExportViewTool::bindNode(*resNode, s, "advIcon", advIcon);
    ExportViewTool::bindNode(*resNode, s, "labelDefaultAdvDesc", labelDefaultAdvDesc);
    ExportViewTool::bindNode(*resNode, s, "advTitle", advTitle);
    ExportViewTool::bindNode(*resNode, s, "advDesc", advDesc);
    ExportViewTool::bindNode(*resNode, s, "advOrigin", advOrigin);
    ExportViewTool::bindButton(*resNode, s, "buttonFull", buttonFull, [this] { on_click_buttonFull(); });
    ExportViewTool::bindButton(*resNode, s, "buttonPanel", buttonPanel, [this] { on_click_buttonPanel(); });
    ExportViewTool::bindButton(*resNode, s, "buttonPanelSmall", buttonPanelSmall,
                               [this] { on_click_buttonPanelSmall(); });
    ExportViewTool::bindButton(*resNode, s, "button_close", button_close, [this] { on_click_button_close(); });
    ExportViewTool::bindButton(*resNode, s, "btnClick", btnClick, [this] { on_click_btnClick(); });
}

native_ad::Nodes PanelLocalInterstitial::nodes() const {
    // The order is that of the fields of native_ad::Nodes, as the values are matched by position.
    return {spriteDefaultAdvIcon, advIcon, labelDefaultAdvDesc, advTitle, advDesc, advOrigin};
}

void PanelLocalInterstitial::onLoaded() {
    kestle::Log::info("打开原生插屏广告...");
    std::optional<SdkStruct::NativeData> data;
    // With no context, or one of another type, data stays empty and the popup opens in the Empty
    // state.
    if (auto* c = std::any_cast<NativeAdvLoadedData>(&context)) {
        userData = c->userData;
        advName = c->userData.advName;
        data = c->nativeData;
    }
    fillIcon(std::move(data));
    QKEventDispatcher::RegisterEvent(BASE_MSG::NATIVE_ADV_LOADED, this, [this](const std::any& d) {
        if (auto* loaded = std::any_cast<NativeAdvLoadedData>(&d)) onMsgNativeAdvLoaded(*loaded);
    });
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLICK_SUC, this, [this](const std::any& d) {
        if (auto* u = std::any_cast<AdvUserData>(&d)) onMsgAdvClickSuc(*u);
    });
    // The check runs each frame because the picture's texture may arrive long after the fill.
    tinyPictureWatch_ = Timer::callLoopFrame([this] { native_ad::replaceTinyPicture(nodes()); }, Timer::Owner(this));
}

void PanelLocalInterstitial::initClickType() {
    // Both fill methods call this first, so the buttons are set up on the first fill, even an
    // empty one, and a later change of the mode does not reach an open popup.
    if (bInited) return;
    bInited = true;
    const int mode = db::cop_db::native_insert_mode;
    // Mode 2 or 4 shows the small button and mode 3 the full-screen one. Modes 0 and 1 show
    // neither, which leaves btnClick. buttonPanel is hidden in every mode.
    const bool small = mode == ADV_CLICK_TYPE::PANEL || mode == ADV_CLICK_TYPE::CONTENT;
    if (buttonPanelSmall) buttonPanelSmall->setVisible(small);
    if (buttonPanel) buttonPanel->setVisible(false);
    if (buttonFull) buttonFull->setVisible(mode == ADV_CLICK_TYPE::SCREEN);
}

void PanelLocalInterstitial::fillIcon(std::optional<SdkStruct::NativeData> nativeData) {
    initClickType();
    // A second fill in the Fill state is dropped here; new data must come through loadFromData.
    if (state == PanelState::Fill || isDisposed()) return;
    if (!nativeData) {
        kestle::Log::info("插屏PanelNativeAdv nativeData is nil");
        fillEmpty();
        return;
    }
    // fillEmpty and the tiny-picture check both hide this node, so a new ad has to show it again.
    if (advIcon) advIcon->setVisible(true);
    native_ad::fill(nodes(), *nativeData);
    state = PanelState::Fill;
    kestle::Log::info("PanelNativeAdv fill native icon");
}

void PanelLocalInterstitial::fillEmpty() {
    initClickType();
    // The starting state None passes this check, so the first empty fill does clear the nodes.
    if (state == PanelState::Empty || isDisposed()) return;
    if (advIcon) advIcon->setVisible(false);
    if (advTitle) advTitle->setText("");
    if (advDesc) advDesc->setText("");
    state = PanelState::Empty;
    kestle::Log::info("PanelNativeAdv fill native empty");
}

void PanelLocalInterstitial::loadFromData(std::optional<SdkStruct::NativeData> nativeData) {
    setVisible(true);
    // Moves Fill to Empty so that fillIcon accepts the new ad; without it the old one would stay.
    // With no data the popup ends up Empty.
    fillEmpty();
    fillIcon(std::move(nativeData));
}

void PanelLocalInterstitial::onMsgNativeAdvLoaded(const NativeAdvLoadedData& data) {
    if (data.userData.advName != advName) return;
    // The new request's user data replaces the old before the fill, so a tap reports the ad now
    // shown.
    userData = data.userData;
    loadFromData(data.nativeData);
}

void PanelLocalInterstitial::clickAd() {
    if (state == PanelState::Fill) mgrAdv::onNativeAdvClick(advName, userData);
}

void PanelLocalInterstitial::onMsgAdvClickSuc(const AdvUserData& data) {
    if (data.advName != advName) return;
    // Closed a moment later, and not at all once the panel has gone another way.
    std::weak_ptr<PanelBase> weak = panelSelf();
    // The weak pointer does not keep the popup alive for the wait. A failed lock covers a
    // destroyed popup, and isDisposed one that something still holds.
    Timer::callLater(0.05f, [weak] {
        if (auto p = weak.lock(); p && !p->isDisposed()) p->close(false);
    });
}

void PanelLocalInterstitial::close(bool bManualClose) {
    // The base closes first and gets false in every case; bManualClose goes only to
    // closeNativeAdv.
    PanelBase::close(false);
    mgrAdv::closeAdv(advName);
    mgrAdv::closeNativeAdv(advName, bManualClose);
}

void PanelLocalInterstitial::on_click_buttonFull() { clickAd(); }
void PanelLocalInterstitial::on_click_buttonPanel() { clickAd(); }
void PanelLocalInterstitial::on_click_buttonPanelSmall() { clickAd(); }
void PanelLocalInterstitial::on_click_btnClick() { clickAd(); }
// True marks a closing by the player, while the closing after a successful click passes false.
void PanelLocalInterstitial::on_click_button_close() { close(true); }

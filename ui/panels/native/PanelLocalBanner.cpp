/*
 * Draws a native ad in a banner panel and passes taps and closing on to mgrAdv. Loading hides the
 * content and registers the ad events; a loaded ad whose ad point is of the banner type then sets
 * advName and userData and fills the nodes. Later taps, click successes and closing all work with
 * those two fields. The visibility of resNode tells whether an ad is shown, and a per-frame timer
 * checks the size of its picture.
 */
#include "ui/panels/native/PanelLocalBanner.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/ObjExtentions.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"
#include "services/adv/NativeAdvLoadedData.h"
#include "services/adv/mgrAdv.h"

#include <any>

PanelLocalBanner::PanelLocalBanner() {
    bShowMask = false;
    panelLayer = PANEL_LAYER::FUNCTION;
    panelStyle = PANEL_STYLE::SPECIAL;
    bOpenAndCloseAnim = false;
}

void PanelLocalBanner::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindButton(*resNode, s, "buttonFull", buttonFull, [this] { on_click_buttonFull(); });
    ExportViewTool::bindNode(*resNode, s, "comBanner", comBanner);
    ExportViewTool::bindNode(*resNode, s, "labelDefaultAdvDesc", labelDefaultAdvDesc);
    ExportViewTool::bindNode(*resNode, s, "advTitle", advTitle);
    ExportViewTool::bindNode(*resNode, s, "advDesc", advDesc);
    ExportViewTool::bindNode(*resNode, s, "advOrigin", advOrigin);
    ExportViewTool::bindNode(*resNode, s, "spriteDefaultAdvIcon", spriteDefaultAdvIcon);
    ExportViewTool::bindNode(*resNode, s, "advIcon", advIcon);
    ExportViewTool::bindButton(*resNode, s, "buttonPanel", buttonPanel, [this] { on_click_buttonPanel(); });
    ExportViewTool::bindButton(*resNode, s, "btnClick", btnClick, [this] { on_click_btnClick(); });
    ExportViewTool::bindButton(*resNode, s, "button_close", button_close, [this] { on_click_button_close(); });
}

native_ad::Nodes PanelLocalBanner::nodes() const {
    // The values are matched by position to the fields of native_ad::Nodes. Two swapped pointers
    // of the same type would still compile.
    return {spriteDefaultAdvIcon, advIcon, labelDefaultAdvDesc, advTitle, advDesc, advOrigin};
}

void PanelLocalBanner::onWeight() {
    if (!comBanner) return;
    // stayBannerY keeps the y from before the lift and also marks the lift as done. A banner at y
    // 1200 stores 1200 and moves to 1170; a later call takes the other branch, so the lift does
    // not add up.
    if (db::cop_db::b_word_continue_close_ui == 1 && stayBannerY == 0) {
        stayBannerY = comBanner->y();
        comBanner->setY(stayBannerY - RAISED_BY);
    } else {
        ObjExtentions::WidgetBottom(comBanner);
    }
}

void PanelLocalBanner::onLoaded() {
    kestle::Log::info("打开原生banner...");
    if (buttonFull) buttonFull->setVisible(false);
    fillEmpty();
    QKEventDispatcher::RegisterEvent(BASE_MSG::NATIVE_ADV_LOADED, this, [this](const std::any& d) {
        // The pointer form of any_cast gives null for another payload type, so such a message is
        // ignored instead of throwing.
        if (auto* data = std::any_cast<NativeAdvLoadedData>(&d)) onMsgNativeAdvLoaded(*data);
    });
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLICK_SUC, this, [this](const std::any& d) {
        if (auto* data = std::any_cast<AdvUserData>(&d)) onMsgAdvClickSuc(*data);
    });
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLOSE_NATIVE_BANNER, this,
                                     [this](const std::any&) { onMsgCloseBanner(); });
    // The lambda uses a raw this, so the timer is given the panel as its owner.
    frame_ = Timer::callLoopFrame([this] { update(); }, Timer::Owner(this));
}

bool PanelLocalBanner::contentShown() const { return resNode && resNode->visible(); }

void PanelLocalBanner::fillEmpty() {
    // Only the root is hidden and the old texts stay in the nodes. clickAd checks this visibility,
    // so an emptied banner reports no taps.
    if (resNode) resNode->setVisible(false);
    kestle::Log::info("PanelNativeBanner fill native empty");
}

// Taken by value because fill rewrites the picture address in the record; the sender's data stays
// as it was.
void PanelLocalBanner::fillIcon(std::optional<SdkStruct::NativeData> nativeData) {
    if (!nativeData) {
        kestle::Log::info("PanelNativeBanner nativeData is nil");
        fillEmpty();
        return;
    }
    if (resNode) resNode->setVisible(true);
    native_ad::fill(nodes(), *nativeData);
    kestle::Log::info("PanelNativeBanner fill native icon");
}

void PanelLocalBanner::update() { native_ad::replaceTinyPicture(nodes()); }

void PanelLocalBanner::onMsgNativeAdvLoaded(const NativeAdvLoadedData& data) {
    // Only the answer to a banner request is drawn here.
    auto row = db::adv_db(data.userData.advName);
    // An ad point without a row in adv_db is ignored as well, and the ad shown so far stays.
    if (!row || row->advType != AdvType::banner) return;
    userData = data.userData;
    advName = data.userData.advName;
    fillIcon(data.nativeData);
}

void PanelLocalBanner::clickAd() {
    if (contentShown()) mgrAdv::onNativeAdvClick(advName, userData);
}

void PanelLocalBanner::onMsgAdvClickSuc(const AdvUserData& data) {
    if (data.advName != advName) return;
    // Closing waits for a timer, so the panel is not torn down while the event is still being
    // delivered to it.
    Timer::callLater(0.01f, [this] { close(false); }, Timer::Owner(this));
}

void PanelLocalBanner::close(bool bManualClose) {
    // The base gets false for every kind of closing; whether the player closed the banner is told
    // only to closeNativeAdv.
    PanelBase::close(false);
    mgrAdv::closeAdv(advName);
    mgrAdv::closeNativeAdv(advName, bManualClose);
}

// Unlike close, this does not call closeAdv. It serves the ADV_CLOSE_NATIVE_BANNER message.
void PanelLocalBanner::closePanelOnly() {
    PanelBase::close(false);
    mgrAdv::closeNativeAdv(advName, false);
}

void PanelLocalBanner::onMsgCloseBanner() { closePanelOnly(); }

void PanelLocalBanner::on_click_buttonFull() { kestle::Log::info("---> on_click_buttonFull"); }
void PanelLocalBanner::on_click_buttonPanel() { clickAd(); }
void PanelLocalBanner::on_click_btnClick() { clickAd(); }
void PanelLocalBanner::on_click_button_close() { close(true); }

/*
 * Presents the context's skin and ends success, decline and a missing table row alike in
 * closeAndCallBack. onLoaded finds the row, registers the success handler, arranges the buttons,
 * starts the animations and fills in the skin. The layout steps build on one another, so their
 * order matters. The icon and light loops are held in members until dispose kills them.
 */
#include "ui/panels/offers/PanelFreeSkin.h"

#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"
#include "platform/wexa/Tween.h"

void PanelFreeSkin::getExportNodeNames() {
    bindStandardNodes({.closeField = "button_close", .groupField = "groupBtn"}, [this] { on_click_button_ad(); },
                      [this] { decline(); });
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "imageLight", imageLight);
    ExportViewTool::bindNode(*resNode, src, "loaderIcon", loaderIcon);
    ExportViewTool::bindNode(*resNode, src, "labelSkinName", labelSkinName);
    ExportViewTool::bindNode(*resNode, src, "groupAttrTip", groupAttrTip);
    ExportViewTool::bindNode(*resNode, src, "labelAttrValue", labelAttrValue);
    ExportViewTool::bindNode(*resNode, src, "labelAttrTypeTip", labelAttrTypeTip);
}

void PanelFreeSkin::onLoaded() {
    advName = "unlock_skin";
    const auto* c = offer_frame::contextOf<PanelFreeSkinContext>(context);
    if (!c) {
        offer_frame::closeForMissingContext(*this, "PanelFreeSkinContext", context);
        return;
    }
    // Set before the row lookup, because closeAndCallBack takes the callback from ctx when the row
    // is missing.
    ctx = *c;
    auto row = db::skin_template_db(std::to_string(ctx->skinId));
    if (!row) {
        // Nothing to show or to unlock; the opener still gets its callback.
        kestle::Log::error(PANEL_NAME() + ": skin " + std::to_string(ctx->skinId) + " has no skin_template_db row; closed");
        closeAndCallBack();
        return;
    }
    mgrAdv::statisVideoShow(advName);
    requestGridAd(GRID_AD);
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
    applyCloseLayout();
    // Has to follow applyCloseLayout: the exchange depends on whether button_no is visible once
    // the close layout is done.
    exchangeButtons();
    startAdPulse();
    if (loaderIcon) seqLoopIcon = offer_frame::makeScalePulse(*loaderIcon, tween::Ease::Linear);
    if (imageLight) {
        auto* light = imageLight;
        seqLoopLight = tween::sequence();
        // One turn takes 10 seconds, a steady 36 degrees per second. Linear easing avoids a
        // slowdown where the turns join, and the reset from 360 to 0 is not visible because both
        // angles look the same. The callback captures the node pointer, not the panel.
        seqLoopLight->append(wexa::Tween::rotate(*light, 360.0f, 10.0f)->setFrom(0.0f)->setEase(tween::Ease::Linear))
            ->appendCallback([light] { light->setRotation(0); });
        seqLoopLight->setLoops(-1);
        seqLoopLight->setTarget(kestle::Handle<kestle::Object>(light));
        seqLoopLight->setIgnoreTimeScale(true);
    }
    showSkin(*row);
    adaptGrayNativeBannerGo(std::nullopt, 645.0f);
}

void PanelFreeSkin::exchangeButtons() {
    // The exchange needs a visible button_no, the config switch at 1 and an alert count of at most
    // 3: count 3 still exchanges, count 4 leaves the buttons alone.
    if (!button_no || !button_no->visible() || db::cop_db::b_exchange_free_skin_dialog_btn != 1 ||
        mgrGame::freeSkinAlertCount > 3)
        return;
    // A group that still arranged its children could override the x values set below.
    if (groupBtns) groupBtns->setLayout(wexa::GroupLayout::None);
    // Both read before either moves.
    const float closeX = buttonClose ? buttonClose->x() : 0.0f;
    const float adX = button_ad ? button_ad->x() : 0.0f;
    // button_no lands 220 left of the close button, and button_ad 220 left of its own old place.
    // With the close button at 600 and button_ad at 400, they end at 380 and 180.
    button_no->setX(closeX - 220.0f);
    if (button_ad) button_ad->setX(adX - 220.0f);
}

void PanelFreeSkin::showSkin(const db_d::skin_template_db& row) {
    offer_frame::setPicture(loaderIcon, row.icon, PANEL_NAME());
    if (labelSkinName) labelSkinName->setText(row.name);
    // The flag can only hide the light; when it is unset, the visibility is left as it is.
    if (row.bHideUiBgLight) offer_frame::setVisible(imageLight, false);
    if (db::cop_db::b_use_diamond == 1) {
        offer_frame::setVisible(groupAttrTip, true);
        // generalNumber drops trailing zeros: 10 gives "+10%" and 12.5 gives "+12.5%".
        if (labelAttrValue) labelAttrValue->setText("+" + offer_frame::generalNumber(row.addAttrValue) + "%");
        if (labelAttrTypeTip) labelAttrTypeTip->setText("的" + row.addAttrName);
    }
}

void PanelFreeSkin::on_click_button_ad() {
    kestle::Log::info("---> on_click_button_ad");
    // The skin id goes along as text because the unlock happens outside this popup.
    // PanelAdUnlockNewSkin asks for the same point without a parameter and unlocks the skin
    // itself.
    if (ctx) requests.ask(advName, std::to_string(ctx->skinId));
}

void PanelFreeSkin::closeAndCallBack() {
    offer_frame::closeThen(*this, ctx ? ctx->callback : EmptyCallback{});
}

void PanelFreeSkin::decline() {
    closeAndCallBack();
}

void PanelFreeSkin::onMsgAdvShow(const AdvUserData& e) {
    // The main game panel's handler ran first: the skin is unlocked and in use.
    if (requests.answers(e, advName)) closeAndCallBack();
}

// Both loops are stopped before the base class cleans up, so they cannot go on moving nodes of a
// disposed popup. killSequence accepts an empty pointer, which covers a popup that closed before
// the loops were made.
void PanelFreeSkin::dispose() {
    offer_frame::killSequence(seqLoopIcon);
    offer_frame::killSequence(seqLoopLight);
    PanelOffer::dispose();
}

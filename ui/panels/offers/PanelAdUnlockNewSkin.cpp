/*
 * Trades one ad for one skin and does the unlock itself. onLoaded checks the context and the
 * skin's table row, then sets ctx and registers the success handler. The handler unlocks the skin,
 * opens the follow-up panel and joins the ok button's path in doClose.
 */
#include "ui/panels/offers/PanelAdUnlockNewSkin.h"

#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"

#include "framework/config/db.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

PanelAdUnlockNewSkin::PanelAdUnlockNewSkin() : advId("unlock_skin") { bOpenAndCloseAnim = true; }

void PanelAdUnlockNewSkin::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "loaderSkinIcon", loaderSkinIcon);
    ExportViewTool::bindNode(*resNode, src, "labelDesc1", labelDesc1);
    ExportViewTool::bindNode(*resNode, src, "labelDesc2", labelDesc2);
    ExportViewTool::bindNode(*resNode, src, "groupBtns", groupBtns);
    bindTwoButtons([this] { on_click_buttonAd(); }, [this] { on_click_buttonOk(); });
}

std::string PanelAdUnlockNewSkin::bonusText(int addType, int addCount) {
    switch (addType) {
    case 3: return "威力+" + std::to_string(addCount) + "%";
    case 2: return "速度+" + std::to_string(addCount);
    case 1: return "时间+" + std::to_string(addCount) + "s";
    default: return "";
    }
}

void PanelAdUnlockNewSkin::onLoaded() {
    const auto* c = offer_frame::contextOf<PanelAdUnlockNewSkinContext>(context);
    if (!c) {
        offer_frame::closeForMissingContext(*this, "PanelAdUnlockNewSkinContext", context);
        return;
    }
    // The table is looked up by text, so skin 12 is searched as "12".
    auto row = db::skin_template_db(std::to_string(c->skinId));
    if (!row) {
        // Unlocking an id without a row would only put a stray record in the save.
        kestle::Log::error(PANEL_NAME() + ": skin " + std::to_string(c->skinId) + " has no skin_template_db row; closed");
        close(true);
        return;
    }
    // Set after both checks, so a filled ctx means that the skin had a row. onMsgAdvShow relies on
    // this before it unlocks.
    ctx = *c;
    offer_frame::setPicture(loaderSkinIcon, row->icon, PANEL_NAME());
    if (labelDesc1) labelDesc1->setText("解锁皮肤");
    // For an addType that bonusText does not know, the label shows the prefix alone.
    if (labelDesc2) labelDesc2->setText("获得" + bonusText(row->addType, row->addCount));
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
}

void PanelAdUnlockNewSkin::on_click_buttonAd() {
    kestle::Log::info("---> on_click_buttonAd");
    requests.ask(advId);
}

void PanelAdUnlockNewSkin::on_click_buttonOk() {
    kestle::Log::info("---> on_click_buttonOk");
    doClose();
}

void PanelAdUnlockNewSkin::onMsgAdvShow(const AdvUserData& e) {
    // answers() uses up the matching request, so a repeated success message cannot unlock or open
    // the follow-up panel a second time.
    if (!ctx || !requests.answers(e, advId)) return;
    mgrGame::unlockSkinById(ctx->skinId);
    PanelGotNewSkinContext got;
    got.skinId = ctx->skinId;
    ProgressPanels::openPanel(ProgressPanels::PANEL_GOT_NEW_SKIN, got);
    doClose();
}

void PanelAdUnlockNewSkin::doClose() {
    if (ctx && ctx->callback) {
        // The local copy keeps the callable alive even if the call clears or replaces ctx. The
        // callback runs while the popup is still open, unlike with closeThen, so it must not count
        // on the popup being gone.
        auto callback = ctx->callback;
        callback();
    }
    close(false);
}

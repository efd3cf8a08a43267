/*
 * Shows the skin named by the context and sees that the context's callback runs on the way out.
 * onLoaded copies the context into ctx, then fillData looks up the row and sets the icon and the
 * bonus line. OK and the two refusals, no context and no row, all end in finish, where done_ lets
 * only the first call through.
 */
#include "ui/panels/PanelGotNewSkin.h"

#include "ui/panels/UiAssetAddress.h"

#include "framework/config/db.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"

PanelGotNewSkin::PanelGotNewSkin() { bOpenAndCloseAnim = true; }

void PanelGotNewSkin::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "loaderSkinIcon", loaderSkinIcon);
    ExportViewTool::bindNode(*resNode, src, "labelDesc", labelDesc);
    ExportViewTool::bindButton(*resNode, src, "buttonOk", buttonOk, [this] { on_click_buttonOk(); });
    ExportViewTool::bindNode(*resNode, src, "groupBtns", groupBtns);
}

void PanelGotNewSkin::onLoaded() {
    const auto* c = std::any_cast<PanelGotNewSkinContext>(&context);
    if (!c) {
        kestle::Log::error("PanelGotNewSkin: opened without a PanelGotNewSkinContext; closed");
        finish(true);
        return;
    }
    // Must come before fillData: when the row is missing, finish takes the callback from ctx, and
    // without this copy a chain would stop at the bad entry.
    ctx = *c;
    fillData();
}

std::string PanelGotNewSkin::bonusText(int addType, int addCount) {
    const std::string n = std::to_string(addCount);
    switch (addType) {
    case 3: return "威力+" + n + "%";
    case 2: return "速度+" + n;
    case 1: return "时间+" + n + "s";
    default: return "";
    }
}

void PanelGotNewSkin::fillData() {
    auto row = db::skin_template_db(std::to_string(ctx.skinId));
    if (!row) {
        kestle::Log::error("PanelGotNewSkin: skin " + std::to_string(ctx.skinId) +
                           " is no row of skin_template_db; closed");
        finish(true);
        return;
    }
    // A refused icon only empties the picture and logs an error. Unlike a missing row it does not
    // close the popup, so the bonus line is still set below.
    if (loaderSkinIcon) {
        if (ui_address::isSafePictureAddress(row->icon)) {
            loaderSkinIcon->setUrl(row->icon);
        } else {
            loaderSkinIcon->setUrl("");
            kestle::Log::error("PanelGotNewSkin: icon address \"" + row->icon + "\" of skin " + row->id +
                               " refused (only ui:// items and addresses below Assets/ are shown)");
        }
    }
    if (labelDesc) labelDesc->setText(bonusText(row->addType, row->addCount));
}

void PanelGotNewSkin::on_click_buttonOk() {
    kestle::Log::info("---> on_click_buttonOk");
    doClose();
}

void PanelGotNewSkin::doClose() { finish(false); }

void PanelGotNewSkin::finish(bool imm) {
    // The closing animation leaves OK tappable for a moment: the next popup of a chain
    // must not open twice.
    if (done_) return;
    // Set before the callback runs, so a callback that leads back into finish returns at once
    // instead of running again.
    done_ = true;
    auto callback = ctx.callback;
    if (callback) callback();
    close(imm);
}

void PanelGotNewSkin::registerOpener() {
    ProgressPanels::registerPanel(ProgressPanels::PANEL_GOT_NEW_SKIN,
                                  [](std::any ctx) { Director::openPanel<PanelGotNewSkin>(std::move(ctx)); });
}

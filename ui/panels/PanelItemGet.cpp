/*
 * Shows one item from the ItemInfo in its context and reports a confirmation through that
 * context's cb. onLoaded only reads the context to fill the nodes; the yes button reads it again
 * to find cb, so confirming works even when the item has no row.
 */
#include "ui/panels/PanelItemGet.h"

#include "framework/config/db.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"

PanelItemGet::PanelItemGet() {
    panelLayer = PANEL_LAYER::UI_TOP;
    panelStyle = PANEL_STYLE::DIALOG;
    bOpenAndCloseAnim = true;
}

void PanelItemGet::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "imageGotTitle", imageGotTitle);
    ExportViewTool::bindNode(*resNode, src, "imageUnlockTitle", imageUnlockTitle);
    ExportViewTool::bindButton(*resNode, src, "buttonYes", buttonYes, [this] { on_click_buttonYes(); });
    ExportViewTool::bindButton(*resNode, src, "buttonBack", buttonBack, [this] { on_click_buttonBack(); });
    ExportViewTool::bindNode(*resNode, src, "imageIcon", imageIcon);
    ExportViewTool::bindNode(*resNode, src, "labelAmount", labelAmount);
    ExportViewTool::bindNode(*resNode, src, "labelName", labelName);
    ExportViewTool::bindNode(*resNode, src, "labelDesc", labelDesc);
}

void PanelItemGet::onLoaded() {
    // The titles are set before the context is checked, so the panel reads as "got" rather than
    // "unlock" even when nothing else can be filled in.
    if (imageGotTitle) imageGotTitle->setVisible(true);
    if (imageUnlockTitle) imageUnlockTitle->setVisible(false);
    const auto* info = std::any_cast<ItemInfo>(&context);
    if (!info) return;
    auto row = db::item_db(info->itemId);
    if (!row) return;
    if (imageIcon) imageIcon->setUrl(row->icon);
    // The amount comes from the context and not from the row: a count of 2 is shown as "*2".
    if (labelAmount) labelAmount->setText("*" + std::to_string(info->count));
    if (labelName) labelName->setText(row->name);
    if (labelDesc) labelDesc->setText(row->desc);
}

void PanelItemGet::on_click_buttonYes() {
    kestle::Log::info("---> on_click_buttonYes");
    // A missing context or an empty cb is passed over and the panel still closes. The callback
    // runs before close, while the panel is still open.
    if (const auto* info = std::any_cast<ItemInfo>(&context); info && info->cb) info->cb();
    close(false);
}

void PanelItemGet::on_click_buttonBack() {
    kestle::Log::info("---> on_click_buttonBack");
    close(false);
}

/*
 * Shows the age-rating text in a dialog on the top layer: the constructor sets layer and style,
 * the nodes are bound, and loading then fills the label.
 */
#include "ui/panels/PanelAgeTip.h"

#include "framework/config/cop_db.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "services/channel/mgrSdk.h"

PanelAgeTip::PanelAgeTip() {
    panelLayer = PANEL_LAYER::UI_TOP;
    panelStyle = PANEL_STYLE::DIALOG;
    bOpenAndCloseAnim = true;
}

void PanelAgeTip::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "labelTitle", labelTitle);
    ExportViewTool::bindNode(*resNode, src, "labelTip", labelTip);
    ExportViewTool::bindButton(*resNode, src, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
}

void PanelAgeTip::onLoaded() {
    // Without the label there is nowhere to put the text, and the panel simply stays without it.
    if (!labelTip) return;
    // The cast gives both branches the same string type.
    labelTip->setText(mgrSdk::baseChannelInfo ? mgrSdk::baseChannelInfo->ageLevelInfo.str()
                                              : static_cast<std::string>(db::cop_db::ageLevelInfo));
}

void PanelAgeTip::on_click_buttonClose() {
    kestle::Log::info("---> on_click_buttonClose");
    close(false);
}

/*
 * Binds a two-button prompt in which both buttons end in close(false). It reads no context and
 * keeps no state beyond its node pointers.
 */
#include "ui/panels/offers/PanelAddDeskTop.h"

#include "services/channel/mgrSdk.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Text.h"

PanelAddDeskTop::PanelAddDeskTop() {
    panelLayer = PANEL_LAYER::UI_TOP;
    bOpenAndCloseAnim = true;
}

void PanelAddDeskTop::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "labelTitle", labelTitle);
    ExportViewTool::bindButton(*resNode, src, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
    ExportViewTool::bindButton(*resNode, src, "buttonGo", buttonGo, [this] { on_click_buttonGo(); });
}

void PanelAddDeskTop::on_click_buttonClose() {
    kestle::Log::info("---> on_click_buttonClose");
    close(false);
}

void PanelAddDeskTop::on_click_buttonGo() {
    kestle::Log::info("---> on_click_buttonGo");
    // No result is read, so the popup closes whether or not a shortcut was made.
    mgrSdk::installShortcut("");
    close(false);
}

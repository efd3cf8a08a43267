/*
 * Turns a tap on either map button into one event carrying that map's number, then closes the
 * panel.
 */
#include "ui/panels/PanelDuiZhanMapChoose.h"

#include "progress/ProgressPanels.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"

void PanelDuiZhanMapChoose::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindButton(*resNode, src, "buttonMap1", buttonMap1, [this] { on_click_buttonMap1(); });
    ExportViewTool::bindButton(*resNode, src, "buttonMap2", buttonMap2, [this] { on_click_buttonMap2(); });
}

void PanelDuiZhanMapChoose::on_click_buttonMap1() {
    kestle::Log::info("---> on_click_buttonMap1");
    choose(1);
}

void PanelDuiZhanMapChoose::on_click_buttonMap2() {
    kestle::Log::info("---> on_click_buttonMap2");
    choose(2);
}

// The number travels as an int, and handlers receive a std::any, so a listener has to cast to int.
void PanelDuiZhanMapChoose::choose(int mapId) {
    QKEventDispatcher::DispatchEvent("MSG_DUI_ZHAN_CHOOSE_MAP", mapId);
    close(false);
}

void PanelDuiZhanMapChoose::registerOpener() {
    // The opener's argument is dropped because this panel reads no context.
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any) { Director::openPanelByWait<PanelDuiZhanMapChoose>(); });
}

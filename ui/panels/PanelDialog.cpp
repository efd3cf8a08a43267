/*
 * Copies the DialogContext out of the opening argument, shows its text and, on a tap, closes the
 * panel before running the chosen action.
 */
#include "ui/panels/PanelDialog.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"

PanelDialog::PanelDialog() {
    panelLayer = PANEL_LAYER::UI_TOP;
    panelStyle = PANEL_STYLE::DIALOG;
    bOpenAndCloseAnim = true;
}

void PanelDialog::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "labelTitle", labelTitle);
    ExportViewTool::bindNode(*resNode, src, "text_desc", text_desc);
    ExportViewTool::bindButton(*resNode, src, "buttonNativeBannerGo", buttonNativeBannerGo,
                               [this] { on_click_buttonNativeBannerGo(); });
    ExportViewTool::bindButton(*resNode, src, "button_yes", button_yes, [this] { on_click_button_yes(); });
    ExportViewTool::bindButton(*resNode, src, "button_no", button_no, [this] { on_click_button_no(); });
}

void PanelDialog::onLoaded() {
    // The pointer form of any_cast gives null, not an exception, for an empty or differently typed
    // argument.
    const auto* c = std::any_cast<DialogContext>(&context);
    if (!c) {
        close(false);
        return;
    }
    ctx = *c;
    // An empty description leaves the text that the layout brought.
    if (text_desc && !ctx.desc.empty()) text_desc->setText(ctx.desc);
}

void PanelDialog::on_click_button_yes() {
    kestle::Log::info("---> on_click_button_yes");
    // Copied out before close(), so the later call depends on neither ctx nor the panel; an empty
    // action is skipped.
    auto action = ctx.onYes;
    close(false);
    if (action) action();
}

void PanelDialog::on_click_button_no() {
    kestle::Log::info("---> on_click_button_no");
    auto action = ctx.onNo;
    close(false);
    if (action) action();
}

void PanelDialog::on_click_buttonNativeBannerGo() { kestle::Log::info("---> on_click_buttonNativeBannerGo"); }

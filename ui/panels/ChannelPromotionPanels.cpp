/*
 * Connects the channel panels' member pointers to the nodes of their package components. Each
 * method passes its panel's source name and the node names to ExportViewTool, which fills the
 * pointers. Where the close node is a real button, the same step also installs the click handler
 * that closes the panel.
 */
#include "ui/panels/ChannelPromotionPanels.h"

#include "framework/view/ExportViewTool.h"
#include "framework/view/ScaleButton.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Loader.h"

// Binds the close node as a picture only, so no click handler is attached.
void PanelFindMeBaidu::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "buttonClose", buttonClose);
    ExportViewTool::bindNode(*resNode, s, "image", image);
}

void PanelFindMeDouyin::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindButton(*resNode, s, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
    // Must follow bindButton, which sets the pointer that is passed here.
    ScaleButton::attach(buttonClose);
    ExportViewTool::bindNode(*resNode, s, "game_icon", game_icon);
    ExportViewTool::bindNode(*resNode, s, "image", image);
}

void PanelFindmeToutiao::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindButton(*resNode, s, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
    ScaleButton::attach(buttonClose);
    // Two icon nodes with numbered names, where the Douyin guide has a single game_icon.
    ExportViewTool::bindNode(*resNode, s, "game_icon1", game_icon1);
    ExportViewTool::bindNode(*resNode, s, "game_icon2", game_icon2);
    ExportViewTool::bindNode(*resNode, s, "image", image);
}

void PanelFindMeWeixin::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "buttonClose", buttonClose);
    ExportViewTool::bindNode(*resNode, s, "game_icon1", game_icon1);
    ExportViewTool::bindNode(*resNode, s, "game_icon2", game_icon2);
    ExportViewTool::bindNode(*resNode, s, "image", image);
}

void PanelAddToDesktopDouyin::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "buttonClose", buttonClose);
    ExportViewTool::bindNode(*resNode, s, "game_icon", game_icon);
    ExportViewTool::bindNode(*resNode, s, "image", image);
}

void PanelMoreGameOppo::getExportNodeNames() {
    const std::string s = getSourceName();
    // The node name is spelled with an underscore here, unlike buttonClose in the other panels; it
    // has to match the package.
    ExportViewTool::bindNode(*resNode, s, "button_close", button_close);
    ExportViewTool::bindNode(*resNode, s, "list", list);
}

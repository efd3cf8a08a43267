/*
 * Ties the kennel row's named nodes to the fields and gives each of its three buttons a handler of
 * its own. The strings are the node names within the item, so a node renamed there has to be
 * renamed here too.
 */
#include "ui/widgets/CustomItemDogHouse.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

void CustomItemDogHouse::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "labelName", labelName);
    ExportViewTool::bindNode(*this, s, "labelAddTip", labelAddTip);
    ExportViewTool::bindNode(*this, s, "labelAdd", labelAdd);
    ExportViewTool::bindNode(*this, s, "labelCountDown", labelCountDown);
    ExportViewTool::bindNode(*this, s, "loaderIcon", loaderIcon);
    // This handler and the two below capture the row by raw pointer, so none of them may run after
    // the row is destroyed.
    ExportViewTool::bindButton(*this, s, "buttonFollow", buttonFollow, [this] { on_click_buttonFollow(); });
    ExportViewTool::bindButton(*this, s, "buttonAdAdopt", buttonAdAdopt, [this] { on_click_buttonAdAdopt(); });
    ExportViewTool::bindButton(*this, s, "buttonPutBack", buttonPutBack, [this] { on_click_buttonPutBack(); });
}

void CustomItemDogHouse::on_click_buttonFollow() { kestle::Log::info("---> on_click_buttonFollow"); }

void CustomItemDogHouse::on_click_buttonAdAdopt() { kestle::Log::info("---> on_click_buttonAdAdopt"); }

void CustomItemDogHouse::on_click_buttonPutBack() { kestle::Log::info("---> on_click_buttonPutBack"); }

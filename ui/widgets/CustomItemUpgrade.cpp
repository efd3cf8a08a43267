/*
 * Ties the upgrade entry's named nodes to the fields and hooks up its button. The fields are null
 * until getExportNodeNames has run, and nothing here writes to the nodes afterwards.
 */
#include "ui/widgets/CustomItemUpgrade.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

void CustomItemUpgrade::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "loaderIcon", loaderIcon);
    ExportViewTool::bindNode(*this, s, "loaderMoneyIcon", loaderMoneyIcon);
    ExportViewTool::bindNode(*this, s, "textName", textName);
    ExportViewTool::bindNode(*this, s, "textLevel", textLevel);
    ExportViewTool::bindNode(*this, s, "textLevelAdd", textLevelAdd);
    ExportViewTool::bindNode(*this, s, "textAbility", textAbility);
    ExportViewTool::bindNode(*this, s, "textAbilityAdd", textAbilityAdd);
    ExportViewTool::bindNode(*this, s, "textMoneyAmount", textMoneyAmount);
    ExportViewTool::bindNode(*this, s, "groupMoney", groupMoney);
    // The handler keeps a raw pointer to the entry, so it must not be called once the entry is
    // destroyed.
    ExportViewTool::bindButton(*this, s, "buttonUpgrade", buttonUpgrade, [this] { on_click_buttonUpgrade(); });
}

void CustomItemUpgrade::on_click_buttonUpgrade() { kestle::Log::info("---> on_click_buttonUpgrade"); }

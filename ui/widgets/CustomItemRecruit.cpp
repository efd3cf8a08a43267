/*
 * Ties the helper row's named nodes to the fields, then hooks up the recruit and upgrade buttons
 * and gives both the press scaling. Nothing here writes to the texts, icons or groups; they are
 * only made reachable for code that fills the row after getExportNodeNames.
 */
#include "ui/widgets/CustomItemRecruit.h"

#include "framework/view/ExportViewTool.h"
#include "framework/view/ScaleButton.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

void CustomItemRecruit::getExportNodeNames() {
    // getSourceName is virtual, so a subclass with its own URL would have its nodes bound under
    // that name.
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "loaderIcon", loaderIcon);
    ExportViewTool::bindNode(*this, s, "loaderMoneyIcon", loaderMoneyIcon);
    ExportViewTool::bindNode(*this, s, "textName", textName);
    ExportViewTool::bindNode(*this, s, "textLevel", textLevel);
    ExportViewTool::bindNode(*this, s, "textLevelAdd", textLevelAdd);
    ExportViewTool::bindNode(*this, s, "textCarryCount", textCarryCount);
    ExportViewTool::bindNode(*this, s, "textCarryCountAdd", textCarryCountAdd);
    ExportViewTool::bindNode(*this, s, "textSpeedCount", textSpeedCount);
    ExportViewTool::bindNode(*this, s, "textSpeedCountAdd", textSpeedCountAdd);
    ExportViewTool::bindNode(*this, s, "textUnlockTip", textUnlockTip);
    ExportViewTool::bindNode(*this, s, "textMoneyAmount", textMoneyAmount);
    ExportViewTool::bindNode(*this, s, "groupLevel", groupLevel);
    ExportViewTool::bindNode(*this, s, "groupCarry", groupCarry);
    ExportViewTool::bindNode(*this, s, "groupSpeed", groupSpeed);
    ExportViewTool::bindNode(*this, s, "groupMoney", groupMoney);
    ExportViewTool::bindButton(*this, s, "buttonRecruit", buttonRecruit, [this] { on_click_buttonRecruit(); });
    // The bind has to come first, as it is what fills buttonRecruit; before it the pointer is
    // still null.
    ScaleButton::attach(buttonRecruit);
    ExportViewTool::bindButton(*this, s, "buttonUpgrade", buttonUpgrade, [this] { on_click_buttonUpgrade(); });
    // Same order as for buttonRecruit: bound first, then given the scaling.
    ScaleButton::attach(buttonUpgrade);
}

void CustomItemRecruit::on_click_buttonRecruit() { kestle::Log::info("---> on_click_buttonRecruit"); }

void CustomItemRecruit::on_click_buttonUpgrade() { kestle::Log::info("---> on_click_buttonUpgrade"); }

/*
 * Ties the quest row's named nodes to the fields and hooks up its receive button. The fields are
 * null until getExportNodeNames has run, so code that fills the row has to come after it.
 */
#include "ui/widgets/CustomItemDailyQuest.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"

void CustomItemDailyQuest::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "spriteOk", spriteOk);
    ExportViewTool::bindNode(*this, s, "textName1", textName1);
    ExportViewTool::bindNode(*this, s, "textCount", textCount);
    ExportViewTool::bindNode(*this, s, "textName2", textName2);
    ExportViewTool::bindNode(*this, s, "textRewardMoney", textRewardMoney);
    ExportViewTool::bindNode(*this, s, "textProgress", textProgress);
    ExportViewTool::bindNode(*this, s, "groupReceiveMoney", groupReceiveMoney);
    ExportViewTool::bindNode(*this, s, "loaderRewardMoneyIcon", loaderRewardMoneyIcon);
    ExportViewTool::bindNode(*this, s, "progressBar", progressBar);
    // The lambda holds a raw this, so it may be called only while the row exists.
    ExportViewTool::bindButton(*this, s, "buttonReceive", buttonReceive, [this] { on_click_buttonReceive(); });
}

void CustomItemDailyQuest::on_click_buttonReceive() { kestle::Log::info("---> on_click_buttonReceive"); }

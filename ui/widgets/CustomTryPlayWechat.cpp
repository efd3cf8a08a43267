/*
 * Fills a game entry with its icon and the amount of its first reward; loaderItemIcon is bound but
 * not filled here.
 */
#include "ui/widgets/CustomTryPlayWechat.h"

#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

void CustomTryPlayWechat::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "loaderIcon", loaderIcon);
    ExportViewTool::bindNode(*this, s, "loaderItemIcon", loaderItemIcon);
    ExportViewTool::bindNode(*this, s, "labelItemAmount", labelItemAmount);
    ExportViewTool::bindNode(*this, s, "groupReward", groupReward);
}

void CustomTryPlayWechat::setGameInfo(const std::string& url, const std::vector<std::vector<int>>& rewards,
                                      bool bGeted) {
    if (loaderIcon) loaderIcon->setUrl(url);
    // The amount is the second number of the first reward, so {{1, 50}} shows "50". An empty list
    // or a shorter first entry clears the text and hides the reward group, as does a reward
    // already taken.
    const bool hasAmount = !rewards.empty() && rewards.front().size() >= 2;
    if (labelItemAmount) labelItemAmount->setText(hasAmount ? std::to_string(rewards.front()[1]) : "");
    if (groupReward) groupReward->setVisible(!bGeted && hasAmount);
}

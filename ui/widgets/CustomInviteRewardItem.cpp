/*
 * Fills one invitation goal's row from the config tables and the invite manager, and passes its
 * button presses on to other managers. The nodes and the controller have to be bound before
 * setData runs, since it skips whatever pointer is still null. setData keeps the goal's id, and a
 * later press on receive hands that id to mgrInviteReward. No handler here refills the row: its
 * page is chosen in setData.
 */
#include "ui/widgets/CustomInviteRewardItem.h"

#include "ui/panels/mgrAlert.h"

#include "framework/config/db.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"
#include "progress/sign/mgrInviteReward.h"
#include "services/channel/mgrSdk.h"

void CustomInviteRewardItem::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "loaderIcon", loaderIcon);
    ExportViewTool::bindNode(*this, s, "labelRewardCount", labelRewardCount);
    ExportViewTool::bindNode(*this, s, "labelName", labelName);
    ExportViewTool::bindNode(*this, s, "labelDesc", labelDesc);
    ExportViewTool::bindNode(*this, s, "labelProgress", labelProgress);
    ExportViewTool::bindButton(*this, s, "buttonInvite", buttonInvite, [this] { on_click_buttonInvite(); });
    ExportViewTool::bindButton(*this, s, "buttonInviteOk", buttonInviteOk, [this] { on_click_buttonInviteOk(); });
    ExportViewTool::bindButton(*this, s, "buttonReceive", buttonReceive, [this] { on_click_buttonReceive(); });
}

void CustomInviteRewardItem::onCreate() { stateCtrl = getController("c1"); }

void CustomInviteRewardItem::setData(int32_t id) {
    inviteId = id;
    auto row = db::invite_reward_db(std::to_string(id));
    if (!row) {
        kestle::Log::warning("CustomInviteRewardItem: no invite_reward_db row " + std::to_string(id));
        return;
    }
    auto item = db::item_db(row->rewardItemId);
    // A missing item costs only the icon; the count, name and progress do not depend on it and are
    // still written.
    if (!item) kestle::Log::warning("CustomInviteRewardItem: no item_db row " + row->rewardItemId);
    if (loaderIcon) loaderIcon->setUrl(item ? item->icon : "");
    if (labelRewardCount) labelRewardCount->setText(std::to_string(row->rewardCount));
    const std::string goal = std::to_string(row->inviteCount);
    if (labelName) labelName->setText("邀请" + goal + "名新玩家");
    const int c = mgrInviteReward::getInvitedSucCount();
    if (labelProgress) labelProgress->setText("完成度（" + std::to_string(c) + "/" + goal + "）");
    // The count is tested first, so a goal short of players shows page 0 whatever the received
    // flag says. With a goal of 3, 2 invited gives 0, 3 invited gives 1, or 2 once the reward was
    // received.
    const int page = c < row->inviteCount ? 0 : mgrInviteReward::isReceivedReward(id) ? 2 : 1;
    // An index past the controller's last page is skipped, and the page stays as it was.
    if (stateCtrl && page < stateCtrl->pageCount()) stateCtrl->setSelectedIndex(page);
}

void CustomInviteRewardItem::on_click_buttonInvite() {
    kestle::Log::info("---> on_click_buttonInvite");
    mgrSdk::share("none");
}

void CustomInviteRewardItem::on_click_buttonReceive() {
    kestle::Log::info("---> on_click_buttonReceive");
    mgrInviteReward::receiveReward(inviteId);
}

void CustomInviteRewardItem::on_click_buttonInviteOk() {
    kestle::Log::info("---> on_click_buttonInviteOk");
    mgrAlert::alertText("已领取~");
}

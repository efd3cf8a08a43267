/*
 * Fills the list from the sorted goal ids and rebuilds it whenever the share query is answered or
 * a reward was received. Both events lead to fillData, which reads the ids anew and has each item
 * fetch its own data through setData. The list is already filled on opening, before the answer
 * arrives.
 */
#include "ui/panels/PanelInviteReward.h"

#include "ui/widgets/CustomInviteRewardItem.h"

#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/List.h"
#include "progress/ProgressPanels.h"
#include "services/channel/mgrSdk.h"

#include <algorithm>
#include <memory>

void PanelInviteReward::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "listItems", listItems);
    ExportViewTool::bindButton(*resNode, s, "buttonBack", buttonBack, [this] { on_click_buttonBack(); });
}

void PanelInviteReward::onLoaded() {
    fillData();
    QKEventDispatcher::RegisterEvent(BASE_MSG::SDK_QUERY_SHARE_RESULT, this,
                                     [this](const std::any&) { onMsgSdkQueryShareResult(); });
    QKEventDispatcher::RegisterEvent(BASE_MSG::MSG_RECEIVE_INVITE_REWARD_SUC, this,
                                     [this](const std::any&) { onMsgReceiveInviteRewardSuc(); });
    // Asked only after both handlers are registered, so even an answer that arrives at once
    // refills the list.
    mgrSdk::queryShare();
}

// Sorts the ids as numbers, not as text: "10" comes after "2", where a text order would put it
// first. Entries without a row are skipped.
std::vector<int> PanelInviteReward::listedInviteIds() {
    std::vector<int> ids;
    for (const auto& [key, row] : db::invite_reward_db_map())
        if (row) ids.push_back(Tools::safeParseInt(row->id, 0));
    std::stable_sort(ids.begin(), ids.end());
    return ids;
}

void PanelInviteReward::fillData() {
    if (!listItems) return;
    auto ids = std::make_shared<std::vector<int>>(listedInviteIds());
    listItems->setNumItems(0);
    // The renderer shares ownership of the ids, because the list may call it after fillData has
    // returned. An index outside the ids, or a node that is no CustomInviteRewardItem, is left as
    // it is.
    listItems->itemRenderer = [ids](int index, wexa::Node& node) {
        if (index < 0 || index >= static_cast<int>(ids->size())) return;
        if (auto* item = dynamic_cast<CustomInviteRewardItem*>(&node)) item->setData((*ids)[static_cast<size_t>(index)]);
    };
    listItems->setNumItems(0);
    // The count is set after the renderer is in place and after dropping to zero, so the items are
    // built anew with the current ids.
    listItems->setNumItems(static_cast<int>(ids->size()));
}

void PanelInviteReward::onMsgSdkQueryShareResult() { fillData(); }

void PanelInviteReward::onMsgReceiveInviteRewardSuc() { fillData(); }

void PanelInviteReward::on_click_buttonBack() {
    kestle::Log::info("---> on_click_buttonBack");
    close(false);
}

void PanelInviteReward::registerOpener() {
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanel<PanelInviteReward>(std::move(c)); });
}

/*
 * Lists other games the player can jump to, as supplied by the channel SDK. onLoaded asks for the
 * entries, the reply event is filtered and copied, and fillData turns the copy into list rows.
 * Each row keeps its index into datas, which a tap uses to find the entry to jump to; the panel
 * then closes.
 */
#include "ui/panels/PanelTryToPlay.h"

#include "ui/widgets/CustomTryPlayWechat.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Event.h"
#include "platform/wexa/List.h"
#include "progress/ProgressPanels.h"
#include "services/channel/mgrSdk.h"

#include <any>
#include <memory>

PanelTryToPlay::PanelTryToPlay() { bOpenAndCloseAnim = true; }

void PanelTryToPlay::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "list", list);
    ExportViewTool::bindButton(*resNode, s, "button_close", button_close, [this] { on_click_button_close(); });
}

void PanelTryToPlay::onLoaded() {
    QKEventDispatcher::RegisterEvent(BASE_MSG::SDK_OPEN_JUMP_RESULT, this, [this](const std::any& d) {
        if (auto* reply = std::any_cast<SdkStruct::R_openJumpGame>(&d)) onMsgOpenJumpResult(*reply);
    });
    QKEventDispatcher::RegisterEvent(BASE_MSG::SDK_JUMP_GAME_REWARD, this,
                                     [this](const std::any&) { onMsgJumpGameRewardResult(); });
    // Asked only after both listeners are registered, so a reply that arrives during the call is
    // not missed.
    mgrSdk::openJump(JUMP_TYPE, -1);
}

void PanelTryToPlay::onMsgOpenJumpResult(const SdkStruct::R_openJumpGame& reply) {
    // Replies for other jump types come through the same event and are ignored.
    if (reply.type != JUMP_TYPE) return;
    std::vector<SdkStruct::JumpInfoData> copy;
    for (const auto& j : reply.jumpInfo) {
        SdkStruct::JumpInfoData d;
        d.index = j.index;
        d.url = j.url;
        d.bReceived = j.bReceived;
        // Only the first reward of an entry is kept, so a row gets either one reward or none.
        if (!j.rewards.empty()) d.rewards.push_back(j.rewards.front());
        copy.push_back(std::move(d));
    }
    fillData(std::move(copy));
}

void PanelTryToPlay::fillData(std::vector<SdkStruct::JumpInfoData> newDatas) {
    // The first reply with entries fills the list for good. An empty reply leaves datas empty, so
    // a later one can still fill it.
    if (!datas.empty() || !list) return;
    // Has to happen before setNumItems, because the renderer reads the member and not the
    // argument.
    datas = std::move(newDatas);
    list->removeChildrenToPool();
    list->itemRenderer = [this](int index, wexa::Node& node) {
        auto* entry = dynamic_cast<CustomTryPlayWechat*>(&node);
        if (!entry || index < 0 || index >= static_cast<int>(datas.size())) return;
        const auto& d = datas[static_cast<size_t>(index)];
        // Rewritten at each rendering, since a pooled node may have shown another entry before.
        entry->dataIndex = index;
        entry->setGameInfo(d.url.str(), d.rewards, d.bReceived);
    };
    list->setNumItems(0);
    list->setNumItems(static_cast<int>(datas.size()));
    // fillData can get this far more than once when the first replies are empty; a second listener
    // would make one tap jump twice.
    if (!itemClickAttached_) {
        itemClickAttached_ = true;
        list->on(wexa::EventType::ClickItem, [this](wexa::EventContext& e) {
            if (auto* item = std::any_cast<wexa::Node*>(&e.data); item && *item) onClickItem(**item);
        });
    }
}

void PanelTryToPlay::onMsgJumpGameRewardResult() { mgrSdk::openJump(JUMP_TYPE, -1); }

void PanelTryToPlay::onClickItem(wexa::Node& node) {
    auto* entry = dynamic_cast<CustomTryPlayWechat*>(&node);
    // Guards the lookup below against a node of another class or an index outside datas.
    if (!entry || entry->dataIndex < 0 || entry->dataIndex >= static_cast<int>(datas.size())) return;
    mgrSdk::jumpOtherGame(datas[static_cast<size_t>(entry->dataIndex)].index.str(), JUMP_TYPE, "");
    close(false);
}

void PanelTryToPlay::on_click_button_close() { close(false); }

void PanelTryToPlay::registerOpener() {
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanelByWait<PanelTryToPlay>(std::move(c)); });
}

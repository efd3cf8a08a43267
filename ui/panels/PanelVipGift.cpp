/*
 * Lists gifts that are earned by watching videos, counts the videos and pays the rewards. A row's
 * onAskVideo callback sends a request carrying the gift id as text, and the answer returns to
 * onMsgAdvShow, which raises the count of the gift's bag item. Once the need is reached, getGift
 * settles the count and pays by reward type. After an accepted answer for a known gift, fillData
 * builds the list again.
 */
#include "ui/panels/PanelVipGift.h"

#include "ui/panels/PanelGotNewSkin.h"
#include "ui/panels/boss/PanelResultSuccessInFishBoss.h"
#include "ui/panels/mgrAlert.h"
#include "ui/widgets/CustomVipGiftItem.h"

#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/List.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"

#include <algorithm>
#include <memory>

namespace {

// Opens the got-new-skin popups of the queue one after the other.
void openNextSkinPopup(std::shared_ptr<std::deque<int>> queue) {
    // Ends the chain. It also covers a skin gift paid when no skin was left, where the queue is
    // empty from the start.
    if (queue->empty()) return;
    PanelGotNewSkinContext c;
    c.skinId = queue->front();
    queue->pop_front();
    // The callback holds the queue by shared pointer, so the remaining ids outlive getGift and
    // stay alive between popups.
    c.callback = [queue] { openNextSkinPopup(queue); };
    Director::openPanel<PanelGotNewSkin>(c);
}

} // namespace

PanelVipGift::PanelVipGift() { bOpenAndCloseAnim = true; }

void PanelVipGift::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "giftList", giftList);
    ExportViewTool::bindButton(*resNode, s, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
}

void PanelVipGift::onLoaded() {
    fillData();
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
}

std::vector<int> PanelVipGift::listedGiftIds() {
    const bool skinsLeft = !mgrGame::getLockAdGotSkinIdList().empty();
    std::vector<int> ids;
    // Type 1 is the skin gift; its rows drop out once the list of locked skins is empty, while the
    // other types always stay.
    for (const auto& [key, row] : db::vip_gift_db_map())
        if (row && (skinsLeft || row->rewardType != 1)) ids.push_back(Tools::safeParseInt(row->id, 0));
    // Sorts the parsed numbers, so gift 2 comes before gift 10 whatever order the map yields.
    std::stable_sort(ids.begin(), ids.end());
    return ids;
}

void PanelVipGift::fillData() {
    if (!giftList) return;
    auto ids = std::make_shared<std::vector<int>>(listedGiftIds());
    // The renderer shares ownership of this id list, so it stays valid after fillData returns, and
    // rows keep matching the count set below even if the set of listed gifts changes before the
    // next fill.
    giftList->itemRenderer = [this, ids](int index, wexa::Node& node) {
        if (index < 0 || index >= static_cast<int>(ids->size())) return;
        if (auto* item = dynamic_cast<CustomVipGiftItem*>(&node)) {
            item->onAskVideo = [this](int id) { requests_.ask(advId, std::to_string(id)); };
            item->setGameInfo((*ids)[static_cast<size_t>(index)]);
        }
    };
    // Going through 0 makes the second call a change of count even when the number of gifts is the
    // same as before.
    giftList->setNumItems(0);
    giftList->setNumItems(static_cast<int>(ids->size()));
}

void PanelVipGift::onMsgAdvShow(const AdvUserData& e) {
    if (e.advName != advId) return;
    // Both checks must accept the answer before anything is counted; the panel's own requests are
    // consulted only if mgrAdv has matched the event.
    if (!mgrAdv::answeringMatches(e) || !requests_.answers(e, advId)) return;
    const int id = Tools::safeParseInt(e.param.value_or(""), 0);
    auto row = db::vip_gift_db(std::to_string(id));
    if (!row || !mItem::Inst) {
        kestle::Log::warning("PanelVipGift: no gift " + std::to_string(id));
        return;
    }
    // Tested before the count is raised, so a late video for a finished gift neither adds an item
    // nor pays again.
    if (CustomVipGiftItem::receivedOf(id)) {
        kestle::Log::info("PanelVipGift: gift " + std::to_string(id) + " was received already; nothing more");
    } else {
        mItem::Inst->addItem(row->itemId, 1, -1);
        // The count is read again after the addition: with a need of 3 and 2 videos so far, this
        // one makes 3 and pays.
        if (CustomVipGiftItem::haveOf(id) >= CustomVipGiftItem::needOf(id)) getGift(id);
    }
    fillData();
}

void PanelVipGift::getGift(int giftId) {
    auto row = db::vip_gift_db(std::to_string(giftId));
    if (!row) return;
    // Received for good: the count stays at the row's need however the switch of the
    // video count turns later.
    if (mItem::Inst) {
        // Takes the largest of the three: a count of 1 with a needAdCount of 3 is stored as 3, a
        // count of 4 stays 4, and a row without a need still stores 1.
        const int keep = std::max({CustomVipGiftItem::haveOf(giftId), row->needAdCount, 1});
        mItem::Inst->setItem(row->itemId, keep);
    }
    switch (row->rewardType) {
    case 3: {
        // The fish-boss result pays the coins, or twice as many after its video.
        PanelResultSuccessInFishBossContext c;
        c.bHideTitle = true;
        c.moneyNum = row->rewardCount;
        c.cb = [] {};
        Director::openPanel<PanelResultSuccessInFishBoss>(c);
        break;
    }
    case 2:
        mgrAlert::alertDialog("恭喜获得永久加时+" + std::to_string(row->rewardCount) + "s", nullptr, nullptr);
        // The event carries the gift id, not the seconds, so a listener has to get the amount from
        // the gift's row.
        QKEventDispatcher::DispatchEvent("MSG_MAIN_GAME_ADD_FOREVER_TIME", giftId);
        break;
    case 1: {
        std::vector<int> left = mgrGame::getLockAdGotSkinIdList();
        // Pays no more skins than are left: a rewardCount of 3 with 2 locked skins gives 2.
        const int n = std::min(row->rewardCount, static_cast<int>(left.size()));
        auto queue = std::make_shared<std::deque<int>>();
        for (int i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(Tools::random(0, static_cast<int>(left.size()) - 1));
            const int skin = left[k];
            // Removing the drawn skin keeps it from being drawn twice and shrinks the range of the
            // next draw.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
            // Unlocked right away, so owning the skin does not depend on the player going through
            // the popups.
            mgrGame::unlockSkinById(skin);
            queue->push_back(skin);
        }
        openNextSkinPopup(queue);
        break;
    }
    default: kestle::Log::warning("PanelVipGift: gift " + std::to_string(giftId) + " has no known reward type"); break;
    }
}

void PanelVipGift::on_click_buttonClose() {
    kestle::Log::info("---> on_click_buttonClose");
    close(false);
}

void PanelVipGift::registerOpener() {
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanel<PanelVipGift>(std::move(c)); });
}

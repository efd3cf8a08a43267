/*
 * Builds the skin list from the skin table and rebuilds it whenever the skin in use changes.
 * refreshData takes the ids from listedSkinIds for the current mode and hands them to the list's
 * renderer. The grid ad is tied to the panel's life through bGridAd, from onLoaded to dispose.
 */
#include "ui/panels/PanelShop.h"

#include "ui/widgets/CustomItemShop.h"

#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/List.h"
#include "progress/mgrGame.h"
#include "services/adv/AdvUserData.h"
#include "services/adv/mgrAdv.h"

#include <algorithm>
#include <memory>

PanelShop::PanelShop() { bOpenAndCloseAnim = true; }

void PanelShop::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "list", list);
    ExportViewTool::bindButton(*resNode, s, "buttonBack", buttonBack, [this] { on_click_buttonBack(); });
    ExportViewTool::bindButton(*resNode, s, "buttonNativeBannerGo", buttonNativeBannerGo,
                               [this] { on_click_buttonNativeBannerGo(); });
}

void PanelShop::onLoaded() {
    refreshData();
    // The answer is remembered because dispose must close the ad only if this panel showed it,
    // whatever checkActive would say by then.
    bGridAd = mgrAdv::checkActive(GRID_AD);
    if (bGridAd) mgrAdv::dispatchAdv(GRID_AD);
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        if (const auto* e = std::any_cast<AdvUserData>(&d)) onMsgAdvShow(*e);
    });
    QKEventDispatcher::RegisterEvent(BASE_MSG::MSG_USING_SKIN_CHANGED, this, [this](const std::any&) { refreshData(); });
}

void PanelShop::dispose() {
    if (bGridAd) {
        // Cleared before closing, so a second dispose does not close the ad again.
        bGridAd = false;
        mgrAdv::closeAdv(GRID_AD);
    }
    PanelBase::dispose();
}

// Filters by opening date and mode, then sorts. Rows with sortOrder 5, 9, 5 and ids 1, 2, 3 come
// out as 2, 1, 3. An id that does not parse is listed as 0.
std::vector<int> PanelShop::listedSkinIds(int modeId) {
    struct Entry {
        int sortOrder;
        int id;
    };
    std::vector<Entry> rows;
    for (const auto& [key, row] : db::skin_template_db_map()) {
        if (!row || !Tools::isArrivedDay(row->openYear, row->openMonth, row->openDay)) continue;
        // A skin that is both cleaner and tornado fits mode 7 only. Outside modes 6 and 7 tornado
        // skins are listed along with the ordinary ones.
        const bool fits = modeId == 7   ? row->bCleaner
                          : modeId == 6 ? row->bTornado && !row->bCleaner
                                        : !row->bCleaner;
        if (fits) rows.push_back({row->sortOrder, Tools::safeParseInt(row->id, 0)});
    }
    // Equal sortOrder keeps table order.
    std::stable_sort(rows.begin(), rows.end(), [](const Entry& a, const Entry& b) { return a.sortOrder > b.sortOrder; });
    std::vector<int> ids;
    ids.reserve(rows.size());
    for (const Entry& e : rows) ids.push_back(e.id);
    return ids;
}

void PanelShop::refreshData() {
    if (list) {
        // Shared with the renderer, which outlives this call; each refresh brings a new vector and
        // a new renderer, so the two always match.
        auto ids = std::make_shared<std::vector<int>>(listedSkinIds(mgrGame::usingModeId));
        list->itemRenderer = [ids](int index, wexa::Node& item) {
            if (index < 0 || index >= static_cast<int>(ids->size())) return;
            if (auto* shopItem = dynamic_cast<CustomItemShop*>(&item)) shopItem->setGameInfo((*ids)[index]);
        };
        // Emptied first, so a refresh with an unchanged count still starts from no rows.
        list->setNumItems(0);
        list->setNumItems(static_cast<int>(ids->size()));
    }
    mgrAdv::statisVideoShow("unlock_skin");
}

void PanelShop::onMsgAdvShow(const AdvUserData& e) {
    if (e.advName == "unlock_skin") close(false);
}

void PanelShop::on_click_buttonBack() {
    kestle::Log::info("---> on_click_buttonBack");
    close(false);
}

void PanelShop::on_click_buttonNativeBannerGo() { kestle::Log::info("---> on_click_buttonNativeBannerGo"); }

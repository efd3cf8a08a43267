/*
 * Shows one tab of skins at a time with the totals of the owned bonuses. onLoaded fills listDict
 * and then calls changeTabType, which switches the visible list and has fillData draw it. A
 * matching ad event and a change of the worn skin end in fillData as well, so the ids and totals
 * are worked out afresh each time and not patched. onLoaded hides the game panel's grid ad and
 * dispose shows it again, so these two calls belong together.
 */
#include "ui/panels/PanelNewSkinShop.h"

#include "ui/widgets/CustomNewSkinShopItem.h"

#include "framework/config/db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/ObjExtentions.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/List.h"
#include "platform/wexa/Text.h"
#include "platform/wexa/Tween.h"
#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"
#include "services/adv/AdvUserData.h"
#include "services/adv/mgrAdv.h"

#include <algorithm>

PanelNewSkinShop::PanelNewSkinShop() {
    bShowMask = false;
    bOpenAndCloseAnim = true;
}

void PanelNewSkinShop::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindButton(*resNode, s, "buttonEmpty", buttonEmpty, [this] { on_click_buttonEmpty(); });
    ExportViewTool::bindButton(*resNode, s, "buttonNormal", buttonNormal, [this] { on_click_buttonNormal(); });
    ExportViewTool::bindButton(*resNode, s, "buttonRare", buttonRare, [this] { on_click_buttonRare(); });
    ExportViewTool::bindButton(*resNode, s, "buttonEpic", buttonEpic, [this] { on_click_buttonEpic(); });
    ExportViewTool::bindButton(*resNode, s, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
    ExportViewTool::bindNode(*resNode, s, "listShopNormal", listShopNormal);
    ExportViewTool::bindNode(*resNode, s, "listShopRare", listShopRare);
    ExportViewTool::bindNode(*resNode, s, "listShopEpic", listShopEpic);
    ExportViewTool::bindNode(*resNode, s, "labelAddSpeed", labelAddSpeed);
    ExportViewTool::bindNode(*resNode, s, "labelAddTime", labelAddTime);
    ExportViewTool::bindNode(*resNode, s, "labelAddPower", labelAddPower);
}

void PanelNewSkinShop::onWeight() {
    if (resNode) ObjExtentions::WidgetBottom(resNode.get());
}

void PanelNewSkinShop::onLoaded() {
    // The keys are the tab numbers as text, the form in which fillData and changeListVisible look
    // them up. This must come before changeTabType(1), or the first fill would find no list.
    listDict = {{"1", listShopNormal}, {"2", listShopRare}, {"3", listShopEpic}};
    typeStateCtrl = resNode->getController("typeState");
    mgrAdv::hidePanelGameGridAd();
    // curTabType starts at 0, so this call passes the same-tab check in changeTabType; with a
    // start value of 1 nothing would be drawn.
    changeTabType(1);
    QKEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        if (const auto* e = std::any_cast<AdvUserData>(&d)) onMsgAdvShowSuc(*e);
    });
    QKEventDispatcher::RegisterEvent(BASE_MSG::MSG_USING_SKIN_CHANGED, this,
                                     [this](const std::any&) { onMsgUsingSkinChanged(); });
}

void PanelNewSkinShop::dispose() {
    // Placed here and not in doClose, so the grid ad's return does not depend on the shop's own
    // buttons being used.
    mgrAdv::showPanelGameGridAd();
    PanelBase::dispose();
}

void PanelNewSkinShop::onPanelOpenAnim(EmptyCallback onEnd) {
    if (resNode) {
        rootY_ = resNode->y();
        // An older tween left running would go on writing y against the new one.
        wexa::Tween::kill(*resNode);
        resNode->setY(rootY_ + 640);
        wexa::Tween::moveY(*resNode, rootY_, 0.4f)->setDelay(0.05f)->setEase(tween::Ease::OutBack);
    }
    // 0.46 s covers the 0.05 s delay and the 0.4 s move, so onEnd comes after the panel has
    // settled; change these times together. The timer also runs without resNode, so the opening
    // still completes.
    Timer::callLater(0.46f, std::move(onEnd), Timer::Owner(this));
}

void PanelNewSkinShop::onPanelCloseAnim(EmptyCallback onEnd) {
    if (resNode) {
        wexa::Tween::kill(*resNode);
        // Starts from the present y and not from rootY_, so closing in the middle of the opening
        // move continues from where the panel is instead of jumping.
        wexa::Tween::moveY(*resNode, resNode->y() + 640, 0.2f);
    }
    Timer::callLater(0.2f, std::move(onEnd), Timer::Owner(this));
}

void PanelNewSkinShop::changeTabType(int type) {
    if (type == curTabType || type < 1 || type > 3) return;
    curTabType = type;
    // Controller pages count from 0, so tab 3 selects page 2; a controller with too few pages is
    // left as it is.
    if (typeStateCtrl && type - 1 < typeStateCtrl->pageCount()) typeStateCtrl->setSelectedIndex(type - 1);
    changeListVisible(type, true);
    fillData();
}

// With bShow true the given tab is shown and the other two are hidden; with false it is the
// reverse. For type 2 and true, tab 1 gives false == true and is hidden, tab 2 gives true == true
// and is shown.
void PanelNewSkinShop::changeListVisible(int type, bool bShow) {
    for (int tab = 1; tab <= 3; ++tab)
        if (wexa::List* l = listDict[std::to_string(tab)]) l->setVisible((tab == type) == bShow);
}

std::vector<int> PanelNewSkinShop::tabSkinIds(int type) {
    struct Entry {
        bool ad;
        int id;
    };
    std::vector<Entry> rows;
    // Ids are sorted as numbers, since as text "1000" would come before "603". An id that does not
    // parse falls back to 0.
    for (const auto& [key, row] : db::skin_template_db_map())
        if (row && row->type == type) rows.push_back({row->bAd, Tools::safeParseInt(row->id, 0)});
    // Ad rows 605 and 603 with a plain row 601 come out as 603, 605, 601: the ad flag decides
    // first, and the id only between rows of the same kind.
    std::stable_sort(rows.begin(), rows.end(), [](const Entry& a, const Entry& b) {
        if (a.ad != b.ad) return a.ad;
        return a.id < b.id;
    });
    std::vector<int> ids;
    ids.reserve(rows.size());
    for (const Entry& e : rows) ids.push_back(e.id);
    return ids;
}

PanelNewSkinShop::Totals PanelNewSkinShop::ownedTotals() {
    Totals t;
    for (int id : mgrGame::getUnlockedSkinIdList()) {
        // An owned id that has no row in the table adds nothing.
        auto row = db::skin_template_db(std::to_string(id));
        if (!row) continue;
        switch (row->addType) {
        case 1: t.time += row->addCount; break;
        case 2: t.speed += row->addCount; break;
        // The cast stands before the multiplication, so the product is computed in long long; a
        // figure of 3 adds 300 and is shown as "+300%".
        case 3: t.power += static_cast<long long>(row->addCount) * 100; break;
        default: break;
        }
    }
    return t;
}

void PanelNewSkinShop::fillData() {
    wexa::List* list = listDict[std::to_string(curTabType)];
    if (list) {
        // The renderer is stored in the list and runs after this method has returned, so it shares
        // ownership of the ids. It also copies the tab number, because curTabType may have changed
        // by then.
        auto ids = std::make_shared<std::vector<int>>(tabSkinIds(curTabType));
        const int tab = curTabType;
        list->itemRenderer = [ids, tab](int index, wexa::Node& item) {
            if (index < 0 || index >= static_cast<int>(ids->size())) return;
            if (auto* shopItem = dynamic_cast<CustomNewSkinShopItem*>(&item)) shopItem->setGameInfo((*ids)[index], tab);
        };
        // Emptied first, so the list is filled from nothing even when the number of skins is the
        // same as before.
        list->setNumItems(0);
        list->setNumItems(static_cast<int>(ids->size()));
    }
    const Totals t = ownedTotals();
    if (labelAddTime) labelAddTime->setText("+" + std::to_string(t.time) + "s");
    if (labelAddSpeed) labelAddSpeed->setText("+" + std::to_string(t.speed));
    if (labelAddPower) labelAddPower->setText("+" + std::to_string(t.power) + "%");
}

void PanelNewSkinShop::onMsgAdvShowSuc(const AdvUserData& e) {
    if (e.advName != advId) return;
    // Only the answer to a request this run sent counts: a message of another sender
    // adds nothing.
    if (!mgrAdv::answeringMatches(e)) return;
    // param carries the skin id as text. A missing or unreadable one becomes 0 and raises no
    // count, but the shop is still drawn again.
    const int id = Tools::safeParseInt(e.param.value_or(""), 0);
    if (id > 0) mgrGame::addSkinAdedCount(id, 1);
    fillData();
}

void PanelNewSkinShop::onMsgUsingSkinChanged() { fillData(); }

void PanelNewSkinShop::doClose() {
    // The callback runs before close, while the panel is still open. An empty closeCb has to be
    // skipped, because calling an empty std::function throws.
    if (const auto* c = std::any_cast<PanelNewSkinShopContext>(&context); c && c->closeCb) c->closeCb();
    close(false);
}

void PanelNewSkinShop::on_click_buttonNormal() {
    kestle::Log::info("---> on_click_buttonNormal");
    changeTabType(1);
}

void PanelNewSkinShop::on_click_buttonRare() {
    kestle::Log::info("---> on_click_buttonRare");
    changeTabType(2);
}

void PanelNewSkinShop::on_click_buttonEpic() {
    kestle::Log::info("---> on_click_buttonEpic");
    changeTabType(3);
}

void PanelNewSkinShop::on_click_buttonClose() {
    kestle::Log::info("---> on_click_buttonClose");
    doClose();
}

void PanelNewSkinShop::on_click_buttonEmpty() {
    kestle::Log::info("---> on_click_buttonEmpty");
    doClose();
}

void PanelNewSkinShop::registerOpener() {
    // Registered under the class name, so a caller can open the shop by that string; the context
    // travels as std::any and is unpacked in doClose.
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanelByWait<PanelNewSkinShop>(std::move(c)); });
}

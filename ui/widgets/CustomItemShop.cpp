/*
 * Shows one skin from the skin table and carries out what its buttons offer. setGameInfo looks the
 * skin up, asks mgrGame whether it is owned and in use, and turns the controller to the matching
 * page; it also keeps the skin's id, on which the use, ad and diamond buttons act later. Those
 * handlers change the game's state through the managers and do not turn the page themselves.
 */
#include "ui/widgets/CustomItemShop.h"

#include "ui/panels/UiAssetAddress.h"
#include "ui/panels/mgrAlert.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"
#include "services/statistics/GameStatistics.h"

#include <charconv>

namespace {

// Sets a picture only if its address passes the check. A refused one is replaced by an empty
// address, so a refilled row does not keep the earlier skin's. An empty address is not logged,
// since it just means there is no icon; what serves only to name the owner in the log.
void setIcon(wexa::Loader* loader, const std::string& address, const std::string& what) {
    if (!loader) return;
    if (ui_address::isSafePictureAddress(address)) {
        loader->setUrl(address);
    } else {
        loader->setUrl("");
        if (!address.empty()) kestle::Log::error("CustomItemShop: icon address \"" + address + "\" of " + what + " refused");
    }
}

// Counts as 0 while no item store exists, so the fragment title can be filled without one.
int held(const std::string& itemId) { return mItem::Inst ? mItem::Inst->getItemAmount(itemId) : 0; }

} // namespace

void CustomItemShop::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "labelName", labelName);
    ExportViewTool::bindNode(*this, s, "labelAttrValue", labelAttrValue);
    ExportViewTool::bindNode(*this, s, "labelAttrTypeTip", labelAttrTypeTip);
    ExportViewTool::bindButton(*this, s, "buttonRemove", buttonRemove, [this] { on_click_buttonRemove(); });
    ExportViewTool::bindButton(*this, s, "buttonUse", buttonUse, [this] { on_click_buttonUse(); });
    ExportViewTool::bindButton(*this, s, "buttonAdGet", buttonAdGet, [this] { on_click_buttonAdGet(); });
    ExportViewTool::bindButton(*this, s, "buttonDiamond", buttonDiamond, [this] { on_click_buttonDiamond(); });
    ExportViewTool::bindButton(*this, s, "buttonFragment", buttonFragment, [this] { on_click_buttonFragment(); });
    ExportViewTool::bindNode(*this, s, "loaderIcon", loaderIcon);
    ExportViewTool::bindNode(*this, s, "groupAttrTip", groupAttrTip);
}

void CustomItemShop::onCreate() { itemStateCtrl = getController("itemState"); }

// to_chars ignores the locale, so the decimal sign is a point everywhere. It writes no terminating
// null, which is why the string is built from the range up to end.
std::string CustomItemShop::numberText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Both early returns come before skinId is set: an id of 0 or less, or one without a table row,
// leaves the row and its buttons on the skin shown before.
void CustomItemShop::setGameInfo(int id) {
    if (id <= 0) {
        kestle::Log::warning("没有对应的商品id..." + std::to_string(id));
        return;
    }
    auto row = db::skin_template_db(std::to_string(id));
    if (!row) {
        kestle::Log::warning("CustomItemShop: skin " + std::to_string(id) + " is no row of skin_template_db");
        return;
    }
    skinId = id;
    if (labelName) labelName->setText(row->name);
    setIcon(loaderIcon, row->icon, "skin " + row->id);
    const bool owned = mgrGame::isUnlockedSkinId(id);
    const bool inUse = mgrGame::isUsingSkinId(id);
    // A page the controller lacks is skipped, so an item built with fewer states keeps its current
    // page.
    auto select = [this](int state) {
        if (itemStateCtrl && state < itemStateCtrl->pageCount()) itemStateCtrl->setSelectedIndex(state);
    };
    if (db::cop_db::b_use_diamond == 1) {
        if (groupAttrTip) groupAttrTip->setVisible(true);
        // An addAttrValue of 1.5 reads "+1.5%".
        if (labelAttrValue) labelAttrValue->setText("+" + numberText(row->addAttrValue) + "%");
        if (labelAttrTypeTip) labelAttrTypeTip->setText("的" + row->addAttrName);
        // Ownership goes before the way of getting the skin, so an owned skin shows no price. For
        // a locked one getWay 3 gives page 3, 2 gives page 2 and 1 gives page 4.
        if (owned) {
            select(inUse ? 1 : 0);
        } else if (row->getWay == 3) {
            select(3);
            if (buttonDiamond) buttonDiamond->setTitle(std::to_string(row->getWayNeedAmount));
        } else if (row->getWay == 2) {
            select(2);
        } else if (row->getWay == 1) {
            select(4);
            const std::string fragment = std::to_string(row->fragmentItemId);
            if (buttonFragment) {
                auto item = db::item_db(fragment);
                // The cast gives null if the child is not a loader, which setIcon accepts.
                auto* icon = dynamic_cast<wexa::Loader*>(buttonFragment->getChild("fragmentIcon"));
                setIcon(icon, item ? item->icon : std::string(), "item " + fragment);
                // Held against needed: 3 fragments of 10 read "3/10".
                buttonFragment->setTitle(std::to_string(held(fragment)) + "/" + std::to_string(row->getWayNeedAmount));
            }
        }
    } else {
        if (groupAttrTip) groupAttrTip->setVisible(false);
        // Outside diamond mode getWay is not looked at: a locked skin is offered for an ad.
        select(owned ? (inUse ? 1 : 0) : 2);
    }
}

void CustomItemShop::on_click_buttonUse() {
    kestle::Log::info("---> on_click_buttonUse");
    mgrGame::setUsingSkinId(skinId);
}

void CustomItemShop::on_click_buttonRemove() {
    kestle::Log::info("---> on_click_buttonRemove");
    mgrGame::setUsingSkinId(0);
}

void CustomItemShop::on_click_buttonAdGet() {
    kestle::Log::info("---> on_click_buttonAdGet");
    mgrAdv::dispatchAdv("unlock_skin", std::to_string(skinId));
}

// Buys in a fixed order: check the amount, take the diamonds, report the purchase, then unlock and
// put on the skin. At a price of 30, holding 29 only brings up the alert.
void CustomItemShop::on_click_buttonDiamond() {
    kestle::Log::info("---> on_click_buttonDiamond");
    auto row = db::skin_template_db(std::to_string(skinId));
    if (!row || !mItem::Inst) return;
    if (held(DIAMOND_ITEM) < row->getWayNeedAmount) {
        mgrAlert::alertText("钻石不足哦~");
        return;
    }
    // If the diamonds cannot be taken, nothing is unlocked.
    if (!mItem::Inst->subItem(DIAMOND_ITEM, row->getWayNeedAmount, -1)) return;
    // The stage is needed for the report only; without one the report is skipped and the skin is
    // still unlocked.
    if (auto view = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId()))
        GameStatistics::statisCommonEvent("90002", view->id, "0");
    mgrGame::unlockSkinById(skinId);
    mgrGame::setUsingSkinId(skinId);
}

void CustomItemShop::on_click_buttonFragment() { kestle::Log::info("---> on_click_buttonFragment"); }

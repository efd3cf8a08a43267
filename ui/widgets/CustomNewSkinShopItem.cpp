/*
 * Draws one skin of the shop and answers its buttons. setGameInfo joins the skin's template row
 * with the player's progress from mgrGame, boils both down to one page of the "state" controller,
 * then fills the icon and bonus. It also stores skinId, which the select and ad handlers use
 * later, so it has to run before their clicks mean anything. The sign-in, hidden-find, prize and
 * play-count buttons just show a hint.
 */
#include "ui/widgets/CustomNewSkinShopItem.h"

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
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"

namespace {

// An index outside the controller's pages leaves the current page as it is, so a tab type of 0,
// which becomes -1, changes nothing.
void selectPage(wexa::Controller* c, int index) {
    if (c && index >= 0 && index < c->pageCount()) c->setSelectedIndex(index);
}

} // namespace

void CustomNewSkinShopItem::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "loaderIcon", loaderIcon);
    ExportViewTool::bindNode(*this, s, "labelAddRate", labelAddRate);
    ExportViewTool::bindNode(*this, s, "labelUsing", labelUsing);
    ExportViewTool::bindNode(*this, s, "groupAddRate", groupAddRate);
    ExportViewTool::bindButton(*this, s, "buttonSelect", buttonSelect, [this] { on_click_buttonSelect(); });
    ExportViewTool::bindButton(*this, s, "buttonAd", buttonAd, [this] { on_click_buttonAd(); });
    ExportViewTool::bindButton(*this, s, "buttonSignGot", buttonSignGot, [this] { on_click_buttonSignGot(); });
    ExportViewTool::bindButton(*this, s, "buttonEasterEgg", buttonEasterEgg, [this] { on_click_buttonEasterEgg(); });
    ExportViewTool::bindButton(*this, s, "buttonPrize", buttonPrize, [this] { on_click_buttonPrize(); });
    ExportViewTool::bindButton(*this, s, "buttonPlayedGot", buttonPlayedGot, [this] { on_click_buttonPlayedGot(); });
    ExportViewTool::bindButton(*this, s, "buttonBuy", buttonBuy, [this] { on_click_buttonBuy(); });
}

// Both controllers are looked up here, so setGameInfo has to come after creation; before that
// selectPage gets null and skips the page change.
void CustomNewSkinShopItem::onCreate() {
    stateCtrl = getController("state");
    typeStateCtrl = getController("typeState");
}

std::string CustomNewSkinShopItem::bonusText(int addType, int addCount) {
    const std::string n = "+" + std::to_string(addCount);
    switch (addType) {
    case 3: return n + "%威力";
    case 2: return n + "速度";
    case 1: return n + "s时间";
    default: return "";
    }
}

void CustomNewSkinShopItem::setGameInfo(int id, int type) {
    skinId = id;
    // Types count from 1 and pages from 0: the rare tab, type 2, is page 1.
    selectPage(typeStateCtrl, type - 1);
    auto row = db::skin_template_db(std::to_string(id));
    // An id without a row ends here with a warning; skinId and the tab are already set, while the
    // state, icon and bonus are left untouched.
    if (!row) {
        kestle::Log::warning("CustomNewSkinShopItem: skin " + std::to_string(id) + " is no row of skin_template_db");
        return;
    }
    const int using_ = mgrGame::getUsingSkinId();
    const bool inUse = using_ == id;
    const auto info = mgrGame::getSkinInfo(id);
    const bool unlocked = info && info->bUnlocked;
    // Owned by another road (an unlock of the main game panel, a cheat) counts as owned
    // whatever the row's kind.
    const bool owned = unlocked || mgrGame::isUnlockedSkinId(id);
    int state = 0;
    // The first matching kind wins, so the order of these branches matters: a row marked both bAd
    // and bSignGot is drawn as an ad skin. A default skin needs no ownership check.
    if (row->bDefaultOwn) {
        state = inUse ? 0 : 1;
    } else if (row->bAd) {
        const int played = mgrGame::getSkinPlayedMainGameCount(id);
        if (owned) {
            state = inUse ? 0 : 5;
        } else if (row->bPlayedGot && played < row->playedCount) {
            // With playedCount 5 and 3 games played, the title is "再玩2次可获得". At 5 games the
            // condition fails, and a skin still not owned falls through to the ad button.
            if (buttonPlayedGot) buttonPlayedGot->setTitle("再玩" + std::to_string(row->playedCount - played) + "次可获得");
            state = 2;
        } else {
            // A b_once_ad_count of 1 overrides the row's own count: with needAdCount 3 and one ad
            // watched the title is "(1/1)" instead of "(1/3)". Without a skin record the watched
            // count is 0.
            const int need = db::cop_db::b_once_ad_count == 1 ? 1 : row->needAdCount;
            const int watched = info ? info->adedCount : 0;
            if (buttonAd) buttonAd->setTitle("(" + std::to_string(watched) + "/" + std::to_string(need) + ")");
            state = 4;
            // Reported on each fill that ends in the ad state, so refilling the item reports the
            // offer again.
            mgrAdv::statisVideoShow(advId);
        }
    } else if (row->bSignGot) {
        state = owned ? (inUse ? 0 : 9) : 8;
    } else if (row->bEasterEggGot) {
        state = owned ? (inUse ? 0 : 7) : 6;
    } else if (row->bPrizeGot) {
        state = owned ? (inUse ? 0 : 11) : 10;
    } else {
        // A skin of no road the shop offers: put on once owned, else only shown.
        state = owned ? (inUse ? 0 : 5) : 3;
    }
    // The page is set after the titles above, and both depend on progress at this moment; later
    // progress shows after another setGameInfo.
    selectPage(stateCtrl, state);
    if (groupAddRate) groupAddRate->setVisible(!row->bDefaultOwn);
    if (loaderIcon) {
        // The address comes from the config row, so it is checked before loading; a refused one
        // clears the icon, which keeps a previous skin's picture from staying on a refilled item.
        if (ui_address::isSafePictureAddress(row->icon)) {
            loaderIcon->setUrl(row->icon);
        } else {
            loaderIcon->setUrl("");
            kestle::Log::error("CustomNewSkinShopItem: icon address \"" + row->icon + "\" of skin " + row->id +
                               " refused");
        }
    }
    if (!labelAddRate) return;
    if (row->addCount <= 0) {
        labelAddRate->setVisible(false);
        return;
    }
    // An earlier fill with no bonus may have hidden the label, so it has to be shown again here.
    labelAddRate->setVisible(true);
    const std::string t = bonusText(row->addType, row->addCount);
    if (!t.empty()) labelAddRate->setText(t);
}

void CustomNewSkinShopItem::on_click_buttonSelect() {
    kestle::Log::info("---> on_click_buttonSelect");
    // Only an owned skin is put on (the button shows for owned skins only).
    if (!mgrGame::isUnlockedSkinId(skinId)) return;
    // Selecting the skin already in use does not set it again.
    if (mgrGame::getUsingSkinId() != skinId) mgrGame::setUsingSkinId(skinId);
}

void CustomNewSkinShopItem::on_click_buttonAd() {
    kestle::Log::info("---> on_click_buttonAd");
    // The skin id travels as a string, so whoever handles the ad result can tell which skin it was
    // for.
    mgrAdv::dispatchAdv(advId, std::to_string(skinId));
}

void CustomNewSkinShopItem::on_click_buttonSignGot() {
    kestle::Log::info("---> on_click_buttonSignGot");
    mgrAlert::alertText("通过签到获得");
}

void CustomNewSkinShopItem::on_click_buttonEasterEgg() {
    kestle::Log::info("---> on_click_buttonEasterEgg");
    mgrAlert::alertText("通过彩蛋获得");
}

void CustomNewSkinShopItem::on_click_buttonPrize() {
    kestle::Log::info("---> on_click_buttonPrize");
    mgrAlert::alertText("通过宝箱获得");
}

void CustomNewSkinShopItem::on_click_buttonPlayedGot() {
    kestle::Log::info("---> on_click_buttonPlayedGot");
    // Repeats the remaining-plays text that setGameInfo put on the button, so hint and title
    // agree.
    if (buttonPlayedGot) mgrAlert::alertText(buttonPlayedGot->title());
}

void CustomNewSkinShopItem::on_click_buttonBuy() { kestle::Log::info("---> on_click_buttonBuy"); }

/*
 * Fills a day of the sign-in calendar and sends off its sign-ahead request. The base class does
 * the shared work: it reads the day's row, writes the texts and picks the state page, while the
 * subclasses decide through showIcon which loader gets the picture. Binding has to come before
 * setGameInfo, because unbound nodes are skipped.
 */
#include "ui/widgets/CustomItemSign.h"

#include "ui/panels/UiAssetAddress.h"

#include "framework/config/db.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"
#include "services/adv/mgrAdv.h"

namespace {

void showUrl(wexa::Loader* loader, const std::string& url) {
    if (!loader) return;
    if (ui_address::isSafePictureAddress(url)) loader->setUrl(url);
    else loader->setUrl("");
}

} // namespace

void CustomItemSignBase::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "labelDay", labelDay);
    ExportViewTool::bindNode(*this, s, "labelAmount", labelAmount);
    ExportViewTool::bindButton(*this, s, "buttonAdvanceSign", buttonAdvanceSign,
                               [this] { on_click_buttonAdvanceSign(); });
}

void CustomItemSignBase::onCreate() { signStateCtrl = getController("signState"); }

// Positions count from 0 and sign_db rows from 1, so idx 2 reads row "3". A day without a row
// keeps its amount and icon but still gets its state.
void CustomItemSignBase::setGameInfo(int idx, bool isSigned, bool canSign) {
    itemIdx = idx;
    const int day = idx + 1;
    auto row = db::sign_db(std::to_string(day));
    if (labelDay) labelDay->setText(std::to_string(day));
    if (row) {
        if (labelAmount) labelAmount->setText(std::to_string(row->count));
        // rewardItemId is a key into the skin table on skin days and into the item table on the
        // others.
        if (row->bSkin) {
            auto skin = db::skin_template_db(row->rewardItemId);
            showIcon(skin ? skin->icon : "", true);
        } else {
            auto item = db::item_db(row->rewardItemId);
            showIcon(item ? item->icon : "", false);
        }
    } else {
        kestle::Log::warning("CustomItemSign: no sign_db row for day " + std::to_string(day));
    }
    // The order matters, as each step may override the page before it: signed or not (1 or 0),
    // then due (2), then ahead (3). A day passed as both signed and due ends on 2.
    updateSign(isSigned);
    updateCanSignin(canSign);
    // Only a day neither signed nor due can be offered ahead, and the offer is counted as shown at
    // every such fill.
    if (!isSigned && !canSign && row && row->bCanAdvanceSign && mgrAdv::checkActive(advId)) {
        if (signStateCtrl) signStateCtrl->setSelectedIndex(3);
        mgrAdv::statisVideoShow(advId);
    }
}

void CustomItemSignBase::updateSign(bool isSigned) {
    if (signStateCtrl) signStateCtrl->setSelectedIndex(isSigned ? 1 : 0);
}

void CustomItemSignBase::updateCanSignin(bool canSign) {
    // False leaves the page alone, so updateSign has to run first to set it.
    if (canSign && signStateCtrl) signStateCtrl->setSelectedIndex(2);
}

void CustomItemSignBase::onClickItem() { kestle::Log::info("CustomItemSign.onClickItem: " + std::to_string(itemIdx)); }

void CustomItemSignBase::on_click_buttonAdvanceSign() {
    kestle::Log::info("---> on_click_buttonAdvanceSign");
    // Both ways pass the position, not the day: day 3 asks with 2.
    if (onAdvanceSign) onAdvanceSign(itemIdx);
    else mgrAdv::dispatchAdv(advId, std::to_string(itemIdx));
}

void CustomItemSign::getExportNodeNames() {
    // The base binds through the virtual getSourceName, so the shared nodes are looked up under
    // this item's URL too.
    CustomItemSignBase::getExportNodeNames();
    ExportViewTool::bindNode(*this, getSourceName(), "loaderIcon", loaderIcon);
}

void CustomItemSign::showIcon(const std::string& url, bool) { showUrl(loaderIcon, url); }

void CustomItemSignLarge::getExportNodeNames() {
    CustomItemSignBase::getExportNodeNames();
    ExportViewTool::bindNode(*this, getSourceName(), "loaderIconCoin", loaderIconCoin);
    ExportViewTool::bindNode(*this, getSourceName(), "loaderIconSkin", loaderIconSkin);
}

void CustomItemSignLarge::showIcon(const std::string& url, bool skin) {
    // Only the loader in use gets the address; the other is hidden, so an older picture in it does
    // not show.
    showUrl(skin ? loaderIconSkin : loaderIconCoin, url);
    if (loaderIconSkin) loaderIconSkin->setVisible(skin);
    if (loaderIconCoin) loaderIconCoin->setVisible(!skin);
}

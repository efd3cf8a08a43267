/*
 * Fills one gift entry from its config row and shows either the video button or the received mark.
 * Progress is not stored here: each setGameInfo reads the bag again through the static helpers, so
 * a changed count shows only after another fill. The click handler sends the id kept by the last
 * fill.
 */
#include "ui/widgets/CustomVipGiftItem.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Text.h"
#include "progress/mItem.h"
#include "services/adv/mgrAdv.h"

#include <algorithm>

void CustomVipGiftItem::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "labelGotTip", labelGotTip);
    ExportViewTool::bindButton(*this, s, "buttonAd", buttonAd, [this] { on_click_buttonAd(); });
}

void CustomVipGiftItem::onCreate() { typeStateCtrl = getController("typeState"); }

int CustomVipGiftItem::needOf(int id) {
    // Answers before the row lookup, so while the switch is 1 even an id without a row needs 1;
    // otherwise such an id gives 0.
    if (db::cop_db::b_once_ad_count == 1) return 1;
    auto row = db::vip_gift_db(std::to_string(id));
    return row ? row->needAdCount : 0;
}

int CustomVipGiftItem::haveOf(int id) {
    auto row = db::vip_gift_db(std::to_string(id));
    return row && mItem::Inst ? mItem::Inst->getItemAmount(row->itemId) : 0;
}

bool CustomVipGiftItem::receivedOf(int id) {
    auto row = db::vip_gift_db(std::to_string(id));
    // The floor of 1 keeps a row that needs 0 videos from counting as received with an empty bag.
    return row && haveOf(id) >= std::max(row->needAdCount, 1);
}

void CustomVipGiftItem::setGameInfo(int id) {
    giftId = id;
    auto row = db::vip_gift_db(std::to_string(id));
    if (!row) {
        kestle::Log::warning("CustomVipGiftItem: no vip_gift_db row " + std::to_string(id));
        return;
    }
    auto page = [&](int p) {
        if (typeStateCtrl && p >= 0 && p < typeStateCtrl->pageCount()) typeStateCtrl->setSelectedIndex(p);
    };
    // Reward type 1 selects page 0, or page 3 when big. The narrow page is chosen first, so it
    // stays if the controller lacks the wide one.
    page(row->rewardType - 1);
    if (row->bBig) {
        setSize(WIDE_WIDTH, height());
        page(row->rewardType + 2);
    }
    const int need = needOf(id);
    if (!receivedOf(id)) {
        // Videos counted beyond what the switch now asks for still leave one to watch.
        const int have = std::min(haveOf(id), std::max(need - 1, 0));
        if (buttonAd) {
            buttonAd->setVisible(true);
            // With a row need of 3 and 2 videos counted this reads "2/3"; with the switch at 1 the
            // count is capped to 0 and it reads "0/1".
            buttonAd->setTitle(std::to_string(have) + "/" + std::to_string(need));
        }
        if (labelGotTip) labelGotTip->setVisible(false);
        mgrAdv::statisVideoShow(advId);
    } else {
        if (buttonAd) buttonAd->setVisible(false);
        if (labelGotTip) labelGotTip->setVisible(true);
    }
}

void CustomVipGiftItem::on_click_buttonAd() {
    kestle::Log::info("---> on_click_buttonAd");
    if (onAskVideo) onAskVideo(giftId);
    else mgrAdv::dispatchAdv(advId, std::to_string(giftId));
}

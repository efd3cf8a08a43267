/*
 * Runs a nine-box prize game in which each opened box pays at once. onLoaded() sets the number of
 * free opens, then prices the boxes, then listens for video successes; a tap goes through
 * doClickPrize(), which either opens the box or asks for a video. freeCount, openedCount and bAd
 * carry the state between taps: a video success refills freeCount and sets bAd, which switches the
 * following boxes to the higher payout. fillData() must run after these counts change, as it
 * derives the OK and video buttons and the video marks from them.
 */
#include "ui/panels/PanelPrize.h"

#include "framework/config/db.h"
#include "framework/const/ITEM_ID.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"
#include "platform/wexa/Tween.h"
#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"

#include <charconv>
#include <cmath>

namespace {

wexa::Node* childIn(wexa::Component* c, const char* name) { return c ? c->getChild(name) : nullptr; }

std::string skinIcon(int skinId) {
    auto skin = db::skin_template_db(std::to_string(skinId));
    return skin ? skin->icon : std::string();
}

// The box number of a video request's text; 0 when it is not a whole number.
int boxOfParam(const std::string& text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses trailing text: "7" gives 7, while "7x" parses a 7 but stops early and
    // gives 0, which is no valid box.
    return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

} // namespace

void PanelPrize::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "comBestPrize", comBestPrize);
    ExportViewTool::bindNode(*resNode, s, "loaderBestPrizeIcon", loaderBestPrizeIcon);
    for (int i = 1; i <= BOX_COUNT; ++i) {
        // Node names count from 1 and the arrays from 0; the handler captures the 1-based number,
        // which is what doClickPrize() expects.
        const auto k = static_cast<size_t>(i - 1);
        ExportViewTool::bindNode(*resNode, s, "comPrize" + std::to_string(i), comPrize[k]);
        ExportViewTool::bindButton(*resNode, s, "buttonPrize" + std::to_string(i), buttonPrize[k],
                                   [this, i] { on_click_buttonPrize(i); });
    }
    ExportViewTool::bindButton(*resNode, s, "buttonOk", buttonOk, [this] { on_click_buttonOk(); });
    ExportViewTool::bindButton(*resNode, s, "buttonAd", buttonAd, [this] { on_click_buttonAd(); });
}

ItemMoney PanelPrize::prizeTemplate(const ItemMoney& speed, const ItemMoney& scale, const ItemMoney& capacity) {
    // Scale has to beat both others. When capacity is the largest, speed is still the result:
    // speed 2K, scale 3K, capacity 5K gives 2K.
    const bool scaleIsLargest =
        mgrGame::isFirstItemMoneyBigger(scale, speed) && mgrGame::isFirstItemMoneyBigger(scale, capacity);
    return scaleIsLargest ? scale : speed;
}

// Needs freeCount already set, because it sizes the two lists: 6 free opens of 9 boxes give 6 free
// and 3 ad entries.
void PanelPrize::preparePrices() {
    auto base = mgrGame::getItemMoneyPriceByStageAndItemType(mgrGame::getShowingStageId(0), 1, 1);
    if (!base) {
        kestle::Log::warning("PanelPrize: no upgrade price for stage " + std::to_string(mgrGame::getShowingStageId(0)) +
                             "; prizes of 1");
        base = ItemMoney{1.0f, ""};
    }
    // Price of the upgrade after the given level: the base price times the ratio for level + 1,
    // normalised again because the product may outgrow its unit.
    const auto next = [&](int level) {
        return mgrGame::adaptItemMoneyPrice(base->pirce * static_cast<float>(mgrGame::getUpgradeRatio(level + 1)),
                                            base->unit);
    };
    ItemMoney tmpl = prizeTemplate(next(mgrGame::getHoleRealSpeedLevel()), next(mgrGame::getHoleRealScaleLevel()),
                                   next(mgrGame::getHoleRealCapatictyLevel()));
    normalPrice = tmpl.pirce;
    ratio = 0.1f;
    if (isCoinMode(mgrGame::getUsingModeId())) {
        // addCoin() reads only the number in these modes, so a unit left here would show on the
        // label but not be paid.
        tmpl.unit.clear();
        normalPrice = 300.0f;
        ratio = 1.0f;
    }
    freePrizeList.assign(static_cast<size_t>(freeCount), tmpl);
    adPrizeList.assign(static_cast<size_t>(std::max(0, maxCount - freeCount)), tmpl);
}

void PanelPrize::onLoaded() {
    if (const auto* c = offer_frame::contextOf<PanelPrizeContext>(context)) ctx = *c;
    if (ctx.fromIndex == 1 || ctx.fromIndex == 2) {
        freeCount = 6;
        if (ctx.fromIndex == 2) mgrGame::cleanMainGameGotKey();
    } else {
        freeCount = Tools::random(1, 3);
    }
    preparePrices();
    bestPrizeSkinId = mgrGame::getUsingModeId() == 26 ? mgrGame::getRandomPrizeGotLockSkinId() : 0;
    if (bestPrizeSkinId > 0) offer_frame::setPicture(loaderBestPrizeIcon, skinIcon(bestPrizeSkinId), PANEL_CLASS);
    offer_frame::setVisible(comBestPrize, bestPrizeSkinId > 0);
    for (auto* c : comPrize) offer_frame::setVisible(c, false);
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShowSuc(e); });
    startWobble();
    fillData();
}

void PanelPrize::startWobble() {
    for (auto* b : buttonPrize) {
        auto* box = childIn(b, "box");
        if (!box) continue;
        auto seq = tween::sequence();
        // Six turns of 0.1 s make a 0.6 s round that ends upright, so the next loop starts without
        // a jump.
        for (float deg : {-5.0f, 0.0f, 5.0f, 0.0f, -5.0f, 0.0f}) seq->append(wexa::Tween::rotate(*box, deg, 0.1f));
        seq->setLoops(-1);
        seq->setDelay(0.5f);
        seq->setTarget(kestle::Handle<kestle::Object>(box));
        wobbles_.push_back(seq);
    }
}

void PanelPrize::fillData() {
    // Tested before freeCount, which can still be above 0 with all boxes open: 2 free opens and
    // three videos allow 11 opens for 9 boxes.
    if (openedCount >= maxCount) {
        offer_frame::setVisible(buttonAd, false);
        offer_frame::setVisible(buttonOk, true);
        if (buttonOk) buttonOk->setTitle("关闭");
        return;
    }
    const bool needVideo = freeCount <= 0;
    for (auto* b : buttonPrize)
        offer_frame::setVisible(childIn(b, "adIcon"), needVideo && b && b->visible());
    offer_frame::setVisible(buttonAd, needVideo);
    offer_frame::setVisible(buttonOk, needVideo);
    if (needVideo) mgrAdv::statisVideoShow(ADV_NAME);
}

bool PanelPrize::isBoxOpen(int index) const {
    return index >= 1 && index <= BOX_COUNT && open_[static_cast<size_t>(index - 1)];
}

void PanelPrize::doClickPrize(int index) {
    if (index < 1 || index > BOX_COUNT) {
        kestle::Log::warning("PanelPrize: no box " + std::to_string(index));
        return;
    }
    if (isBoxOpen(index)) {
        kestle::Log::info("PanelPrize: box " + std::to_string(index) + " is already open");
        return;
    }
    // Returns before open_ is touched, so a video that does not pay leaves the box closed and
    // ready for another tap.
    if (freeCount <= 0) {
        requests_.ask(ADV_NAME, std::to_string(index));
        return;
    }
    const auto k = static_cast<size_t>(index - 1);
    // Marked before the payout, so a repeated call for this box stops at the isBoxOpen() test.
    open_[k] = true;
    offer_frame::setVisible(buttonPrize[k], false);
    offer_frame::setVisible(comPrize[k], true);
    if (!bAd) {
        // openedCount is raised only further down, so the ninth box is the one handled while it is
        // still 8. The skin takes the place of the money there.
        payBox(index, freePrizeList, ratio, false);
    } else if (mgrGame::getUsingModeId() == 26 && bestPrizeSkinId > 0 && openedCount + 1 == maxCount) {
        showBestPrizeInBox(index);
    } else {
        payBox(index, adPrizeList, 2.0f * ratio, true);
    }
    --freeCount;
    ++openedCount;
    fillData();
}

void PanelPrize::payBox(int index, std::vector<ItemMoney>& list, float share, bool ad) {
    const auto k = static_cast<size_t>(index - 1);
    if (list.empty()) { // more boxes than planned cannot happen; the template is every entry
        kestle::Log::error("PanelPrize: no prize left for box " + std::to_string(index));
        return;
    }
    // The entry is picked but not removed. All entries start as copies of one template and the
    // amount comes from normalPrice, so the pick does not change what is paid.
    ItemMoney& entry = list[static_cast<size_t>(Tools::random(0, static_cast<int>(list.size()) - 1))];
    entry.pirce = normalPrice;
    // Rounded up, so a positive prize is at least 1: a price of 12.5 at share 0.1 gives 1.25, paid
    // as 2, and at share 0.2 gives 2.5, paid as 3. The label and the payment use this same value.
    const float v = std::ceil(share * normalPrice);
    if (auto* label = dynamic_cast<wexa::Text*>(childIn(comPrize[k], "labelPrize")))
        label->setText(offer_frame::generalNumber(v) + entry.unit);
    entry.pirce = v;
    addCoin(entry, ad);
}

void PanelPrize::showBestPrizeInBox(int index) {
    const auto k = static_cast<size_t>(index - 1);
    auto* loader = dynamic_cast<wexa::Loader*>(childIn(comPrize[k], "loaderIcon"));
    offer_frame::setPicture(loader, skinIcon(bestPrizeSkinId), PANEL_CLASS);
    offer_frame::setVisible(loader, true);
    offer_frame::setVisible(childIn(comPrize[k], "icon"), false);
    offer_frame::setVisible(childIn(comPrize[k], "labelPrize"), false);
    kestle::Log::info("PanelPrize: the last box holds skin " + std::to_string(bestPrizeSkinId));
    mgrGame::unlockSkinById(bestPrizeSkinId);
    PanelGotNewSkinContext skin;
    skin.skinId = bestPrizeSkinId;
    ProgressPanels::openPanel("PanelGotNewSkin", skin);
}

void PanelPrize::addCoin(const ItemMoney& moneyItem, bool ad) {
    if (!isCoinMode(mgrGame::getUsingModeId())) {
        mgrGame::addPlayerMoney(moneyItem);
        return;
    }
    const int coins = static_cast<int>(std::floor(moneyItem.pirce));
    if (mItem::Inst) mItem::Inst->addItem(ITEM_ID::COIN, coins, -1);
    kestle::Log::info("PanelPrize: " + std::string(ad ? "ad" : "free") + " box pays " + std::to_string(coins) +
                      " coins");
}

void PanelPrize::on_click_buttonPrize(int index) {
    kestle::Log::info("---> on_click_buttonPrize" + std::to_string(index));
    doClickPrize(index);
}

void PanelPrize::on_click_buttonOk() {
    kestle::Log::info("---> on_click_buttonOk");
    // A second tap while the panel closes would otherwise start another closing with the same
    // callback.
    if (closing_) return;
    closing_ = true;
    offer_frame::closeThen(*this, ctx.callback);
}

void PanelPrize::on_click_buttonAd() {
    kestle::Log::info("---> on_click_buttonAd");
    requests_.ask(ADV_NAME);
}

void PanelPrize::onMsgAdvShowSuc(const AdvUserData& e) {
    if (e.advName != ADV_NAME || !requests_.answers(e, ADV_NAME)) return;
    // Both are set before doClickPrize(): with freeCount still 0 it would ask for another video,
    // and with bAd still false the box would pay the free share.
    bAd = true;
    freeCount = 3;
    if (e.param) {
        const int box = boxOfParam(*e.param);
        if (box >= 1 && box <= BOX_COUNT) {
            doClickPrize(box);
        } else {
            kestle::Log::warning("PanelPrize: the video names no box (\"" + *e.param + "\")");
        }
    }
    // Needed when the request named no box, as after buttonAd: no doClickPrize() ran to refresh
    // the buttons.
    fillData();
}

void PanelPrize::dispose() {
    // The loops are stopped before the base class disposes, because they keep turning nodes of
    // this panel.
    for (auto& s : wobbles_) offer_frame::killSequence(s);
    wobbles_.clear();
    PanelBase::dispose();
}

void PanelPrize::registerOpener() {
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanel<PanelPrize>(std::move(c)); });
}

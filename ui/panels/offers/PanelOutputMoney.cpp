/*
 * Turns a payout from the context into a larger offer, shows it and pays it when the ad succeeds.
 * onLoaded computes the amount once and stores it in ctx, from which both the label and the
 * payment read. The text form is for display and never feeds back into the amount.
 */
#include "ui/panels/offers/PanelOutputMoney.h"

#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"

#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Text.h"

void PanelOutputMoney::getExportNodeNames() {
    bindStandardNodes({}, [this] { on_click_button_ad(); }, [this] { close(false); });
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "labelRewardNum", labelRewardNum);
    ExportViewTool::bindNode(*resNode, src, "LRT_comMoney", LRT_comMoney);
    ExportViewTool::bindNode(*resNode, src, "labelTitle", labelTitle);
    ExportViewTool::bindNode(*resNode, src, "imageStar01", imageStar01);
    ExportViewTool::bindNode(*resNode, src, "imageStar02", imageStar02);
    ExportViewTool::bindNode(*resNode, src, "imageStar03", imageStar03);
    ExportViewTool::bindNode(*resNode, src, "imageShine", imageShine);
}

ItemMoney PanelOutputMoney::offeredMoney(const ItemMoney& payout) {
    // Works on a copy: 250K becomes 1000K and is carried to 1M, while a plain 0.3 becomes 1.2 and
    // skips the carry.
    ItemMoney m = payout;
    m.pirce *= 4;
    // Worth the same, shown with the largest unit below 1000 of it. Smaller mantissas
    // stay as they are (normalising plain units would drop their fraction).
    if (m.pirce >= 1000.0f) m = mgrGame::adaptItemMoneyPrice(m.pirce, m.unit);
    return m;
}

std::string PanelOutputMoney::rewardText(const ItemMoney& money) {
    // The unit is appended after the dots are replaced, so the replacement touches the number
    // alone.
    return "+" + offer_frame::dotsAsUnderscores(offer_frame::generalNumber(money.pirce)) + money.unit;
}

void PanelOutputMoney::onLoaded() {
    // The pointer form of any_cast gives null for a wrong type instead of throwing, and otherwise
    // points into context itself, so writes through it change the stored record.
    auto* c = std::any_cast<PanelOutputMoneyContext>(&context);
    if (!c) {
        offer_frame::closeForMissingContext(*this, "PanelOutputMoneyContext", context);
        return;
    }
    // The record the popup holds now carries the offered amount.
    c->moneyItem = offeredMoney(c->moneyItem);
    // Copied after the multiplication, so ctx already holds the offered amount.
    ctx = *c;
    if (labelRewardNum) labelRewardNum->setText(rewardText(ctx->moneyItem));
    requestGridAd(GRID_AD);
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
    mgrAdv::statisVideoShow(AD_POINT);
    applyCloseLayout();
    startAdPulse();
    adaptGrayNativeBannerGo(745.0f, 638.0f);
}

void PanelOutputMoney::on_click_button_ad() {
    kestle::Log::info("---> on_click_button_ad");
    requests.ask(AD_POINT);
}

void PanelOutputMoney::onMsgAdvShow(const AdvUserData& e) {
    if (!ctx || !requests.answers(e, AD_POINT)) return;
    // Pays the amount as shown; multiplying again here would pay sixteen times the payout.
    mgrGame::addPlayerMoney(ctx->moneyItem);
    close(false);
}

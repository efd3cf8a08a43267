/*
 * Pays a fish-boss result in one of two currencies, chosen by the game mode: coins from the
 * context, or money computed from the stage price and score. onLoaded fixes the price, score and
 * reward in members, and the later payments use those instead of asking mgrGame again. OK pays the
 * basic amount; a video is requested through doubleRequests_ and paid in onMsgAdvShow once the
 * answer is matched to that request. Each payment reads usingModeId again, so the mode must not
 * change while the panel is open. doClose ends both ways, and closed_ makes the first one final.
 */
#include "ui/panels/boss/PanelResultSuccessInFishBoss.h"

#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/AdvUserData.h"
#include "services/adv/mgrAdv.h"
#include "services/channel/mgrSdk.h"
#include "services/statistics/GameStatistics.h"

#include "framework/config/cop_db.h"
#include "framework/const/ITEM_ID.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"

#include <cmath>

void PanelResultSuccessInFishBoss::registerOpener() {
    ProgressPanels::registerPanel(boss_panels::PANEL_RESULT_SUCCESS_IN_FISH_BOSS,
                                  [](std::any c) { Director::openPanel<PanelResultSuccessInFishBoss>(std::move(c)); });
}

bool PanelResultSuccessInFishBoss::paysCoins(int mode) { return mode == 24 || mode == 26 || mode == 28; }

// The two branches meet at one video: none and one both give 2, then two give 6 and three give 10.
int PanelResultSuccessInFishBoss::videoFactor(int watched) { return watched < 1 ? 2 : 4 * watched - 2; }

ItemMoney PanelResultSuccessInFishBoss::fishBossReward(const ItemMoney& price, float score, int factor) {
    ItemMoney m = mgrGame::adaptItemMoneyPrice(price.pirce * (float(factor) * 10.0f) * score, price.unit);
    // Rounding follows the normalisation, so it acts on the number in front of the unit: 562.3
    // with unit K becomes 563K. Rounding first would leave a fraction in the label.
    m.pirce = std::ceil(m.pirce);
    return m;
}

std::string PanelResultSuccessInFishBoss::moneyText(const ItemMoney& m) {
    // The mantissa of a reward from fishBossReward is already whole, so this ceil does not change
    // it; other amounts are rounded up for display.
    return std::to_string(static_cast<long long>(std::ceil(m.pirce))) + m.unit;
}

void PanelResultSuccessInFishBoss::logClick(const char* name) { kestle::Log::info(std::string("---> ") + name); }

void PanelResultSuccessInFishBoss::onPrepareData() {
    if (const auto* c = std::any_cast<PanelResultSuccessInFishBossContext>(&context)) ctx = *c;
    else ctx.reset();
}

void PanelResultSuccessInFishBoss::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "imageShine", imageShine);
    ExportViewTool::bindNode(*resNode, src, "imageStar01", imageStar01);
    ExportViewTool::bindNode(*resNode, src, "imageStar02", imageStar02);
    ExportViewTool::bindNode(*resNode, src, "imageStar03", imageStar03);
    ExportViewTool::bindNode(*resNode, src, "imageGoodWord", imageGoodWord);
    ExportViewTool::bindNode(*resNode, src, "groupTitle", groupTitle);
    ExportViewTool::bindNode(*resNode, src, "groupBtns", groupBtns);
    ExportViewTool::bindNode(*resNode, src, "LRT_FishBosscomMoney", LRT_FishBosscomMoney);
    ExportViewTool::bindButton(*resNode, src, "buttonOk", buttonOk, [this] { on_click_buttonOk(); });
    ExportViewTool::bindButton(*resNode, src, "buttonDouble", buttonDouble, [this] { on_click_buttonDouble(); });
    ExportViewTool::bindNode(*resNode, src, "labelRewardNum", labelRewardNum);
}

void PanelResultSuccessInFishBoss::onLoaded() {
    if (ctx && ctx->bHideTitle && groupTitle) groupTitle->setVisible(false);
    const int mode = mgrGame::usingModeId;
    std::string label;
    if (paysCoins(mode)) {
        if (!ctx) kestle::Log::warning("PanelResultSuccessInFishBoss: mode " + std::to_string(mode) + " opened without its coins");
        // Without a context the label shows 0, which agrees with OK adding no coins in that case.
        label = std::to_string(ctx ? ctx->moneyNum : 0);
    } else {
        // Without a price for the stage a default ItemMoney stands in, so the panel still opens
        // and can be closed.
        price_ = mgrGame::getItemMoneyPriceByStageAndItemType(mgrGame::getShowingStageId(0), 3, 1).value_or(ItemMoney{});
        // Kept as a member so that the video payment uses the score from when the panel opened,
        // even if the current score changes meanwhile.
        score_ = mgrGame::getCurrScore();
        reward = fishBossReward(price_, score_, 1);
        label = moneyText(reward);
        if (db::cop_db::isSupportHeadlineImRank)
            mgrSdk::setHeadlineIMRankData(std::to_string(mgrGame::getSumScore()), 0, 0, "none");
    }
    if (labelRewardNum) labelRewardNum->setText(label);
    kestle::Log::info("PanelResultSuccessInFishBoss: the reward " + label);
    mgrSound::playSoundById("10206");
    QKEventDispatcher::RegisterEvent("ADV_SHOW_SUC", this, [this](const std::any& d) { onMsgAdvShow(d); });
}

void PanelResultSuccessInFishBoss::on_click_buttonOk() {
    logClick("on_click_buttonOk");
    if (closed_) return;
    if (paysCoins(mgrGame::usingModeId)) {
        // Coins come straight from the context; without one nothing is added, yet the panel still
        // closes and goes on.
        if (ctx && mItem::Inst) mItem::Inst->addItem(ITEM_ID::COIN, ctx->moneyNum, -1);
    } else {
        mgrGame::addPlayerMoney(reward);
    }
    doClose();
}

void PanelResultSuccessInFishBoss::on_click_buttonDouble() {
    logClick("on_click_buttonDouble");
    if (closed_) return;
    const auto whole = [this](float f) { return std::to_string(static_cast<long long>(std::ceil(price_.pirce * f))); };
    // The request goes through doubleRequests_ because onMsgAdvShow consults the same object
    // before it pays.
    doubleRequests_.askWith(AD_DOUBLE, [&] {
        return mgrAdv::dispatchAdv(AD_DOUBLE, std::nullopt, false, false, std::vector<std::string>{whole(3), whole(5)});
    });
}

void PanelResultSuccessInFishBoss::onMsgAdvShow(const std::any& d) {
    const auto* e = std::any_cast<AdvUserData>(&d);
    if (!e || e->advName != AD_DOUBLE || closed_) return;
    // The matching name is not enough, since another place could ask for a video under it; the
    // answer must also belong to a request made by this panel.
    if (!mgrAdv::answeringMatches(*e) || !doubleRequests_.answers(*e, AD_DOUBLE)) return;
    // The row is needed just for the statistics event; without it the event is skipped and the
    // payment still follows.
    if (auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId()))
        GameStatistics::statisCommonEvent("90000", row->id, "0");
    if (paysCoins(mgrGame::usingModeId)) {
        // In coin modes the factor is a fixed 2, however many videos were watched: 50 coins become
        // 100.
        if (ctx && mItem::Inst) mItem::Inst->addItem(ITEM_ID::COIN, 2 * ctx->moneyNum, -1);
    } else {
        // Computed anew from the unrounded price, not from reward, so rounding happens once. With
        // price 5.623, score 1 and no change of unit, OK pays 57 and factor 2 pays 113, not 114.
        mgrGame::addPlayerMoney(fishBossReward(price_, score_, videoFactor(e->actualShowCount)));
    }
    doClose();
}

void PanelResultSuccessInFishBoss::doClose() {
    if (closed_) return;
    // Set before cb runs, so a continuation that reaches this panel again finds it closed.
    closed_ = true;
    if (ctx && ctx->cb) ctx->cb();
    close(false);
}

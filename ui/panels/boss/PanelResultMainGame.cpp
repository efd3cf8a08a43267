/*
 * Works out the coins for the damage dealt and pays them either plainly or multiplied after a
 * video. onPrepareData takes the context, onLoaded looks up the state controller, fills the labels
 * and starts listening for video results, and the two buttons lead to a payment. fillData sets
 * rewardCount, which both payments use, so it has to run before either. OK pays directly, while
 * the video button only asks and onMsgAdvShow pays when the answer comes. Both end in doClose, and
 * closed_ blocks a second payment.
 */
#include "ui/panels/boss/PanelResultMainGame.h"

#include "ui/panels/offers/OfferContexts.h"

#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"
#include "services/adv/AdvUserData.h"
#include "services/adv/mgrAdv.h"

#include "framework/config/db.h"
#include "framework/const/ITEM_ID.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/timer/Timer.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"

#include <cmath>

namespace {
constexpr float kSkinOfferDelay = 0.5f;
} // namespace

void PanelResultMainGame::registerOpener() {
    ProgressPanels::registerPanel(boss_panels::PANEL_RESULT_MAIN_GAME,
                                  [](std::any c) { Director::openPanel<PanelResultMainGame>(std::move(c)); });
}

int PanelResultMainGame::rewardFor(int damage, int param3) {
    // The fraction is dropped after the multiplication, not before: damage 333 with param3 5 gives
    // 3.33 x 5 = 16.65, so 16 coins. Dividing in integers would give 15.
    return int(std::floor(float(damage) / 100.0f * float(param3)));
}

void PanelResultMainGame::onPrepareData() {
    // The pointer form of any_cast yields null for a missing or different context instead of
    // throwing; the panel then runs with a default one.
    if (const auto* c = std::any_cast<PanelResultMainGameContext>(&context)) ctx = *c;
    else ctx = {};
}

void PanelResultMainGame::getExportNodeNames() {
    const std::string src = getSourceName();
    ExportViewTool::bindNode(*resNode, src, "groupBtns", groupBtns);
    ExportViewTool::bindNode(*resNode, src, "loaderSkinIconBg", loaderSkinIconBg);
    ExportViewTool::bindNode(*resNode, src, "loaderSkinIcon", loaderSkinIcon);
    ExportViewTool::bindNode(*resNode, src, "labelSkinProgress", labelSkinProgress);
    ExportViewTool::bindNode(*resNode, src, "labelRewardCount", labelRewardCount);
    ExportViewTool::bindNode(*resNode, src, "labelDamage", labelDamage);
    ExportViewTool::bindNode(*resNode, src, "labelAdAddCount", labelAdAddCount);
    ExportViewTool::bindButton(*resNode, src, "buttonOk", buttonOk, [this] { on_click_buttonOk(); });
    ExportViewTool::bindButton(*resNode, src, "buttonAd", buttonAd, [this] { on_click_buttonAd(); });
}

void PanelResultMainGame::onLoaded() {
    // Must come before fillData, which uses stateCtrl to choose between the views with and without
    // a skin.
    stateCtrl = resNode->getController("state");
    mgrSound::playSoundById("10206");
    if (mgrGame::usingModeId == 26) mgrGame::addPlayedMainGameCount(1);
    fillData();
    QKEventDispatcher::RegisterEvent("ADV_SHOW_SUC", this, [this](const std::any& d) { onMsgAdvShow(d); });
}

void PanelResultMainGame::fillData() {
    auto* modeCtrl = resNode->getController("mode");
    if (mgrGame::usingModeId == 26) {
        if (modeCtrl) modeCtrl->setSelectedIndex(0);
        // An id of 0 means that no skin is being earned, so the progress part is skipped and state
        // 0 is selected.
        const int skin = mgrGame::getLockPlayedGotSkinId();
        if (stateCtrl) stateCtrl->setSelectedIndex(skin ? 1 : 0);
        if (skin) {
            // Counted before it is read back, so the percentage shown and the test for the offer
            // include the game just played.
            mgrGame::addSkinPlayedMainGameCount(skin, 1);
            const int c = mgrGame::getSkinPlayedMainGameCount(skin);
            auto row = db::skin_template_db(std::to_string(skin));
            // A missing row or a count of 0 falls back to 1, which keeps the division below valid.
            const int need = row && row->playedCount > 0 ? row->playedCount : 1;
            const float ratio = float(c) / float(need);
            if (labelSkinProgress) labelSkinProgress->setText(std::to_string(int(std::floor(ratio * 100.0f))) + "%");
            const std::string icon = row ? row->icon : std::string();
            if (loaderSkinIconBg) {
                loaderSkinIconBg->setUrl(icon);
                loaderSkinIconBg->setFillAmount(1.0f);
            }
            if (loaderSkinIcon) {
                loaderSkinIcon->setUrl(icon);
                // The two loaders show the same icon, and this one is filled by the part still to
                // be earned. With 3 of 8 games played the label reads "37%" and the fill amount is
                // 0.625.
                loaderSkinIcon->setFillAmount(1.0f - ratio);
            }
            if (c >= need)
                Timer::callLater(kSkinOfferDelay, [skin] {
                    // skin is captured by value because the timer fires after fillData has
                    // returned.
                    ProgressPanels::openPanel("PanelAdUnlockNewSkin", PanelAdUnlockNewSkinContext{skin, nullptr});
                }, Timer::Owner(resNode.get()));
        }
    } else if (modeCtrl) {
        modeCtrl->setSelectedIndex(1);
    }
    auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId());
    if (!row) kestle::Log::warning("PanelResultMainGame: stage " + std::to_string(mgrGame::getCurrStageId()) +
                                   " has no view row; no coins");
    rewardCount = row ? rewardFor(ctx.damage, row->param3) : 0;
    if (labelRewardCount) labelRewardCount->setText(std::to_string(rewardCount));
    if (labelAdAddCount) labelAdAddCount->setText(std::to_string(rewardCount * adDoubleRatio));
}

void PanelResultMainGame::on_click_buttonOk() {
    kestle::Log::info("---> on_click_buttonOk");
    if (closed_) return;
    if (mItem::Inst) mItem::Inst->addItem(ITEM_ID::COIN, rewardCount, -1);
    doClose();
}

void PanelResultMainGame::on_click_buttonAd() {
    kestle::Log::info("---> on_click_buttonAd");
    if (closed_) return;
    // Once a request has been accepted the flag stays set, so a later refused tap does not discard
    // the answer to the earlier one.
    askedAd_ = mgrAdv::dispatchAdv(advId) || askedAd_;
}

void PanelResultMainGame::onMsgAdvShow(const std::any& d) {
    const auto* e = std::any_cast<AdvUserData>(&d);
    // The event carries the name of the video it belongs to. It pays here when the name is this
    // panel's, a request was accepted and the panel has not been closed.
    if (!e || e->advName != advId || !askedAd_ || closed_) return;
    // This replaces the plain reward and is not added to it: a rewardCount of 16 pays 48 in all.
    if (mItem::Inst) mItem::Inst->addItem(ITEM_ID::COIN, rewardCount * adDoubleRatio, -1);
    doClose();
}

void PanelResultMainGame::doClose() {
    if (closed_) return;
    // Set before the continuation runs, so a call back into the panel from there neither pays nor
    // closes again.
    closed_ = true;
    if (ctx.callback) ctx.callback();
    close(false);
}

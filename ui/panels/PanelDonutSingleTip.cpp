/*
 * Shows one clue tip at a time and uncovers its two halves separately. onLoaded gathers the
 * stage's tips, settles the starting position and hands over to refreshUi, which redraws the page
 * for ctx.index; Previous and Next move that index and redraw again. The free half opens directly
 * through doLook, the ad half after a successful ad reported to onMsgAdvShow. Positions in the
 * sorted list, not the rows' index values, key the shared dictionary of uncovered ad halves, while
 * bEffecting keeps the page from turning during a fade.
 */
#include "ui/panels/PanelDonutSingleTip.h"

#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"
#include "services/adv/AdvUserData.h"
#include "services/adv/mgrAdv.h"

#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Text.h"
#include "platform/wexa/Tween.h"

#include <algorithm>

namespace {
constexpr float kListButtonLift = 90.0f;
constexpr float kListButtonScale = 0.7f;

void setShown(wexa::Node* n, bool visible) {
    if (n) n->setVisible(visible);
}
} // namespace

std::vector<db_d::RowRef<db_d::donut_stage_tip_db>> PanelDonutSingleTip::tipsOf(const std::string& prefabName) {
    std::vector<db_d::RowRef<db_d::donut_stage_tip_db>> tips;
    for (const auto& [key, row] : db::donut_stage_tip_db_map())
        if (row && row->prefabName == prefabName) tips.push_back(row);
    // Stable, so rows with equal index keep the order in which the table map gave them.
    std::stable_sort(tips.begin(), tips.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
    return tips;
}

bool PanelDonutSingleTip::adHalfUncovered(int position) {
    // find() rather than operator[], which would insert a false entry for a covered tip and so
    // raise the dictionary size that onMsgAdvShow reports as the uncovered count.
    auto it = mgrGame::donutAdTipLookFlagDict.find(position);
    return it != mgrGame::donutAdTipLookFlagDict.end() && it->second;
}

void PanelDonutSingleTip::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "imageFreeMask", imageFreeMask);
    ExportViewTool::bindNode(*resNode, s, "imageAdMask", imageAdMask);
    for (int i = 0; i < MAX_TIPS; ++i)
        ExportViewTool::bindNode(*resNode, s, "imageTitle" + std::to_string(i + 1), imageTitles[static_cast<size_t>(i)]);
    ExportViewTool::bindNode(*resNode, s, "labelFreeTip", labelFreeTip);
    ExportViewTool::bindNode(*resNode, s, "labelAdTip", labelAdTip);
    ExportViewTool::bindButton(*resNode, s, "buttonFreeLook", buttonFreeLook, [this] { on_click_buttonFreeLook(); });
    ExportViewTool::bindButton(*resNode, s, "buttonAdLook", buttonAdLook, [this] { on_click_buttonAdLook(); });
    ExportViewTool::bindButton(*resNode, s, "buttonAdedLook", buttonAdedLook, [this] { on_click_buttonAdedLook(); });
    ExportViewTool::bindButton(*resNode, s, "buttonPrevious", buttonPrevious, [this] { on_click_buttonPrevious(); });
    ExportViewTool::bindButton(*resNode, s, "buttonNext", buttonNext, [this] { on_click_buttonNext(); });
    ExportViewTool::bindButton(*resNode, s, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
    ExportViewTool::bindNode(*resNode, s, "groupFreeContent", groupFreeContent);
    ExportViewTool::bindNode(*resNode, s, "groupAdContent", groupAdContent);
    ExportViewTool::bindNode(*resNode, s, "groupPN", groupPN);
}

void PanelDonutSingleTip::onLoaded() {
    // Taken before refreshUi first moves the buttons, since layoutButtons measures from this
    // height.
    if (buttonAdedLook) originBtnPosY = buttonAdedLook->y();
    advName = AD_POINT;
    if (auto* c = std::any_cast<PanelDonutSingleTipContext>(&context)) ctx = *c;
    auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId());
    listStageTipArr = tipsOf(row ? row->prefabName : std::string());
    QKEventDispatcher::RegisterEvent("ADV_SHOW_SUC", this, [this](const std::any& d) { onMsgAdvShow(d); });
    const int n = static_cast<int>(listStageTipArr.size());
    if (n == 0) kestle::Log::warning("PanelDonutSingleTip: the stage has no clue tips");
    if (n > MAX_TIPS) kestle::Log::warning("PanelDonutSingleTip: " + std::to_string(n) + " tips, titles for the first 5 only");
    // The list starts at the first covered ad half: with positions 0 and 1 uncovered out of 4 it
    // opens at 2, and with all uncovered it stays at 0.
    if (!ctx.bSingle) {
        ctx.index = 0;
        for (int i = 0; i < n; ++i)
            if (!adHalfUncovered(i)) {
                ctx.index = i;
                break;
            }
    }
    // Mainly for a single tip's given index: with 3 tips, 7 becomes 2 and -1 becomes 0. Without
    // tips a positive index is left alone, as refreshUi then finds no tipData anyway.
    if (ctx.index < 0 || (n > 0 && ctx.index >= n)) {
        kestle::Log::warning("PanelDonutSingleTip: tip " + std::to_string(ctx.index) + " is not one of the stage's " +
                             std::to_string(n) + ", shown within range");
        ctx.index = std::clamp(ctx.index, 0, std::max(0, n - 1));
    }
    refreshUi();
}

// Works from the original height, not the current one, so repeated refreshes do not add up. In
// list mode a button at 600 goes to 510 at scale 0.7; a single tip keeps 600 and full size.
void PanelDonutSingleTip::layoutButtons() {
    const float y = ctx.bSingle ? originBtnPosY : originBtnPosY - kListButtonLift;
    const float s = ctx.bSingle ? 1.0f : kListButtonScale;
    for (wexa::Button* b : {buttonAdedLook, buttonAdLook, buttonFreeLook}) {
        if (!b) continue;
        b->setY(y);
        b->setScale(s, s);
    }
}

void PanelDonutSingleTip::refreshUi() {
    // A refresh during a fade is dropped, which is why Previous and Next test the flag before they
    // change the index; otherwise the index would move on without the page.
    if (bEffecting) return;
    bEffecting = true;
    const int n = static_cast<int>(listStageTipArr.size());
    const int pos = ctx.index;
    for (auto* t : imageTitles) setShown(t, false);
    // The title array has five slots, so a sixth or later tip goes without a title.
    if (pos >= 0 && pos < MAX_TIPS) setShown(imageTitles[static_cast<size_t>(pos)], true);
    setShown(groupPN, !ctx.bSingle);
    setShown(buttonPrevious, !ctx.bSingle && pos > 0);
    setShown(buttonNext, !ctx.bSingle && pos < n - 1);
    layoutButtons();
    tipData = pos >= 0 && pos < n ? listStageTipArr[static_cast<size_t>(pos)] : nullptr;
    const bool uncovered = adHalfUncovered(pos);
    if (uncovered) {
        setShown(buttonAdedLook, true);
        setShown(buttonAdLook, false);
        if (labelAdTip && tipData) labelAdTip->setText(tipData->tipAd);
    } else {
        setShown(buttonAdedLook, false);
        setShown(buttonAdLook, tipData != nullptr);
        if (tipData) mgrAdv::statisVideoShow(AD_POINT);
    }
    setShown(buttonFreeLook, tipData != nullptr);
    setShown(imageAdMask, !uncovered);
    // The free half is not remembered: turning the page covers it again, whereas an uncovered ad
    // half is shown open at once.
    setShown(imageFreeMask, true);
    for (wexa::Component* g : {groupFreeContent, groupAdContent}) {
        if (!g) continue;
        g->setVisible(true);
        g->setAlpha(0);
        wexa::Tween::fade(*g, 1, FADE_SECONDS);
    }
    // Without this group no fade would finish to clear the flag, and each later refresh would be
    // refused.
    if (!groupAdContent) {
        bEffecting = false;
        return;
    }
    // A weak pointer, so a fade that ends after the panel is gone touches nothing.
    std::weak_ptr<PanelBase> weak = panelSelf();
    wexa::Tween::fade(*groupAdContent, 1, FADE_SECONDS)->onComplete([weak] {
        if (auto p = std::static_pointer_cast<PanelDonutSingleTip>(weak.lock())) p->bEffecting = false;
    });
}

void PanelDonutSingleTip::doLook(int type) {
    if (!tipData) return;
    if (type == AD_FLAG) {
        if (labelAdTip) labelAdTip->setText(tipData->tipAd);
        setShown(imageAdMask, false);
    } else {
        if (labelFreeTip) labelFreeTip->setText(tipData->tipFree);
        setShown(imageFreeMask, false);
    }
}

void PanelDonutSingleTip::onMsgAdvShow(const std::any& e) {
    const auto* d = std::any_cast<AdvUserData>(&e);
    // The success event is shared by the ad points, so answers for other names are ignored.
    if (!d || d->advName != AD_POINT || !tipData) return;
    mgrGame::donutAdTipLookFlagDict.emplace(ctx.index, true);
    setShown(buttonAdedLook, true);
    setShown(buttonAdLook, false);
    doLook(AD_FLAG);
    // Sends the new count, for example "2 / 5" with two entries and five tips, so the entry must
    // be stored first.
    QKEventDispatcher::DispatchEvent("REFRESH_DONUT_COLLECTION_TIP",
                                     std::to_string(mgrGame::donutAdTipLookFlagDict.size()) + " / " +
                                         std::to_string(listStageTipArr.size()));
}

void PanelDonutSingleTip::on_click_buttonFreeLook() {
    kestle::Log::info("---> on_click_buttonFreeLook");
    doLook(FREE_FLAG);
}

void PanelDonutSingleTip::on_click_buttonAdLook() {
    kestle::Log::info("---> on_click_buttonAdLook");
    if (!tipData) return; // no tip shown: nothing to uncover
    if (adHalfUncovered(ctx.index)) {
        doLook(AD_FLAG);
        return;
    }
    // Nothing is uncovered here; that waits for ADV_SHOW_SUC in onMsgAdvShow.
    mgrAdv::dispatchAdv(AD_POINT, std::nullopt, false, false);
}

void PanelDonutSingleTip::on_click_buttonAdedLook() {
    kestle::Log::info("---> on_click_buttonAdedLook");
    doLook(AD_FLAG);
}

void PanelDonutSingleTip::on_click_buttonPrevious() {
    kestle::Log::info("---> on_click_buttonPrevious");
    if (ctx.index > 0 && !bEffecting) {
        --ctx.index;
        refreshUi();
    }
}

void PanelDonutSingleTip::on_click_buttonNext() {
    kestle::Log::info("---> on_click_buttonNext");
    if (ctx.index + 1 < static_cast<int>(listStageTipArr.size()) && !bEffecting) {
        ++ctx.index;
        refreshUi();
    }
}

void PanelDonutSingleTip::on_click_buttonClose() {
    kestle::Log::info("---> on_click_buttonClose");
    close(false);
}

void PanelDonutSingleTip::dispose() {
    // Stops running fades before the base class disposes the panel.
    for (wexa::Component* g : {groupFreeContent, groupAdContent})
        if (g) wexa::Tween::kill(*g);
    PanelBase::dispose();
}

void PanelDonutSingleTip::registerOpener() {
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanel<PanelDonutSingleTip>(std::move(c)); });
}

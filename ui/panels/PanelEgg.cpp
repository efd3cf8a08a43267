/*
 * Runs a tapping game in which quick taps break an egg and win energy. Each tap fills the bar and
 * adds an entry to aClickTime that lives for iMinTime seconds, while update, run once a frame,
 * ages the entries and drains the bar. addProgress then asks judgeOver whether the egg breaks; if
 * so it opens PanelItemGet, whose callback pays and closes. The close button can pay as well, so
 * payPrize guards against paying twice.
 */
#include "ui/panels/PanelEgg.h"

#include "ui/panels/PanelItemGet.h"
#include "ui/widgets/IconAnim.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/const/ITEM_ID.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/ObjExtentions.h"
#include "framework/view/PANEL_LAYER.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/tween/Ease.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Tween.h"
#include "progress/ProgressPanels.h"
#include "progress/mItem.h"

#include <algorithm>

namespace {

constexpr const char* kPoolKey = "IconAnim";

// A configuration row too short for slot i gives the fallback: 3 seconds for slot 2, 10 taps for
// slot 3.
int entry(size_t i, int fallback) {
    const auto& e = db::cop_db::egg_dialog;
    return i < e.size() ? e[i] : fallback;
}

} // namespace

PanelEgg::PanelEgg() { bOpenAndCloseAnim = true; }

void PanelEgg::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*resNode, s, "nodeEgg", nodeEgg);
    ExportViewTool::bindNode(*resNode, s, "nodeHammer", nodeHammer);
    ExportViewTool::bindNode(*resNode, s, "progressBarClick", progressBarClick);
    ExportViewTool::bindButton(*resNode, s, "buttonEgg", buttonEgg, [this] { on_click_buttonEgg(); });
    ExportViewTool::bindButton(*resNode, s, "buttonClose", buttonClose, [this] { on_click_buttonClose(); });
}

void PanelEgg::onLoaded() {
    init();
    frameTimer_ = Timer::callLoopFrame([this] { update(kestle::Time::deltaTime()); }, Timer::Owner(resNode.get()));
}

void PanelEgg::init() {
    bStart = false;
    bOver = false;
    iMinTime = entry(2, 3);
    iMaxCount = entry(3, 10);
    aClickTime.clear();
    progress = 0;
    if (progressBarClick) {
        progressBarClick->setMin(0);
        progressBarClick->setMax(100);
    }
    showProgress();
    ObjExtentions::WidgetBottom(buttonEgg);
}

void PanelEgg::update(float dt) {
    // Nothing ages or drains before the first tap or once judgeOver has cleared bStart.
    if (!bStart) return;
    // Runs from the back, so erasing an entry does not shift those still to be visited.
    for (size_t i = aClickTime.size(); i-- > 0;) {
        aClickTime[i] -= dt;
        if (aClickTime[i] <= 0) aClickTime.erase(aClickTime.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (progress > 0 && !bOver) {
        progress = std::max(0.0f, progress - DRAIN_PER_SECOND * dt);
        showProgress();
    }
}

void PanelEgg::on_click_buttonEgg() {
    kestle::Log::info("---> on_click_buttonEgg");
    if (bOver) return;
    if (!bStart) {
        bStart = true;
        // From the first tap until the egg breaks the panel offers no close button.
        if (buttonClose) buttonClose->setVisible(false);
    }
    if (nodeHammer) {
        // The previous swing is ended first, so fast taps do not leave two sequences turning one
        // node.
        if (seqHammer) seqHammer->kill();
        seqHammer = tween::sequence();
        seqHammer->append(wexa::Tween::rotate(*nodeHammer, -30, 0.1f)->setEase(tween::Ease::InBack))
            ->append(wexa::Tween::rotate(*nodeHammer, 0, 0.1f)->setEase(tween::Ease::OutBack));
    }
    if (nodeEgg) {
        if (seqEgg) seqEgg->kill();
        seqEgg = tween::sequence();
        for (float deg : {-30.0f, 0.0f, 30.0f, 0.0f}) seqEgg->append(wexa::Tween::rotate(*nodeEgg, deg, 0.1f));
    }
    // Must come before addProgress, as judgeOver counts the entries, this tap included.
    aClickTime.push_back(static_cast<float>(iMinTime));
    addProgress(TAP_PROGRESS);
    createMoneyEffect(Tools::random(3, 5));
}

void PanelEgg::addProgress(float add) {
    progress = std::min(100.0f, progress + add);
    showProgress();
    if (!judgeOver()) return;
    bOver = true;
    if (buttonEgg) buttonEgg->setVisible(false);
    if (progressBarClick) progressBarClick->setVisible(false);
    if (buttonClose) buttonClose->setVisible(true);
    ItemInfo info;
    info.itemId = ITEM_ID::ENERGY;
    info.count = PRIZE_COUNT;
    std::weak_ptr<PanelBase> weak = panelSelf();
    info.cb = [weak] {
        if (auto p = std::static_pointer_cast<PanelEgg>(weak.lock())) {
            p->payPrize();
            p->close(true);
        }
    };
    Director::openPanel<PanelItemGet>(info);
}

bool PanelEgg::judgeOver() {
    const int a = Tools::random(85, 99);
    const float ratio = iMaxCount > 0 ? static_cast<float>(aClickTime.size()) / static_cast<float>(iMaxCount) : 0.0f;
    const bool broken = ratio >= 1.0f || (progress >= static_cast<float>(a) && ratio >= 0.75f);
    if (broken) bStart = false;
    return broken;
}

void PanelEgg::payPrize() {
    if (paid_) return;
    paid_ = true;
    if (mItem::Inst) mItem::Inst->addItem(ITEM_ID::ENERGY, PRIZE_COUNT, -1);
}

void PanelEgg::showProgress() {
    if (progressBarClick) progressBarClick->setValue(progress);
}

void PanelEgg::createMoneyEffect(int count) {
    wexa::Component* layer = Director::getLayer(PANEL_LAYER::UI_TOP);
    auto coin = db::item_db(ITEM_ID::COIN);
    if (!layer || !nodeEgg || !coin) return;
    // The coins are children of the layer, so the egg's origin is converted to layer coordinates.
    const glm::vec2 at = layer->globalToLocal(nodeEgg->localToGlobal({0.0f, 0.0f}));
    for (int i = 0; i < count; ++i) {
        auto icon = IconAnim::take(kPoolKey);
        icon->setUrl(coin->icon);
        icon->setScale(0, 0);
        icon->setAlpha(0);
        icon->setXY(at.x, at.y);
        layer->addChild(icon);
        const int a = Tools::random(1, 2), b = Tools::random(1, 299), c = Tools::random(100, 299),
                  d = Tools::random(7, 9);
        // For c = 200 the coin rises 200 in 0.4 s and falls in 0.75 s; with d = 8 it fades in over
        // 0.2 s, waits 0.2 s and fades out over 0.6 s, gone 0.15 s before the fall ends.
        const float t1 = static_cast<float>(c) * 0.002f, t2 = static_cast<float>(c + 300) * 0.0015f;
        auto fade = tween::sequence();
        fade->append(wexa::Tween::fade(*icon, 1, 0.2f))
            ->appendInterval(std::max(0.0f, t1 - 0.2f))
            ->append(wexa::Tween::fade(*icon, 0, t2 * static_cast<float>(d) * 0.1f));
        auto fall = tween::sequence();
        fall->append(wexa::Tween::moveY(*icon, at.y - static_cast<float>(c), t1)->setEase(tween::Ease::OutQuad))
            ->append(wexa::Tween::moveY(*icon, 800, t2)->setEase(tween::Ease::InQuad));
        auto seq = tween::sequence();
        seq->append(wexa::Tween::scale(*icon, {1, 1}, 0.2f))
            ->join(fade)
            ->join(wexa::Tween::moveX(*icon, at.x + static_cast<float>(a == 1 ? b : -b), t1 + t2))
            ->join(fall);
        std::weak_ptr<IconAnim> weak = icon;
        // Runs after the joined tweens, the longest of which takes t1 + t2, and returns the icon
        // to the pool it was taken from.
        seq->appendCallback([weak] { IconAnim::giveBack(weak.lock(), kPoolKey); });
    }
}

void PanelEgg::on_click_buttonClose() {
    kestle::Log::info("---> on_click_buttonClose");
    // Closing an untouched egg pays nothing.
    if (bOver) payPrize();
    close(true);
}

void PanelEgg::dispose() {
    frameTimer_.stop();
    if (seqHammer) seqHammer->kill();
    if (seqEgg) seqEgg->kill();
    PanelBase::dispose();
}

void PanelEgg::registerOpener() {
    ProgressPanels::registerPanel(PANEL_CLASS, [](std::any c) { Director::openPanel<PanelEgg>(std::move(c)); });
}

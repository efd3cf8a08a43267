/*
 * Keeps coin and energy texts and an energy countdown up to date from two sources: item messages
 * refill the amounts, and a per-frame timer rewrites the countdown. The coin text can be
 * overridden with setAmount.
 */
#include "ui/widgets/CustomSourceBar.h"

#include "ui/widgets/BarAmounts.h"

#include "framework/const/ITEM_ID.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "framework/view/ExportViewTool.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Text.h"
#include "progress/mAutoIncreaseItem.h"

void CustomSourceBar::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "imageCoin", imageCoin);
    ExportViewTool::bindNode(*this, s, "imageEmergy", imageEmergy);
    ExportViewTool::bindButton(*this, s, "buttonAdd", buttonAdd, [this] { on_click_buttonAdd(); });
    ExportViewTool::bindButton(*this, s, "buttonAddEnergy", buttonAddEnergy, [this] { on_click_buttonAddEnergy(); });
    ExportViewTool::bindNode(*this, s, "labelItemAmount", labelItemAmount);
    ExportViewTool::bindNode(*this, s, "labelEmergyAmount", labelEmergyAmount);
    ExportViewTool::bindNode(*this, s, "labelLeftTime", labelLeftTime);
    ExportViewTool::bindNode(*this, s, "graphaCoinEff", graphaCoinEff);
}

void CustomSourceBar::onCreate() {
    if (buttonAdd) buttonAdd->setVisible(false);
    // -1 asks for the coins in the bag. The first fill is needed because the message arrives on
    // changes.
    fillData(-1);
    QKEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& d) { onMsgItemChange(d); });
    if (labelLeftTime) labelLeftTime->setText("");
    frame_ = Timer::callLoopFrame([this] { onUpdate(); }, Timer::Owner(this));
}

void CustomSourceBar::fillData(int32_t shownAmount) {
    if (labelItemAmount)
        labelItemAmount->setText(std::to_string(shownAmount >= 0 ? shownAmount : widgets::itemAmount(ITEM_ID::COIN)));
    if (labelEmergyAmount) labelEmergyAmount->setText(std::to_string(widgets::itemAmount(ITEM_ID::ENERGY)));
}

// A change of any item puts the bag's coins back on the label, replacing a number shown by
// setAmount; the stored amount stays as it was.
void CustomSourceBar::onMsgItemChange(const std::any&) { fillData(-1); }

void CustomSourceBar::setAmount(int32_t value) {
    amount = value;
    // A negative value is stored too, but the label then shows the bag's coins.
    fillData(value);
}

void CustomSourceBar::onUpdate() {
    if (!labelLeftTime || isDisposed()) return;
    auto* regen = mAutoIncreaseItem::Inst;
    // Without a regeneration manager the time left is 0, which leaves the label empty.
    const int64_t left = regen ? regen->getNextTime(ITEM_ID::ENERGY) - Tools::nowSecond() : 0;
    const bool full = regen && widgets::itemAmount(ITEM_ID::ENERGY) == regen->getMaxCount(ITEM_ID::ENERGY);
    // Blank once the time has run out or the energy equals its cap. With the next point due at
    // second 1065 and the clock at 1000, 65 seconds are left and the label reads "01:05".
    labelLeftTime->setText(left <= 0 || full ? "" : widgets::clockText(left, false));
}

void CustomSourceBar::on_click_buttonAdd() { kestle::Log::info("---> on_click_buttonAdd"); }

void CustomSourceBar::on_click_buttonAddEnergy() { kestle::Log::info("---> on_click_buttonAddEnergy"); }

void CustomSourceBar::showAddCoinEffect(PanelBase*, std::function<void()> callback) {
    // The callback is moved into the timer's closure because it runs after this method has
    // returned. An empty callback is accepted. Unlike the frame timer, this one is given no owner.
    Timer::callLater(0.01f, [cb = std::move(callback)] {
        if (cb) cb();
    });
}

/*
 * Shows the coin amount and, during infinite energy, a running countdown in its place. Item events
 * write the coin count through fillData, while the frame timer writes the clock and the infinite
 * text. Both write the same counter label, so the last writer wins.
 */
#include "ui/widgets/CustomEnergyBar.h"

#include "ui/widgets/BarAmounts.h"

#include "framework/const/ITEM_ID.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Text.h"
#include "progress/mgrGame.h"

#include <algorithm>

void CustomEnergyBar::getExportNodeNames() {
    const std::string s = getSourceName();
    ExportViewTool::bindNode(*this, s, "labelCurrEnergy", labelCurrEnergy);
    ExportViewTool::bindNode(*this, s, "labelRemainTime", labelRemainTime);
}

void CustomEnergyBar::onCreate() {
    QKEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& d) { onMsgItemChange(d); });
    if (labelRemainTime) labelRemainTime->setText("");
    fillData();
    frame_ = Timer::callLoopFrame([this] { onUpdate(); }, Timer::Owner(this));
}

std::string CustomEnergyBar::coinText(int64_t coins) {
    // 99999 is written in full; 100000 is the first amount to take the short form with one
    // decimal.
    return coins > 99999 ? Tools::formatNumber(coins, 1) : std::to_string(coins);
}

void CustomEnergyBar::fillData() {
    if (labelCurrEnergy) labelCurrEnergy->setText(coinText(widgets::itemAmount(ITEM_ID::COIN)));
}

void CustomEnergyBar::onMsgItemChange(const std::any&) { fillData(); }

void CustomEnergyBar::onUpdate() {
    if (!labelRemainTime || isDisposed()) return;
    if (mgrGame::isEnergyInfiniteValiding()) {
        // One hour after the start 86400 - 3600 = 82800 seconds remain, shown as "23:00:00"; max
        // holds an overrun at zero.
        const int64_t left =
            std::max<int64_t>(0, mgrGame::getEnergyInfiniteStartTime() + INFINITE_SECONDS - Tools::nowSecond());
        labelRemainTime->setText(widgets::clockText(left, true));
        // Repeated each frame because an item event may have put the coin count back.
        if (labelCurrEnergy) labelCurrEnergy->setText(INFINITE_TEXT);
    } else {
        labelRemainTime->setText("");
    }
}

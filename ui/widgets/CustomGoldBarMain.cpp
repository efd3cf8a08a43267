/*
 * Shows either the coin count or the player's money, depending on the mode in use. Both item
 * events refill the label from current state, whatever their payload. moneyText cuts the amount to
 * two decimals and drops trailing zeros.
 */
#include "ui/widgets/CustomGoldBarMain.h"

#include "ui/widgets/BarAmounts.h"

#include "framework/const/ITEM_ID.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Text.h"
#include "progress/mgrGame.h"

#include <cmath>
#include <cstdio>

void CustomGoldBarMain::getExportNodeNames() {
    ExportViewTool::bindNode(*this, getSourceName(), "labelCurrGold", labelCurrGold);
}

void CustomGoldBarMain::onCreate() {
    auto refill = [this](const std::any& d) { onMsgItemChange(d); };
    QKEventDispatcher::RegisterEvent(BASE_MSG::PLAYER_ITEM_MONEY_CHANGED, this, refill);
    QKEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, refill);
    fillData();
}

bool CustomGoldBarMain::showsCoins(int modeId) { return modeId == 24 || modeId == 26 || modeId == 28; }

// Cuts rather than rounds: 12.349 gives "12.34" before the unit.
std::string CustomGoldBarMain::moneyText(const ItemMoney& money) {
    // In floats, as the saved mantissa is one.
    const float x = std::floor(money.pirce * 100.0f) / 100.0f;
    // Amounts below one read "0" without a unit; the negated test also catches NaN.
    if (!(x >= 1.0f)) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(x));
    std::string text = buf;
    while (text.back() == '0') text.pop_back();
    // "20.00" loses its zeros down to "20." and then the point; that point stops the loop before
    // the zero of 20.
    if (text.back() == '.') text.pop_back();
    return text + money.unit;
}

void CustomGoldBarMain::fillData() {
    if (!labelCurrGold) return;
    if (showsCoins(mgrGame::usingModeId))
        labelCurrGold->setText(std::to_string(widgets::itemAmount(ITEM_ID::COIN)));
    else
        labelCurrGold->setText(moneyText(mgrGame::getPlayerItemMoney()));
}

void CustomGoldBarMain::onMsgItemChange(const std::any&) { fillData(); }

/*
 * Keeps the diamond label in step with the bag. Both events lead to fillData, which ignores their
 * payload and reads the current amount afresh.
 */
#include "ui/widgets/CustomDiamondBarMain.h"

#include "ui/widgets/BarAmounts.h"

#include "framework/const/ITEM_ID.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Text.h"
#include "progress/mgrGame.h"

void CustomDiamondBarMain::getExportNodeNames() {
    ExportViewTool::bindNode(*this, getSourceName(), "labelCurrDiamond", labelCurrDiamond);
}

void CustomDiamondBarMain::onCreate() {
    auto refill = [this](const std::any& d) { onMsgItemChange(d); };
    QKEventDispatcher::RegisterEvent(BASE_MSG::PLAYER_ITEM_MONEY_CHANGED, this, refill);
    QKEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, refill);
    // The first fill is done by hand, as the events report later changes.
    fillData();
}

void CustomDiamondBarMain::fillData() {
    // Does nothing while the label is unbound.
    if (labelCurrDiamond) labelCurrDiamond->setText(mgrGame::getFormatedNumber(widgets::itemAmount(ITEM_ID::DIAMOND)));
}

void CustomDiamondBarMain::onMsgItemChange(const std::any&) { fillData(); }

/*
 * Passes the small-man level and experience from mgrGame to the inherited show(), once on creation
 * and again on each change message.
 */
#include "ui/widgets/CustomMode18ExpProgress.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "progress/mgrGame.h"

void CustomMode18ExpProgress::onCreate() {
    fillData();
    QKEventDispatcher::RegisterEvent(BASE_MSG::MSG_SMALL_MAN_EXP_CHANGED, this, [this](const std::any& d) { onMsgSmallManExpChange(d); });
}

void CustomMode18ExpProgress::fillData() { show(mgrGame::holeScaleLevelSmallMan, mgrGame::iExpSmallMan, false); }

// The payload is ignored; fillData reads the current values.
void CustomMode18ExpProgress::onMsgSmallManExpChange(const std::any&) { fillData(); }

/*
 * Passes the saucer's level and experience to the inherited show() on creation and after each
 * message.
 */
#include "ui/widgets/CustomMode19ExpProgress.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "progress/mgrGame.h"

void CustomMode19ExpProgress::onCreate() {
    fillData();
    QKEventDispatcher::RegisterEvent(BASE_MSG::MSG_UFO_EXP_CHANGED, this, [this](const std::any& d) { onMsgUFOExpChange(d); });
}

// The last argument, true, selects the saucer's own thresholds; the small-man bar passes false.
void CustomMode19ExpProgress::fillData() { show(mgrGame::holeScaleLevelUFO, mgrGame::iExpUFO, true); }

void CustomMode19ExpProgress::onMsgUFOExpChange(const std::any&) { fillData(); }

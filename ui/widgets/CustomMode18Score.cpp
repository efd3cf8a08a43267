/*
 * Passes the small-man score from mgrGame to the inherited show() on creation and after each
 * message.
 */
#include "ui/widgets/CustomMode18Score.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "progress/mgrGame.h"

void CustomMode18Score::onCreate() {
    fillData();
    QKEventDispatcher::RegisterEvent(BASE_MSG::MSG_SMALL_MAN_EXP_CHANGED, this, [this](const std::any& d) { onMsgSmallManExpChange(d); });
}

void CustomMode18Score::fillData() { show(mgrGame::iScoreSmallMan); }

// The experience message also refreshes the score; its payload is not read.
void CustomMode18Score::onMsgSmallManExpChange(const std::any&) { fillData(); }

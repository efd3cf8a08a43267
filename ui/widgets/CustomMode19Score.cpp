/*
 * Passes the saucer's score from mgrGame to the inherited show() on creation and after each
 * message.
 */
#include "ui/widgets/CustomMode19Score.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "progress/mgrGame.h"

void CustomMode19Score::onCreate() {
    fillData();
    QKEventDispatcher::RegisterEvent(BASE_MSG::MSG_UFO_EXP_CHANGED, this, [this](const std::any& d) { onMsgUFOExpChange(d); });
}

void CustomMode19Score::fillData() { show(mgrGame::iScoreUFO); }

// The experience message drives the score too; its payload is not read.
void CustomMode19Score::onMsgUFOExpChange(const std::any&) { fillData(); }

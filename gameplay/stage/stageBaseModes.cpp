// The stage controller: the ends of the modes that finish without the "next" letters,
// the battle mode (13), the small-man mode (18) and the flying-saucer mode (19).
#include "gameplay/stage/stageBase.h"

#include "gameplay/joystick/JoyStick.h"
#include "gameplay/stage/StagePanels.h"

#include "progress/ProgressPanels.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"
#include "services/channel/ChannelAlert.h"

#include "framework/config/cop_db.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Log.h"

namespace {

using D = QKEventDispatcher;

void refreshAndShowContinue() {
    D::DispatchEvent("GAME_STAGE_REFRESH");
    D::DispatchEvent("MSG_SHOW_CONTINUE_UI");
}

// The game-over dialog; without a dialog in this build its answer is given at once, so
// the play never hangs on a dialog nobody sees.
void alertGameOver(const std::string& text, const channel_alert::Action& onAnswer) {
    kestle::Log::info("stage: " + text);
    if (!channel_alert::alertDialog(text, onAnswer, onAnswer)) onAnswer();
}

} // namespace

void stageBase::registerModeEnds() {
    D::RegisterEvent("MSG_DUI_ZHAN_NON_LEFT_TIME", this, [this](const std::any&) { duiZhanFaild(); });
    D::RegisterEvent("MSG_PLAYER_HOLE_KILLED", this, [this](const std::any&) { duiZhanFaild(); });
    D::RegisterEvent("MSG_DUI_ZHAN_SUC", this, [this](const std::any&) { onDuiZhanSuc(); });
    D::RegisterEvent("MSG_SMALL_MAN_NON_LEFT_TIME", this, [this](const std::any&) { onMsgSmallManNonLeftTime(); });
    D::RegisterEvent("MSG_UFO_NON_ENERGY", this, [this](const std::any&) { onMsgUFONonEnergy(); });
}

bool stageBase::offersMoreSmallManTime(int alerted) { return alerted < db::cop_db::mode18_add_time_count; }

std::string stageBase::gameOverText(int score) { return "游戏结束，你本次得分" + std::to_string(score); }

void stageBase::duiZhanFaild() {
    D::DispatchEvent("MSG_DUI_ZHAN_PAUSE_LEFT_TIME");
    ProgressPanels::openPanel(stage_panels::PANEL_SUPER_REVIVE);
}

void stageBase::onDuiZhanSuc() {
    const auto done = [] {
        mgrGame::resetStage(mgrGame::getCurrStageId(), true);
        refreshAndShowContinue();
    };
    if (!ProgressPanels::openPanel(stage_panels::PANEL_DUI_ZHAN_SUC, PanelDuiZhanSucContext{done})) done();
}

void stageBase::onMsgSmallManNonLeftTime() {
    D::DispatchEvent("MSG_SMALL_MAN_PAUSE_LEFT_TIME");
    JoyStick::activeDir = false;
    if (!offersMoreSmallManTime(mgrGame::alertedAddTimeSmallManCount)) {
        endSmallManGame();
        return;
    }
    ++mgrGame::alertedAddTimeSmallManCount;
    kestle::Log::info("stage: small-man time offer " + std::to_string(mgrGame::alertedAddTimeSmallManCount) + " of " +
                      std::to_string(db::cop_db::mode18_add_time_count));
    kestle::Handle<stageBase> self(this);
    const auto end = [self] {
        if (auto* s = self.get()) s->endSmallManGame();
    };
    if (!ProgressPanels::openPanel(stage_panels::PANEL_ADD_TIME_SMALL_MAN, PanelAddTimeSmallManContext{end})) end();
}

void stageBase::endSmallManGame() {
    // The score shown is the play's, read before the mode's state is cleared.
    alertGameOver(gameOverText(mgrGame::iScoreSmallMan), refreshAndShowContinue);
    mgrGame::cleanMode18Attr();
    mgrGame::finishStage(mgrGame::getCurrStageId());
}

void stageBase::onMsgUFONonEnergy() {
    if (!mgrAdv::checkActive("mode19_game_revive", false)) {
        endUFOGame();
        return;
    }
    kestle::Handle<stageBase> self(this);
    const auto end = [self] {
        if (auto* s = self.get()) s->endUFOGame();
    };
    // The popup itself posts "MSG_UFO_GAME_REVIVE" after its ad.
    if (!ProgressPanels::openPanel(stage_panels::PANEL_MODE19_REVIVE, PanelMode19ReviveContext{{}, end})) end();
}

void stageBase::endUFOGame() {
    // The mode's play state is cleared when the player answers.
    alertGameOver(gameOverText(mgrGame::iScoreUFO), [] {
        refreshAndShowContinue();
        mgrGame::cleanMode19Attr();
        mgrGame::finishStage(mgrGame::getCurrStageId());
    });
}

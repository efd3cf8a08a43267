/*
 * Offers a battle revive for an ad, or gives the stage up. Success posts the revive event; the ok
 * button resets the stage and then moves the surrounding screens on. No callback is involved, as
 * both ways out speak through events.
 */
#include "ui/panels/offers/PanelSuperRevive.h"

#include "progress/mAutoIncreaseItem.h"
#include "progress/mgrGame.h"
#include "services/adv/mgrAdv.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Log.h"

void PanelSuperRevive::getExportNodeNames() {
    bindTwoButtons([this] { on_click_buttonAd(); }, [this] { on_click_buttonOk(); });
}

void PanelSuperRevive::onLoaded() {
    // Set before its first use, since the statistics, the request and the answer check share this
    // name.
    advName = "mode13_super_revive";
    mgrAdv::statisVideoShow(advName);
    offer_frame::listenAdvShow(*this, [this](const AdvUserData& e) { onMsgAdvShow(e); });
}

void PanelSuperRevive::on_click_buttonAd() {
    kestle::Log::info("---> on_click_buttonAd");
    requests.ask(advName);
}

void PanelSuperRevive::on_click_buttonOk() {
    kestle::Log::info("---> on_click_buttonOk");
    // The reset comes before the refresh event, so its handlers find the stage already reset.
    mgrGame::resetStage(mgrGame::getCurrStageId(), false);
    close(false);
    QKEventDispatcher::DispatchEvent(BASE_MSG::GAME_STAGE_REFRESH);
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_SHOW_CONTINUE_UI);
    if (mAutoIncreaseItem::Inst) mAutoIncreaseItem::Inst->resumeAdRefresh("820");
}

void PanelSuperRevive::onMsgAdvShow(const AdvUserData& e) {
    if (!requests.answers(e, advName)) return;
    QKEventDispatcher::DispatchEvent(MSG_BATTLE_GAME_REVIVE);
    close(false);
}

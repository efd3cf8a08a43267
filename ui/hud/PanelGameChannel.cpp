// The main game panel's chest and channel buttons: what each does when clicked, and how
// the panel follows the chest panel, the shortcut and follow states and the recorder.
//
// Panels this layer does not hold (the chest, settings, sign-in, gift, reward and
// cross-promotion panels, the developer panel) open by class name through
// ProgressPanels; each registers its own opener (with the wait mask where it needs
// one). A class nobody registered is logged and nothing opens.
#include "ui/hud/PanelGame.h"

#include "ui/panels/mgrAlert.h"

#include "framework/config/cop_db.h"
#include "platform/kestle/Log.h"
#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/video/mgrVideoRecorder.h"
#include "services/channel/mgrSdk.h"

#include <cstdint>

namespace {

// The chest id a chest message carries (1..3 name a chest; anything else none), or 0
// when the payload is not a number.
int chestIdOf(const std::any& data) {
    // An int goes through unchecked, because chestSlot answers any id outside 1 to 3 with an empty
    // slot.
    if (const int* v = std::any_cast<int>(&data)) return *v;
    // The range is tested before narrowing to int. 4294967297 would otherwise be cut down to 1 and
    // name the silver chest; as it is, it becomes -1 and names none.
    if (const int64_t* v = std::any_cast<int64_t>(&data)) return *v >= 1 && *v <= 3 ? static_cast<int>(*v) : -1;
    kestle::Log::warning("PanelGame: a chest message without a chest id");
    return 0;
}

} // namespace

// ---- chests ---------------------------------------------------------------------------------

PanelGame::ChestSlot PanelGame::chestSlot(int chestId) {
    // Ties a chest id to its button, the address of the panel's handle for that button's pulse,
    // and the item that marks the chest as ready. The address lets callers stop and replace the
    // panel's own pulse. For other ids the slot is empty, so callers must test its button before
    // they use the pulse.
    switch (chestId) {
    case 1: return {buttonSilverChest, &seqLoopBtnSilver, "803"};
    case 2: return {buttonGoldChest, &seqLoopBtnGold, "804"};
    case 3: return {buttonDiamondChest, &seqLoopBtnDiamond, "805"};
    default: return {};
    }
}

void PanelGame::clickChest(int chestId) {
    const ChestSlot slot = chestSlot(chestId);
    if (!slot.button) return;
    // The player has noticed the chest, so its button stops pulsing. The handle is reset as well,
    // which lets later code tell by a null test that no pulse is running.
    if (*slot.pulse) {
        (*slot.pulse)->kill(false);
        slot.pulse->reset();
    }
    PanelChestContext c;
    c.chestId = chestId;
    // Holding at least one ready item means the chest can be opened now: the panel is told so
    // through bOpen and the button leaves the screen. Without the item the panel opens all the
    // same and the button stays. No item manager counts as not ready.
    if (mItem::Inst && mItem::Inst->getItemAmount(slot.readyItem) > 0) {
        c.bOpen = true;
        slot.button->setVisible(false);
    }
    ProgressPanels::openPanel(ProgressPanels::PANEL_CHEST, c);
}

void PanelGame::on_click_buttonSilverChest() {
    kestle::Log::info("---> on_click_buttonSilverChest");
    clickChest(1);
}

void PanelGame::on_click_buttonGoldChest() {
    kestle::Log::info("---> on_click_buttonGoldChest");
    clickChest(2);
}

void PanelGame::on_click_buttonDiamondChest() {
    kestle::Log::info("---> on_click_buttonDiamondChest");
    clickChest(3);
}

// The counterpart of clickChest: closing the chest panel brings the button back, with a fresh
// pulse in place of the one the click ended. The timers are refreshed even if the message names no
// chest.
void PanelGame::onMsgCloseChestDialog(const std::any& data) {
    const ChestSlot slot = chestSlot(chestIdOf(data));
    if (slot.button) {
        slot.button->setVisible(true);
        // Only the newest pulse is kept: an older one would otherwise run on unheld.
        if (*slot.pulse) (*slot.pulse)->kill(false);
        *slot.pulse = makePulse(*slot.button, 1.0f);
    }
    refreshTimer();
}

void PanelGame::onMsgReceiveChestReward(const std::any& data) {
    // Once the reward is taken the button goes, whether or not the click had already hidden it. A
    // message without a known chest changes nothing.
    if (const ChestSlot slot = chestSlot(chestIdOf(data)); slot.button) slot.button->setVisible(false);
}

// ---- channel buttons ----------------------------------------------------------------------------

void PanelGame::on_click_buttonSetting() {
    kestle::Log::info("---> on_click_buttonSetting");
    ProgressPanels::openPanel("PanelSetting");
#if HOLE_DEBUG_TOOLS
    // Built only with HOLE_DEBUG_TOOLS, and even then it needs the setting at 1. The developer
    // panel is opened after the settings panel, not instead of it.
    if (db::cop_db::b_click_setting_show_debug == 1) ProgressPanels::openPanel(DEVELOPER_PANEL);
#endif
}

void PanelGame::on_click_buttonShare() {
    kestle::Log::info("---> on_click_buttonShare");
    mgrSdk::share("none");
}

void PanelGame::on_click_buttonAddDesktop() {
    kestle::Log::info("---> on_click_buttonAddDesktop");
    mgrSdk::installShortcut("none");
}

void PanelGame::on_click_buttonRewardJump() {
    kestle::Log::info("---> on_click_buttonRewardJump");
    ProgressPanels::openPanel("PanelTryToPlay");
}

void PanelGame::on_click_buttonPrivacy() {
    kestle::Log::info("---> on_click_buttonPrivacy");
    mgrSdk::openAdvancedSetting();
}

void PanelGame::on_click_buttonLeisure() {
    kestle::Log::info("---> on_click_buttonLeisure");
    mgrSdk::openMoreWonderful();
}

void PanelGame::on_click_buttonDouyinFollow() {
    kestle::Log::info("---> on_click_buttonDouyinFollow");
    mgrSdk::followOfficialAccount("");
}

void PanelGame::on_click_buttonRank() {
    kestle::Log::info("---> on_click_buttonRank");
    // Where the platform has no rank support, a click is logged and nothing is requested.
    if (!db::cop_db::isSupportHeadlineImRank) return;
    mgrSdk::getHeadlineIMRankData("month", "", "排名", "default", 0, "none");
}

void PanelGame::on_click_buttonVipGift() {
    kestle::Log::info("---> on_click_buttonVipGift");
    ProgressPanels::openPanel("PanelVipGift");
}

void PanelGame::on_click_buttonSign() {
    kestle::Log::info("---> on_click_buttonSign");
    ProgressPanels::openPanel("PanelSign");
}

void PanelGame::on_click_buttonLaunchReward() {
    kestle::Log::info("---> on_click_buttonLaunchReward");
    ProgressPanels::openPanel("PanelLaunchReward");
}

void PanelGame::on_click_buttonInviteReward() {
    kestle::Log::info("---> on_click_buttonInviteReward");
    ProgressPanels::openPanel("PanelInviteReward");
}

// ---- video sharing --------------------------------------------------------------------------------

void PanelGame::on_click_buttonVideoShare() {
    kestle::Log::info("---> on_click_buttonVideoShare");
    using S = mgrVideoRecorder::RECORD_STATUS;
    // One button walks through the whole recording: the first click starts it, the next stops it,
    // and a click on a finished video shares it. If the video may not be shared, the status goes
    // back to PRE_RECORD, so the following click starts a new recording, and the player is told
    // the minimum length.
    switch (mgrVideoRecorder::recordStatus) {
    case S::PRE_RECORD: mgrVideoRecorder::startRecordGameVideo(); break;
    case S::RECORDING: mgrVideoRecorder::stopRecordGameVideo(); break;
    case S::RECORD_FINISH:
        if (mgrVideoRecorder::canShareVideoRecord(false)) {
            mgrSdk::shareVideo("", "");
        } else {
            // Assigned directly rather than through a recorder call, so the panel relies on
            // updateVideoShareStatus at the end of this method to show the change.
            mgrVideoRecorder::recordStatus = S::PRE_RECORD;
            mgrAlert::alertText(std::string(SHORT_RECORDING_TEXT_HEAD) +
                                std::to_string(mgrVideoRecorder::minRecordTime) + SHORT_RECORDING_TEXT_TAIL);
        }
        break;
    }
    updateVideoShareStatus();
}

void PanelGame::updateVideoShareStatus() {
    // The recorder's messages can come before the panel has its widgets, and buttonVideoShare may
    // be used only once they are bound.
    if (!bound_) return;
    wexa::Node* start = buttonVideoShare->getChild("start");
    wexa::Node* videoing = buttonVideoShare->getChild("videoing");
    wexa::Node* publish = buttonVideoShare->getChild("publish");
    // All three pictures are hidden first and then at most one is shown, so two states can never
    // appear together, whatever was visible before. A picture absent from the layout is skipped.
    for (wexa::Node* n : {publish, videoing, start})
        if (n) n->setVisible(false);
    wexa::Node* shown = nullptr;
    // Goes by the status's number: 1 shows start, 2 videoing and 3 publish. Any other number
    // leaves the button with none of the three.
    switch (static_cast<int32_t>(mgrVideoRecorder::recordStatus)) {
    case 1: shown = start; break;
    case 2: shown = videoing; break;
    case 3: shown = publish; break;
    default: break;
    }
    if (shown) shown->setVisible(true);
}

// ---- messages ---------------------------------------------------------------------------------------

void PanelGame::onMsgRefreshMainShareVideoStatus(const std::any&) { updateVideoShareStatus(); }

void PanelGame::onMsgFollowOfficalAccountStateChanged(const std::any& data) {
    // Only a bool is accepted. Other payloads are logged and leave the follow button as it was,
    // instead of being read as not following.
    const bool* following = std::any_cast<bool>(&data);
    if (!following) {
        kestle::Log::warning("PanelGame: follow state message without a state");
        return;
    }
    // The button is an invitation to follow, so it shows only to a player who does not follow yet,
    // on a platform that supports it.
    buttonDouyinFollow->setVisible(!*following && db::cop_db::isSupportFollowOfficialAccount);
}

void PanelGame::onMsgGetShortcutStateSuc(const std::any&) {
    // Offered only where shortcuts are supported and none is installed yet. This message touches
    // just the one button, while the finished install below goes through updateButtonState.
    buttonAddDesktop->setVisible(db::cop_db::isSupportInstallShortcut && !mgrSdk::isInstallShortcut());
}

void PanelGame::onMsgInstallShortcutSuc(const std::any&) { updateButtonState(); }

void PanelGame::onMsgGotLaunchReward(const std::any&) { updateButtonState(); }

void PanelGame::onMsgVideoRecorderStatusChanged(const std::any&) { updateButtonState(); }

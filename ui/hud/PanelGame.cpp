/*
 * Takes the panel from node binding through start-up to disposal. Binding fills the node fields
 * and sets bound_; the start-up hook stops early when that flag is false, and otherwise starts the
 * loops, registers the messages and asks for the base stage. The stage arrives asynchronously:
 * each failed load schedules another request until the attempts run out, and a success updates the
 * start page. Sequences and timers live in fields that two listing methods gather, which lets
 * disposal stop them together. The refresh and button code dereferences node fields directly, so
 * it depends on binding having succeeded first.
 */
#include "ui/hud/PanelGame.h"

#include "ui/hud/NodeIndex.h"
#include "ui/panels/mgrAlert.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/res/ResKestle.h"
#include "framework/res/mgrDownload.h"
#include "framework/task/TaskManager.h"
#include "framework/view/Director.h"
#include "framework/view/ExportViewTool.h"
#include "framework/view/ObjExtentions.h"
#include "gameplay/joystick/JoyStick.h"
#include "platform/kestle/Log.h"
#include "platform/tween/Ease.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Tween.h"
#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/sign/mgrSign.h"
#include "progress/video/mgrVideoRecorder.h"
#include "services/adv/mgrAdv.h"
#include "services/channel/mgrSdk.h"

#include <map>

namespace {

using Handler = void (PanelGame::*)();

// The click handlers that exist besides the mode buttons'. A button without one gets
// no click binding until its part of the panel is built.
const std::map<std::string, Handler>& clickHandlers() {
    // Built on the first call and kept for the life of the program, so the iterators and
    // references bindNodes takes from it stay valid.
    static const std::map<std::string, Handler> m = [] {
        std::map<std::string, Handler> h = {
            {"buttonLeftModeChange", &PanelGame::on_click_buttonLeftModeChange},
            {"buttonMoreMode", &PanelGame::on_click_buttonMoreMode},
            {"buttonSkin", &PanelGame::on_click_buttonSkin},
            {"buttonStartGame", &PanelGame::on_click_buttonStartGame},
            {"buttonContinueGame", &PanelGame::on_click_buttonContinueGame},
            {"buttonResetStage", &PanelGame::on_click_buttonResetStage},
            {"buttonSilverChest", &PanelGame::on_click_buttonSilverChest},
            {"buttonGoldChest", &PanelGame::on_click_buttonGoldChest},
            {"buttonDiamondChest", &PanelGame::on_click_buttonDiamondChest},
            {"buttonSetting", &PanelGame::on_click_buttonSetting},
            {"buttonShare", &PanelGame::on_click_buttonShare},
            {"buttonAddDesktop", &PanelGame::on_click_buttonAddDesktop},
            {"buttonRewardJump", &PanelGame::on_click_buttonRewardJump},
            {"buttonPrivacy", &PanelGame::on_click_buttonPrivacy},
            {"buttonLeisure", &PanelGame::on_click_buttonLeisure},
            {"buttonVideoShare", &PanelGame::on_click_buttonVideoShare},
            {"buttonDouyinFollow", &PanelGame::on_click_buttonDouyinFollow},
            {"buttonRank", &PanelGame::on_click_buttonRank},
            {"buttonVipGift", &PanelGame::on_click_buttonVipGift},
            {"buttonSign", &PanelGame::on_click_buttonSign},
            {"buttonLaunchReward", &PanelGame::on_click_buttonLaunchReward},
            {"buttonInviteReward", &PanelGame::on_click_buttonInviteReward},
            {"buttonLvupSpeed", &PanelGame::on_click_buttonLvupSpeed},
            {"buttonLvupRadius", &PanelGame::on_click_buttonLvupRadius},
            {"buttonLvupCapacity", &PanelGame::on_click_buttonLvupCapacity},
            {"buttonLvupTimer", &PanelGame::on_click_buttonLvupTimer},
            {"buttonLvupPower", &PanelGame::on_click_buttonLvupPower},
        };
        // map::insert skips a key that is already present. A field listed above therefore keeps
        // its handler even if one of these three tables names it too, and among the three the
        // earlier one wins.
        h.insert(PanelGame::adButtonClicks().begin(), PanelGame::adButtonClicks().end());
        h.insert(PanelGame::shootButtonClicks().begin(), PanelGame::shootButtonClicks().end());
        h.insert(PanelGame::bossButtonClicks().begin(), PanelGame::bossButtonClicks().end());
        return h;
    }();
    return m;
}

// The mode of a mode button's field ("buttonStartMode24" -> 24, "buttonStartMode0_top"
// -> 0), or -1 for other fields.
int modeOfButtonField(const std::string& field) {
    static const std::string prefix = "buttonStartMode";
    // rfind with position 0 can match only at the start of the string, which makes this a plain
    // "starts with" test.
    if (field.rfind(prefix, 0) != 0) return -1;
    std::string rest = field.substr(prefix.size());
    // Cuts the row suffix: "0_top" becomes "0", while "24" has no underscore and stays whole.
    if (auto u = rest.find('_'); u != std::string::npos) rest = rest.substr(0, u);
    // An empty rest would make stoi throw. The two-digit limit keeps the result within 0 to 99, so
    // -1 remains free to mean "not a mode button".
    if (rest.empty() || rest.size() > 2) return -1;
    // stoi alone would accept a sign, leading blanks or trailing letters ("2x" would read as 2),
    // so each character is checked before the conversion.
    for (char c : rest)
        if (c < '0' || c > '9') return -1;
    return std::stoi(rest);
}

// Yields null both for a missing node and for one of another runtime type, and reports neither.
// bindNodes relies on its kind check to put the error on record before this cast.
template <class T>
T* castNode(wexa::Node* n) {
    return n ? dynamic_cast<T*>(n) : nullptr;
}

} // namespace

PanelGame::PanelGame() { bShowMask = false; }

PanelGame::~PanelGame() = default;

kestle::Handle<kestle::Object> PanelGame::timerOwner() {
    // Timers owned by the panel's display object stop by themselves once it is gone.
    return kestle::Handle<kestle::Object>(displayObject());
}

// ---- framework hooks ------------------------------------------------------------

void PanelGame::onPrepareData() {
    // The pointer form of any_cast returns null instead of throwing when the context is empty or
    // holds another type. In that case ctx is cleared, so no value from an earlier opening
    // survives.
    if (const auto* c = std::any_cast<PanelGameContext>(&context)) ctx = *c;
    else ctx.reset();
    // Raised under the same key that onLoaded lowers on both its paths, the failed one included.
    Director::showWait(WAIT_ROUTER);
}

void PanelGame::onAddPreLoadRes(TaskManager& task) {
    PanelBase::onAddPreLoadRes(task);
    // The package is queued only when it is not registered under its name yet. The task's
    // completion callback is handed on to loadPackage, which thereby decides when this step counts
    // as finished.
    if (!wexa::Package::getByName(SKIN_PACKAGE_NAME))
        task.addCall([](SuccessCallback done) { ViewBase::loadPackage(SKIN_PACKAGE_ADDRESS, std::move(done)); });
    // A warm-up of the cache only: the resource phase reports found or not, and
    // loadBaseStage asks again (with its retries) once the panel is built.
    task.addPrefab(BASE_STAGE_ADDRESS);
}

// PANEL_GAME_NODES expands to one block per node: look it up, check its kind, store it in its
// field and, for Button and Scale, attach the click. Errors are collected rather than ending the
// pass, so a single run names every bad node. A node that fails the check leaves its field null.
std::vector<std::string> PanelGame::bindNodes(PanelGame& p, const wexa::Component& root) {
    std::vector<std::string> errors;
    // One walk of the tree serves all the lookups below. The index holds plain node pointers and
    // is gone when binding ends; only the panel's fields keep them.
    const NodeIndex index(root);
    const std::map<std::string, Handler>& clicks = clickHandlers();
    // Returns a node only when it exists and has the expected kind. Otherwise it records the
    // reason and returns null, which the store and click steps accept without a second error.
    auto take = [&](const char* name, HudNodeKind kind) -> wexa::Node* {
        wexa::Node* n = index.find(name);
        if (!n) {
            errors.push_back(std::string("node \"") + name + "\" is missing");
            return nullptr;
        }
        if (!isOfKind(*n, kind)) {
            errors.push_back(std::string("node \"") + name + "\" is not a " + hudNodeKindName(kind));
            return nullptr;
        }
        return n;
    };
    // The click closures hold this plain pointer and do not keep the panel alive, so the panel has
    // to outlive the clicks of its nodes.
    PanelGame* self = &p;
    // The key is the bare field name, without the node's prefix. A handler from the table is
    // preferred, then the mode-button pattern; a field that matches neither gets no click.
    auto bindClick = [&](wexa::Node* n, const std::string& field) {
        if (!n) return;
        if (auto it = clicks.find(field); it != clicks.end()) {
            Handler h = it->second;
            ExportViewTool::bindClickFunc(n, [self, h] { (self->*h)(); });
        } else if (const int mode = modeOfButtonField(field); mode >= 0) {
            // Every mode button, of either row, goes through the main-row record.
            const bool logged = (mode >= 24 && field.find("_top") == std::string::npos) ||
                                field == "buttonStartMode26_top" || field == "buttonStartMode0_top";
            // Examples for the flag: "buttonStartMode24" and "buttonStartMode0_top" log their
            // click, "buttonStartMode24_top" and "buttonStartMode0" do not. The closure copies
            // field because the macros pass a temporary string that is gone long before a click.
            ExportViewTool::bindClickFunc(n, [self, mode, logged, field] {
                if (logged) kestle::Log::info("---> on_click_" + field);
                self->onClickButtonMode(mode);
            });
        }
    };
    // The target type is deduced from the field itself, so one lambda serves every node class. The
    // field is written even when the node is null, which clears a pointer left by an earlier
    // binding.
    auto store = [&](auto*& out, wexa::Node* n) {
        using T = std::remove_reference_t<decltype(*out)>;
        out = castNode<T>(n);
    };
    // A ScaleButton is a component on the node's display object and not a node, so a cast cannot
    // produce it.
    auto storeScale = [&](ScaleButton*& out, wexa::Node* n) {
        // Cleared first, so both early returns leave the field null. A null node adds no error
        // here because take has already reported it.
        out = nullptr;
        if (!n) return;
        kestle::GameObject* go = n->displayObject();
        if (!go) {
            errors.push_back(std::string("node \"") + n->name() + "\" has no display object for its ScaleButton");
            return;
        }
        // An existing component is reused, so binding the same node again does not put a second
        // ScaleButton on its display object.
        auto* sb = go->getComponent<ScaleButton>();
        if (!sb) sb = go->addComponent<ScaleButton>();
        out = sb->setGuiNode(n);
    };
// The comma joins storing and click binding into one statement. PANEL_GAME_BIND picks one of these
// macros by pasting the kind onto the name, so a new kind in the node list needs an entry here, a
// PANEL_GAME_FIELD_ type in the header and a HudNodeKind value, or the code does not compile.
#define PANEL_GAME_BIND_Button(field, n) store(p.field, n), bindClick(n, #field)
#define PANEL_GAME_BIND_Scale(field, n) storeScale(p.field, n), bindClick(n, #field)
#define PANEL_GAME_BIND_Text(field, n) store(p.field, n)
#define PANEL_GAME_BIND_Group(field, n) store(p.field, n)
#define PANEL_GAME_BIND_Com(field, n) store(p.field, n)
#define PANEL_GAME_BIND_Image(field, n) store(p.field, n)
#define PANEL_GAME_BIND_Graph(field, n) store(p.field, n)
#define PANEL_GAME_BIND_Progress(field, n) store(p.field, n)
#define PANEL_GAME_BIND_List(field, n) store(p.field, n)
#define PANEL_GAME_BIND_Widget(field, n) store(p.field, n)
// The node name is the prefix, an underscore and the field name: prefix cc with field
// buttonStartGame looks up "cc_buttonStartGame". Renaming a field therefore also changes the node
// it looks for and its click key. The braces give each expansion its own node_.
#define PANEL_GAME_BIND(kind, field, prefix)                               \
    {                                                                      \
        wexa::Node* node_ = take(#prefix "_" #field, HudNodeKind::kind); \
        PANEL_GAME_BIND_##kind(field, node_);                              \
    }
    PANEL_GAME_NODES(PANEL_GAME_BIND)
#undef PANEL_GAME_BIND
    return errors;
}

void PanelGame::getExportNodeNames() {
    // Without a root nothing is bound and bound_ keeps its initial false, so onLoaded treats this
    // like a failed binding.
    if (!resNode) return;
    bindErrors_ = bindNodes(*this, *resNode);
    bound_ = bindErrors_.empty();
    for (const auto& e : bindErrors_) kestle::Log::error(getSourceName() + ": " + e);
    if (!bound_)
        kestle::Log::error(getSourceName() + ": " + std::to_string(bindErrors_.size()) +
                           " node(s) missing or of another kind; the panel does not start");
}

void PanelGame::onWeight() {
    // A layout call can meet a panel whose binding failed, where comUpgrade may be null.
    if (bound_) ObjExtentions::WidgetBottom(comUpgrade);
}

void PanelGame::onLoaded() {
    // The wait raised in onPrepareData is lowered here as well; otherwise a panel that cannot
    // start would leave it showing.
    if (!bound_) {
        Director::hideWait(WAIT_ROUTER);
        return;
    }
    // Has to be set before loadBaseStage below, which returns at once while it is false.
    started_ = true;
    initModeInfoData();
    if (db::cop_db::isSupportHeadlineImRank)
        mgrSdk::setHeadlineIMRankData(std::to_string(mgrGame::getSumScore()), 0, 0, "none");
    // The mode-lock loop: its variant and lock items are fixed now.
    unlockAllVariant_ = db::cop_db::b_unlock_all_mode == 1;
    lockHeldItems_ = lockedItemsHeldOpen();
    // The first round is run directly, so the locks are applied during start-up whatever the
    // loop's first tick.
    runModeLockRound();
    modeLockLoop_ = Timer::callLoop(3.0f, [this] { runModeLockRound(); }, timerOwner());
    if (readyObject)
        if (kestle::GameObject* ready = readyObject(); ready && ready->activeSelf()) ready->setActive(false);
    // Ends the wait of the opening phase. loadBaseStage raises it again under the same key a few
    // steps later, for the stage request.
    Director::hideWait(WAIT_ROUTER);
    LRT_comDiamond->setVisible(db::cop_db::b_use_diamond == 1);
    mgrSound::playMusicById("2", true);
    registerMessages();
    updateButtonState();
    setFirstAdButtonState();
    // The answer comes through a callback and may need several attempts, so the steps after this
    // one must not count on stageObject being set.
    loadBaseStage();
    createLoopTweens();
    comUpgrade->setVisible(false);
    refreshSpeed();
    refreshRadius();
    refreshHoleTime();
    refreshCapacity();
    refreshTitle();
    refreshHolePower();
    refreshEatedProgress(0);
    refreshTimer();
    refreshTimerLoop_ = Timer::callLoop(1.0f, [this] { refreshTimer(); }, timerOwner());
    const int mode = mgrGame::usingModeId;
    // Needs both the ranking support flag and mode 14 or 20; in other modes the button stays
    // hidden even where ranking is supported.
    buttonRank->setVisible(db::cop_db::isSupportHeadlineImRank && (mode == 14 || mode == 20));
    comModeBtns->setVisible(true);
    // No value means that no particular mode is named as changed.
    refreshStartBtns(std::nullopt);
    // The sign-in panel opens by itself only in mode 26, from a played count of 3 upwards, and
    // only while the current day is not signed.
    if (mode == 26 && mgrGame::getPlayedMainGameCount() > 2 && !mgrSign::isSigned(mgrSign::getCurDay()))
        ProgressPanels::openPanel("PanelSign");
}

// ---- messages -------------------------------------------------------------------------

const std::vector<PanelGame::MessageRegistration>& PanelGame::messageTable() {
    using P = PanelGame;
    // In registration order. A null handler belongs to a part of the panel that is not
    // built yet and is not registered.
    static const std::vector<MessageRegistration> table = {
        {"ADV_SHOW_SUC", "onMsgAdvShow", &P::onMsgAdvShow},
        {"ADV_SHOW_FAIL", "onMsgAdvShowFail", &P::onMsgAdvShowFail},
        {"PLAYER_ITEM_MONEY_CHANGED", "onMsgPlayerItemMoneyChange", &P::onMsgPlayerItemMoneyChange},
        {"MSG_JOY_STICKER_BEGIN", "onMsgJoyStickerBegin", &P::onMsgJoyStickerBegin},
        {"SDK_GET_SHORTCUT_STATE_SUC", "onMsgGetShortcutStateSuc", &P::onMsgGetShortcutStateSuc},
        {"SDK_INSTALL_SHORTCUT_SUC", "onMsgInstallShortcutSuc", &P::onMsgInstallShortcutSuc},
        {"MSG_GOT_LAUNCH_REWARD", "onMsgGotLaunchReward", &P::onMsgGotLaunchReward},
        {"MSG_RECEIVE_MONEY", "onMsgReceiveMoney", &P::onMsgReceiveMoney},
        {"VIDEO_RECORDER_STATUS_CHANGED", "onMsgVideoRecorderStatusChanged", &P::onMsgVideoRecorderStatusChanged},
        {"MSG_ENTER_UPGRADE_MACHINE", "onMsgEnterUpgradeMachine", &P::onMsgEnterUpgradeMachine},
        {"MSG_EXIT_UPGRADE_MACHINE", "onMsgExitUpgradeMachine", &P::onMsgExitUpgradeMachine},
        {"MSG_SHOW_CONTINUE_UI", "onMsgShowContinueUi", &P::onMsgShowContinueUi},
        {"MSG_ADAPT_MODE_UI", "onMsgAdaptModeUi", &P::onMsgAdaptModeUi},
        {"REFRESH_EATED_OBJECT_PROGRESS", "onMsgRefreshEatedObjectProgress", &P::onMsgRefreshEatedObjectProgress},
        {"REFRESH_EATED_OBJECT_PROGRESS_COUNT", "onMsgRefreshEatedObjectProgressCount",
         &P::onMsgRefreshEatedObjectProgressCount},
        {"GAME_STAGE_REFRESH", "onMsgRefreshStage", &P::onMsgRefreshStage},
        {"MSG_START_MOVE_TO_NEXT", "onMsgStartMoveToNext", &P::onMsgStartMoveToNext},
        {"MSG_COMPLETE_MOVE_TO_NEXT", "onMsgCompleteMoveToNext", &P::onMsgCompleteMoveToNext},
        {"MSG_REFRESH_MAIN_SHARE_VIDEO_STATUS", "onMsgRefreshMainShareVideoStatus", &P::onMsgRefreshMainShareVideoStatus},
        {"MSG_CLOSE_CHEST_DIALOG", "onMsgCloseChestDialog", &P::onMsgCloseChestDialog},
        {"MSG_RECEIVE_CHEST_REWARD", "onMsgReceiveChestReward", &P::onMsgReceiveChestReward},
        {"ITEM_CHANGE", "onMsgItemChange", &P::onMsgItemChange},
        {"MSG_REFRESH_PLAYER_KILL_ENEMY_COUNT", "onMsgRefreshPlayerKillEnemyCount", &P::onMsgRefreshPlayerKillEnemyCount},
        {"MSG_REFRSH_RANK_DATA", "onMsgRefreshRankData", &P::onMsgRefreshRankData},
        {"MSG_REFRSH_DUI_ZHAN_LEFT_TIME", "onMsgRefreshDuiZhanLeftTime", &P::onMsgRefreshDuiZhanLeftTime},
        {"MSG_DUI_ZHAN_NON_LEFT_TIME", "onMsgDuiZhanNonLeftTime", &P::onMsgDuiZhanNonLeftTime},
        {"MSG_REFRSH_FISS_BOSS_LEFT_TIME", "onMsgRefreshFishBossLeftTime", &P::onMsgRefreshFishBossLeftTime},
        {"REFRESH_DONUT_COLLECTION_TIP", "onMsgRefreshDonutCollectionTip", &P::onMsgRefreshDonutCollectionTip},
        {"MSG_DUI_ZHAN_CHOOSE_MAP", "onMsgDuiZhanChooseMap", &P::onMsgDuiZhanChooseMap},
        {"MSG_FISH_BOSS_PREPARE_ATTACK", "onMsgFishBosspPrepareAttack", &P::onMsgFishBosspPrepareAttack},
        {"MSG_FISH_BOSS_SHOW_ATTACK_UI", "onMsgFishBossShowAttackUi", &P::onMsgFishBossShowAttackUi},
        {"FISH_BOSS_HP_PROGRESS_CHANGED", "onMsgFishBossHpProgressChanged", &P::onMsgFishBossHpProgressChanged},
        {"MSG_FISH_BOSS_SHOW_ATTACK_TIP", "onMsgFishBossShowAttackTip", &P::onMsgFishBossShowAttackTip},
        {"MSG_FISH_BOSS_ATTACK_COMPLETED", "onMsgFishBossAttackCompleted", &P::onMsgFishBossAttackCompleted},
        {"MSG_REFRSH_SMALL_MAN_LEFT_TIME", "onMsgRefreshSmallManLeftTime", &P::onMsgRefreshSmallManLeftTime},
        {"MSG_SMALL_MAN_NON_LEFT_TIME", "onMsgSmallManNonLeftTime", &P::onMsgSmallManNonLeftTime},
        {"MSG_FOLLOW_OFFICAL_ACCOUNT_STATE_CHANGED", "onMsgFollowOfficalAccountStateChanged", &P::onMsgFollowOfficalAccountStateChanged},
        {"MSG_FISH_BOSS_SHOWFIGHTBUTTON", "onMsgFightButtonShow", &P::onMsgFightButtonShow},
        {"MSG_FISH_BOSS_DONOTSHOWATTACKBUTTON", "onMsgDoNotShowAttackButton", &P::onMsgDoNotShowAttackButton},
        {"MSG_FISH_BOSS_DOSHOWATTACKBUTTON", "onMsgDoShowAttackButton", &P::onMsgDoShowAttackButton},
        {"MSG_FISH_BOSS_DOSHOWPANEL", "onMsgDoShowFightUiPanel", &P::onMsgDoShowFightUiPanel},
        {"MSG_FISH_BOSS_DONOTSHOWPANEL", "onMsgDoNotShowFightUiPanel", &P::onMsgDoNotShowFightUiPanel},
        {"MSG_FISH_BOSS_ISNOTFIGHTINGOVER", "onMsgisFishBossFighting", &P::onMsgisFishBossFighting},
        {"MSG_FISH_BOSS_ISFIGHTINGOVER", "onMsgisFishBossNotFighting", &P::onMsgisFishBossNotFighting},
        {"MSG_VERRIN_FISH_BOSS_SHOW_ATTACK_UI", "onMsgVerrinFishBossShowAttackUi", &P::onMsgVerrinFishBossShowAttackUi},
        {"MSG_VERRIN_GAME_FAIL", "onMsgVerrinGameFail", &P::onMsgVerrinGameFail},
        {"MSG_VERRIN_GAME_SUC", "onMsgVerrinGameSuc", &P::onMsgVerrinGameSuc},
        {"MSG_MAIN_GAME_KEY_EATED", "onMsgMainGameKeyEated", &P::onMsgMainGameKeyEated},
        {"MSG_SHOOTER_KILLED_MONST_PROGRESS_CHANGED", "onShooterKilledMonstProgressChanged", &P::onShooterKilledMonstProgressChanged},
        {"MSG_SHOW_GAME_MODE_COM", "onMsgShowGameModeCom", &P::onMsgShowGameModeCom},
    };
    return table;
}

// Each handler is registered with the panel as its owner, which is the key dispose uses to remove
// them all in one call. The closure passes the message data on unchanged.
void PanelGame::registerMessages() {
    for (const auto& r : messageTable()) {
        if (!r.handler) continue;
        auto h = r.handler;
        QKEventDispatcher::RegisterEvent(r.message, this, [this, h](const std::any& d) { (this->*h)(d); });
    }
}

// ---- channel and chest buttons ------------------------------------------------------------

void PanelGame::updateButtonState() {
    // This method is public and reads many node fields, so it does nothing on a panel that is not
    // bound.
    if (!bound_) return;
    buttonAddDesktop->setVisible(db::cop_db::isSupportInstallShortcut && !mgrSdk::isInstallShortcut());
    buttonRewardJump->setVisible(mgrSdk::canRewardJumpOtherGame());
    buttonPrivacy->setVisible(db::cop_db::b_hub_advanced_setting == 1);
    const bool qq = db::cop_db::b_qq_privacy_btn_text == 1;
    // These two children are not part of the bound node list, so each may be absent and is tested.
    // The flag shows one of them and hides the other.
    if (wexa::Node* n = buttonPrivacy->getChild("normalText")) n->setVisible(!qq);
    if (wexa::Node* n = buttonPrivacy->getChild("qqText")) n->setVisible(qq);
    buttonLeisure->setVisible(db::cop_db::isJumpLeisureEnabled);
    buttonShare->setVisible(mgrSdk::canShare());
    buttonVideoShare->setVisible(mgrVideoRecorder::isSupportRecord());
    updateVideoShareStatus();
    // Asked once for all three chests. The ad manager's answer involves a random draw, so separate
    // calls could show one chest and hide another for no visible reason.
    const bool chestAd = mgrAdv::checkActive("chest_get_item");
    auto chestShown = [chestAd](const char* item, int64_t openTime) {
        // A chest is ready to open when its item is above 0 (it may hold more than one).
        return chestAd && ((mItem::Inst && mItem::Inst->getItemAmount(item) > 0) || openTime > 0);
    };
    // With the ad point active, an item amount of 0 and an open time above 0 still shows the
    // chest; both at 0 hide it. A missing item manager counts as no items, and an inactive ad
    // point hides all three.
    buttonSilverChest->setVisible(chestShown("803", mgrGame::getChest1DialogOpenTime()));
    buttonGoldChest->setVisible(chestShown("804", mgrGame::getChest2DialogOpenTime()));
    buttonDiamondChest->setVisible(chestShown("805", mgrGame::getChest3DialogOpenTime()));
    buttonDouyinFollow->setVisible(db::cop_db::isSupportFollowOfficialAccount);
    buttonLaunchReward->setVisible(db::cop_db::isSupportLaunchReward && !mgrGame::isGotLaunchReward());
    buttonInviteReward->setVisible(db::cop_db::b_invaite_reward == 1);
}

void PanelGame::setFirstAdButtonState() {
    // False when the debug setting is 1, which hides the six ad buttons listed in shown below. The
    // skin and more-mode buttons do not depend on it.
    const bool debugOff = db::cop_db::b_click_setting_show_debug != 1;
    const int mode = mgrGame::usingModeId;
    auto active = [](const char* name) { return mgrAdv::checkActive(name); };
    buttonCapacityAd->setVisible(active("add_capacity") && debugOff);
    buttonHoleScaleAd->setVisible(active("add_hole_scale") && debugOff);
    buttonHoleUpSell->setVisible(active("up_sold_money") && debugOff);
    buttonSkin->setVisible(active("unlock_skin"));
    buttonInfiniteCapacityAd->setVisible(active("infinite_capacity") && debugOff);
    // The modes for extra time (14, 20, 22, 24) and for extra speed (26, 28) do not overlap, so at
    // most one of these two buttons shows.
    buttonAdAddTime->setVisible(active("add_time") && (mode == 14 || mode == 20 || mode == 22 || mode == 24) &&
                                debugOff);
    buttonAdAddSpeed->setVisible(active("ad_add_speed") && (mode == 26 || mode == 28) && debugOff);
    buttonMoreMode->setVisible(db::cop_db::b_show_more_mode_btn == 1);
    const std::pair<wexa::Button*, const char*> shown[] = {
        {buttonCapacityAd, "add_capacity"},         {buttonHoleScaleAd, "add_hole_scale"},
        {buttonHoleUpSell, "up_sold_money"},        {buttonInfiniteCapacityAd, "infinite_capacity"},
        {buttonAdAddTime, "add_time"},              {buttonAdAddSpeed, "ad_add_speed"},
    };
    // Must come after the visibility calls above, because it reports a showing only for buttons
    // that ended up visible. The skin button is not in the list, so its showing is not reported
    // here.
    for (const auto& [button, name] : shown)
        if (button->visible()) mgrAdv::statisVideoShow(name);
}

// ---- base stage ----------------------------------------------------------------------------

void PanelGame::loadBaseStage() {
    // Does nothing before start-up, after disposal or once a stage exists. The failure dialog's
    // retry comes back through here too, and each round begins with a fresh attempt count and the
    // shortest wait.
    if (!started_ || stageObject) return;
    baseStageAttempts_ = 0;
    baseStageNextWait_ = BASE_STAGE_FIRST_RETRY;
    requestBaseStage();
}

void PanelGame::requestBaseStage() {
    // Raised on every attempt, since both onLoaded and the failure report lower it before a new
    // round can begin.
    Director::showWait(WAIT_ROUTER);
    ++baseStageAttempts_;
    // The load can finish after the panel is gone, so the callback holds only a weak reference.
    // The disposed check is needed as well, because another owner may keep a disposed panel in
    // memory. gameSelf requires that the panel is owned by a shared_ptr.
    std::weak_ptr<PanelGame> weak = gameSelf();
    mgrDownload::loadRes<kestle::Object>(BASE_STAGE_ADDRESS, "", [weak](std::shared_ptr<kestle::Object> asset) {
        auto self = weak.lock();
        if (self && !self->isDisposed()) self->onBaseStage(asset);
    });
}

void PanelGame::onBaseStage(const std::shared_ptr<kestle::Object>& asset) {
    // A late second answer is dropped here, so no second stage is instantiated beside the first.
    if (stageObject) return;
    // A null asset, an asset that is not a template and a failed instantiation all end up as a
    // null instance and count as one failed attempt.
    auto tmpl = std::dynamic_pointer_cast<res::TemplateAsset>(asset);
    kestle::GameObject* instance = tmpl ? tmpl->instantiate() : nullptr;
    if (!instance) {
        kestle::Log::warning(std::string("PanelGame: base stage ") + BASE_STAGE_ADDRESS + " not loaded (attempt " +
                             std::to_string(baseStageAttempts_) + " of " + std::to_string(BASE_STAGE_MAX_ATTEMPTS) +
                             ")");
        if (baseStageAttempts_ >= BASE_STAGE_MAX_ATTEMPTS) {
            reportBaseStageFailure();
            return;
        }
        // The wait is read before it is doubled. Six attempts leave five gaps of 0.5, 1, 2, 4 and
        // 8 seconds, 15.5 seconds in all plus the loading time; the sixth failure goes to the
        // report instead. The wait display stays up between attempts.
        const float wait = baseStageNextWait_;
        baseStageNextWait_ *= 2;
        // Capturing the panel directly relies on the timer being stopped with it: it belongs to
        // the display object, and loopTimers lists it for killLoops.
        baseStageRetry_ = Timer::callLater(wait, [this] { requestBaseStage(); }, timerOwner());
        return;
    }
    Director::hideWait(WAIT_ROUTER);
    stageObject = kestle::Handle<kestle::GameObject>(instance);
    buttonLeftModeChange->setVisible(false);
    buttonStartGame->setVisible(false);
    comModeBtns->setVisible(true);
    refreshCurrStartModeFlag();
}

void PanelGame::reportBaseStageFailure() {
    kestle::Log::error(std::string("PanelGame: base stage ") + BASE_STAGE_ADDRESS + " could not be loaded after " +
                       std::to_string(baseStageAttempts_) + " attempts");
    // Lowered before the dialog asks the user; accepting the retry raises it again through
    // requestBaseStage.
    Director::hideWait(WAIT_ROUTER);
    // The dialog can stay open longer than the panel lives, so its callback checks for a live,
    // undisposed panel before it starts a new round.
    std::weak_ptr<PanelGame> weak = gameSelf();
    mgrAlert::alertDialog(
        BASE_STAGE_FAILED_TEXT,
        [weak] {
            if (auto self = weak.lock(); self && !self->isDisposed()) self->loadBaseStage();
        },
        nullptr);
}

// ---- looping tweens --------------------------------------------------------------------------

tween::SequencePtr PanelGame::makePulse(wexa::Node& node, float pause) {
    auto s = tween::sequence();
    // The three steps take 0.3, 0.6 and 0.3 seconds, and the middle one covers twice the distance,
    // so the scale changes at an even speed. With the default pause of 3 seconds one cycle lasts
    // 4.2 seconds. The fixed start value makes the pulse begin at scale 1 whatever the node's
    // scale is.
    s->append(wexa::Tween::scale(node, {1.1f, 1.1f}, 0.3f)->setFrom({1.0f, 1.0f})->setEase(tween::Ease::Linear))
        ->append(wexa::Tween::scale(node, {0.9f, 0.9f}, 0.6f)->setEase(tween::Ease::Linear))
        ->append(wexa::Tween::scale(node, {1.0f, 1.0f}, 0.3f)->setEase(tween::Ease::Linear))
        ->appendInterval(pause);
    s->setLoops(-1);
    s->setTarget(kestle::Handle<kestle::Object>(&node));
    return s;
}

tween::SequencePtr PanelGame::makeBob(wexa::Node& node) {
    // The resting height is read once, at creation, so the node must be in its final place by
    // then. From a height of 500 it moves to 462 and back, 1.6 seconds per cycle.
    const float y0 = node.y();
    auto s = tween::sequence();
    s->append(wexa::Tween::moveY(node, y0 - 38, 0.8f)->setEase(tween::Ease::Linear))
        ->append(wexa::Tween::moveY(node, y0, 0.8f)->setEase(tween::Ease::Linear));
    s->setLoops(-1);
    s->setTarget(kestle::Handle<kestle::Object>(&node));
    return s;
}

// Dereferences the buttons without a test, so it needs a bound panel. It overwrites the sequence
// fields without killing what they held, so call killLoops before using it a second time.
void PanelGame::createLoopTweens() {
    seqLoopBtnSkin = makePulse(*buttonSkin);
    seqLoopBtnAdPrizeBox = makePulse(*buttonAdPrizeBox);
    seqLoopBtnAdAddScaleLv5 = makePulse(*buttonAdAddScaleLv5);
    seqLoopBtnAdAddSpeedLv10 = makePulse(*buttonAdAddSpeedLv10);
    seqLoopBtnAdStartStronger = makeBob(*buttonAdStartStronger);
}

// Returns pointers to the fields, not copies, so killLoops can empty them. The three chest pulses
// are listed though createLoopTweens does not make them, so an entry may be null. A new looping
// sequence has to be added here to be stopped at disposal and counted.
std::vector<tween::SequencePtr*> PanelGame::loopSequences() {
    return {&seqLoopBtnSkin,           &seqLoopBtnAdPrizeBox, &seqLoopBtnAdAddScaleLv5, &seqLoopBtnAdAddSpeedLv10,
            &seqLoopBtnAdStartStronger, &seqLoopBtnSilver,     &seqLoopBtnGold,          &seqLoopBtnDiamond};
}

// The same rule holds for timers: one that is left out is neither stopped by killLoops nor counted
// as running.
std::vector<Timer*> PanelGame::loopTimers() {
    return {&refreshTimerLoop_, &modeLockLoop_,        &baseStageRetry_,
            &resetStageLater_,  &guideAfterContinue_, &mainGameLeftTimeProTimer};
}

void PanelGame::killLoops() {
    for (tween::SequencePtr* s : loopSequences()) {
        // The field is emptied after the kill, so a second pass finds null and skips it.
        if (*s) (*s)->kill(false);
        s->reset();
    }
    for (Timer* t : loopTimers()) t->stop();
}

int PanelGame::runningLoopCount() {
    int n = 0;
    // A sequence counts only when it exists and is still active, so an empty chest pulse adds
    // nothing.
    for (tween::SequencePtr* s : loopSequences())
        if (*s && (*s)->isActive()) ++n;
    for (Timer* t : loopTimers())
        if (t->isRunning()) ++n;
    return n;
}

// ---- disposal -------------------------------------------------------------------------------

void PanelGame::dispose() {
    // Makes a repeated call harmless: the clean-up below runs once.
    if (isDisposed()) return;
    // Comes before the base class disposal, so no sequence or timer is still working on the nodes
    // while they are being released.
    killLoops();
    PanelBase::dispose();
    // Removes every registration made with this panel as owner, so no later message calls into it.
    QKEventDispatcher::RemoveEvent(this);
    mgrVideoRecorder::stopRecordGameVideo();
    if (stageObject) ObjExtentions::DestorySelf(stageObject.get());
    // Clears the handle after the object is destroyed, so later tests of stageObject find it
    // empty.
    stageObject = {};
    // The joystick's state is static and outlives the panel, so a drag in progress has to be ended
    // here explicitly.
    JoyStick::endDir();
    JoyStick::activeDir = false;
    // From here on loadBaseStage returns at once, even if something still calls it.
    started_ = false;
}

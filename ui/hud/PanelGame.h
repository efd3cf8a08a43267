// The main game panel: the one screen over the 3D stage for the whole run. It is the
// start page of every mode (mode buttons, start button, continue layer) and the in-play
// display (counters, upgrade and ad buttons, boss-fight controls, chest and channel
// buttons). The main scene opens it once, without a context; it is never closed.
//
// The frame (this file and PanelGame.cpp): identity and preloads, the node fields
// (PanelGameNodes.h) bound from one name index with every node checked for its kind,
// the message registrations, the looping button tweens and timers, the base stage
// object (it carries the stage controller), the channel buttons, and the clean-up.
// The mode buttons and the start page are in PanelGameModes.cpp; the start of play,
// the continue layer and the stage reset in PanelGamePlay.cpp.
//
// Binding is all or nothing: a node that is missing or of another kind is logged by
// name and the panel does not start (no messages, no timers, no handlers), so no
// handler ever meets an empty node field.
#pragma once
#include "ui/hud/PanelGameContext.h"
#include "ui/hud/PanelGameModeInfo.h"
#include "ui/hud/PanelGameNodes.h"

#include "framework/timer/Timer.h"
#include "framework/view/PanelBase.h"
#include "framework/view/ScaleButton.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/tween/Sequence.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Group.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/List.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"
#include "progress/OrderedDict.h"
#include "progress/mgrGame.h"
#include "services/adv/AdvUserData.h"
#include "services/adv/mgrAdv.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TaskManager;
class ShooterLevelViewScript;
struct rankItem;

class PanelGame : public PanelBase {
public:
    PanelGame();
    ~PanelGame() override;

    static constexpr const char* BASE_STAGE_ADDRESS = "Assets/Game/res/stage/stage01.prefab";
    static constexpr const char* SKIN_PACKAGE_ADDRESS = "Assets/Game/wexa/skin/skin";
    static constexpr const char* SKIN_PACKAGE_NAME = "skin";
    static constexpr const char* WAIT_ROUTER = "preload_stage";
    // The base stage load is tried this many times, the first retry after
    // BASE_STAGE_FIRST_RETRY seconds and each further one after twice the last wait;
    // then the failure is logged and a dialog offers to try again.
    static constexpr int BASE_STAGE_MAX_ATTEMPTS = 6;
    static constexpr float BASE_STAGE_FIRST_RETRY = 0.5f;
    static constexpr const char* BASE_STAGE_FAILED_TEXT = "场景加载失败，请检查网络后重试";
    static constexpr const char* NO_TICKET_TEXT = "对战门票不足";

    // Main's ready object, deactivated once the panel has loaded (installed by the
    // start-up layer; unset: nothing to deactivate).
    static inline std::function<kestle::GameObject*()> readyObject;

    // ---- state ----------------------------------------------------------------
    std::optional<PanelGameContext> ctx;
    kestle::Handle<kestle::GameObject> stageObject;
    tween::SequencePtr seqLoopBtnSkin, seqLoopBtnAdPrizeBox, seqLoopBtnAdAddScaleLv5, seqLoopBtnAdAddSpeedLv10,
        seqLoopBtnAdStartStronger;
    tween::SequencePtr seqLoopBtnSilver, seqLoopBtnGold, seqLoopBtnDiamond;
    bool bCanShowFishBossModeUpgradeCom = true;
    bool bContinueGridAd = false, bGameGridAd = false;
    std::vector<std::string> listDuiZhanTip{"吃掉整个场景", "吃掉100个对手", "吃掉100架飞机"};
    int lastTimeDuiZhanMapId = 0, currentTimeDuiZhanMapId = 0;
    mgrGame::CommonParamObjectStruct fightBossEatObjectParam;
    int canHitVerrinCount = 0;
    bool canDefeatVerrin = false;
    bool bTriggerAdStartStronger = false;
    progress::OrderedDict<std::string, PanelGameModeInfo> modeToModeInfoDict, modeToTopModeInfoDict;
    std::vector<int> guideIdxList;
    Timer mainGameLeftTimeProTimer;
    bool canCallSoldier = true;
    bool isFishBossFight = false;

    // ---- nodes ----------------------------------------------------------------
#define PANEL_GAME_FIELD_Button wexa::Button
#define PANEL_GAME_FIELD_Text wexa::Text
#define PANEL_GAME_FIELD_Group wexa::Group
#define PANEL_GAME_FIELD_Com wexa::Component
#define PANEL_GAME_FIELD_Image wexa::Image
#define PANEL_GAME_FIELD_Graph wexa::Graph
#define PANEL_GAME_FIELD_Progress wexa::ProgressBar
#define PANEL_GAME_FIELD_List wexa::List
#define PANEL_GAME_FIELD_Scale ScaleButton
#define PANEL_GAME_FIELD_Widget wexa::Component
#define PANEL_GAME_DECLARE(kind, field, prefix) PANEL_GAME_FIELD_##kind* field = nullptr;
    PANEL_GAME_NODES(PANEL_GAME_DECLARE)
#undef PANEL_GAME_DECLARE

    // ---- framework hooks --------------------------------------------------------
    std::string PANEL_NAME() override { return "游戏界面"; }
    std::string getSourceName() override { return "ui://pgame/PanelGame"; }
    void onPrepareData() override;
    void onAddPreLoadRes(TaskManager& task) override;
    void getExportNodeNames() override;
    void onWeight() override;
    void onLoaded() override;
    void dispose() override;

    // Empty when every node was found with its kind.
    const std::vector<std::string>& bindErrors() const { return bindErrors_; }
    bool isBound() const { return bound_; }
    // Binds the nodes below `root` into `panel`'s fields; the errors name each node that
    // is missing or of another kind. Also used by the tests on broken package copies.
    static std::vector<std::string> bindNodes(PanelGame& panel, const wexa::Component& root);

    // ---- frame --------------------------------------------------------------------
    void loadBaseStage();
    void updateButtonState();
    // How many times the base stage was asked for in the current round of attempts.
    int baseStageAttempts() const { return baseStageAttempts_; }

    // ---- mode buttons and start page ------------------------------------------------
    void initModeInfoData();
    void onClickButtonMode(int mode);
    void doClickModeBtn(int mode);
    void startGameByModeId(int modeId);
    void refreshStartBtns(const std::optional<std::string>& changeModeId);
    void refreshCurrStartModeFlag();
    // The mode-lock loop: the lock items it holds at 0 each round.
    std::vector<std::string> lockedItemsHeldOpen() const;
    void runModeLockRound();

    void on_click_buttonLeftModeChange();
    void on_click_buttonMoreMode();
    void on_click_buttonSkin();
    void on_click_buttonStartGame();

    // ---- start of play, continuation, stage reset --------------------------------------
    void onMsgJoyStickerBegin(const std::any& data);
    void onMsgShowContinueUi(const std::any& data);
    void on_click_buttonContinueGame();
    void onMsgAdaptModeUi(const std::any& data);
    void onMsgRefreshStage(const std::any& data);
    void onMsgStartMoveToNext(const std::any& data);
    void onMsgCompleteMoveToNext(const std::any& data);
    void on_click_buttonResetStage();
    void onMsgRefreshEatedObjectProgress(const std::any& data);
    void onMsgRefreshEatedObjectProgressCount(const std::any& data);
    // Whether a joystick touch now starts play: the start button or the continue layer
    // is shown.
    bool isWaitingForStart() const;

    // ---- ad buttons and the rewards of rewarded ads (PanelGameAds.cpp) ----------------
    static constexpr const char* WAIT_TEXT = "请稍后";
    // Keys of mode 26 that open the prize box without an ad.
    static constexpr int PRIZE_BOX_FREE_KEYS = 3;
    void on_click_buttonCapacityAd();
    void on_click_buttonHoleScaleAd();
    void on_click_buttonHoleUpSell();
    void on_click_buttonInfiniteCapacityAd();
    void on_click_buttonXiFuAd();
    void on_click_buttonMode18AddSpeedAd();
    void on_click_buttonSuperDoubleMode19();
    void on_click_buttonShootAutoPressSpeed();
    void on_click_buttonHaveAttractAd();
    void on_click_buttonAdAddTime();
    void on_click_buttonAdAddSpeed();
    void on_click_buttonAdStartStronger();
    void on_click_buttonAdAddScaleLv5();
    void on_click_buttonAdAddSpeedLv10();
    void on_click_buttonAdPrizeBox();
    // The ad buttons' click handlers by field name, for the node binding.
    static const std::map<std::string, void (PanelGame::*)()>& adButtonClicks();
    // "ADV_SHOW_SUC": applies the reward of an ad point once, when the message answers a
    // request this run sent and has not seen answered.
    void onMsgAdvShow(const std::any& data);
    // "ADV_SHOW_FAIL": the small-man clock paused for a refused ad runs again.
    void onMsgAdvShowFail(const std::any& data);
    void refreshHoleAdBtn();
    void refreshAdPrizeBoxBtn();
    void onMsgMainGameKeyEated(const std::any& data);
    // The more-modes panel closed without a choice: the mode buttons show again.
    void onMsgShowGameModeCom(const std::any& data);
    // The small-man clock: the left time as sent ("mm:ss"), "00:00" once it is out.
    void onMsgRefreshSmallManLeftTime(const std::any& data);
    void onMsgSmallManNonLeftTime(const std::any& data);
    // The battle mode: kill count, rank rows, clock and the map choice (PanelGameVersus.cpp).
    void onMsgRefreshPlayerKillEnemyCount(const std::any& data);
    void onMsgRefreshRankData(const std::any& data);
    void refreshRank(const std::vector<rankItem>& list);
    void onMsgRefreshDuiZhanLeftTime(const std::any& data);
    void onMsgDuiZhanNonLeftTime(const std::any& data);
    void onMsgDuiZhanChooseMap(const std::any& data);
    // The donut mode's "uncovered / tips" count from the clue-tip panel.
    void onMsgRefreshDonutCollectionTip(const std::any& data);
    void refreshDonutCollectionTip(const std::string& text);

    // Boss-fight controls (PanelGameBoss.cpp).
    static const std::map<std::string, void (PanelGame::*)()>& bossButtonClicks();
    void onMsgRefreshFishBossLeftTime(const std::any& data);
    void refreshMainGameLeftTime(int leftTime);
    void onMsgFishBossShowAttackTip(const std::any& data);
    void showFishBossAttackTip();
    void onMsgFishBosspPrepareAttack(const std::any& data);
    void onMsgFishBossShowAttackUi(const std::any& data);
    void onMsgVerrinFishBossShowAttackUi(const std::any& data);
    void onMsgFishBossHpProgressChanged(const std::any& data);
    void onMsgFishBossAttackCompleted(const std::any& data);
    void onMsgVerrinGameSuc(const std::any& data);
    void onMsgVerrinGameFail(const std::any& data);
    void showVerrinResultTip(int stateNum);
    void onMsgFightButtonShow(const std::any& data);
    void onMsgDoNotShowAttackButton(const std::any& data);
    void onMsgDoShowAttackButton(const std::any& data);
    void onMsgDoShowFightUiPanel(const std::any& data);
    void onMsgDoNotShowFightUiPanel(const std::any& data);
    void onMsgisFishBossFighting(const std::any& data);
    void onMsgisFishBossNotFighting(const std::any& data);
    void on_click_buttonAttackFishBoss1();
    void on_click_buttonAttackFishBoss2();
    void on_click_buttonAttackFishBoss3();
    void on_click_buttonAttackFishBoss4();
    void on_click_buttonAdAttackFishBoss();
    void on_click_buttonShowFightStart();
    void on_click_buttonAttackVerrin();
    void on_click_buttonAttackNewYearDinner();
    void refreshButtonAttackFishCount();
    void checkAttackFishCount();
    // The fish-boss result of modes 14 and 20 was opened in this fight.
    bool bFishBossResultShown = false;

    // ---- hole upgrades (bIngoreCost: paid by a rewarded ad, nothing is charged) --------
    void doClickUpgradeSpeed(bool bIngoreCost);
    void doClickUpgradeCapacity(bool bIngoreCost);
    void doClickUpgradeRadius(bool bIngoreCost, int addLv);
    void doClickUpgradeTimer(bool bIngoreCost, int addLv);
    void doClickUpgradePower(bool bIngoreCost, int addLv);
    void on_click_buttonLvupSpeed();
    void on_click_buttonLvupRadius();
    void on_click_buttonLvupCapacity();
    void on_click_buttonLvupTimer();
    void on_click_buttonLvupPower();
    // The money price of the upgrade to `level` on the showing stage (nothing when the
    // stage has no price), and its text: the mantissa rounded up to two decimals in
    // decimal, in its shortest form, then the unit ("12.341K" -> "12.35K").
    static std::optional<ItemMoney> upgradePrice(int level);
    static std::string upgradePriceText(const ItemMoney& price);

    // ---- HUD stats ---------------------------------------------------------------------
    void refreshSpeed();
    void refreshRadius();
    void refreshHoleTime();
    void refreshCapacity();
    void refreshTitle();
    // The stage number and the caption around it ("第" 2 "关") show and hide together.
    void setStageTitleVisible(bool shown);
    void refreshHolePower();
    // The eat-progress bar (0..100) and, in mode 26, the energy marks.
    void refreshEatedProgress(float value);
    void refreshEatedProgressCount(int value);
    void refreshMainGameGuide();
    void diamondFly();
    void onMsgPlayerItemMoneyChange(const std::any& data);
    void onMsgItemChange(const std::any& data);
    void onMsgEnterUpgradeMachine(const std::any& data);
    void onMsgExitUpgradeMachine(const std::any& data);
    void onMsgReceiveMoney(const std::any& data);

    // ---- the one-second refresh: ad buttons, cooldown and chest labels -------------------
    void refreshTimer();
    // The ad manager's answer for `point`, asked again only when what it decides by
    // (all but its random draw) has changed, so a shown button is not re-rolled on
    // every refresh.
    bool adPointActive(const std::string& point);

    // ---- the main-game mode (26): attempts, camera distance, countdown ring ------------
    void refreshAttempInfo();
    // Flips the far camera view; the stage controller moves the camera.
    void on_click_buttonChangeScaleView();
    // Drains the countdown ring to targetPro in 20 steps of 0.05 s (a higher target is
    // shown at once).
    void refreshMainGameLeftTimeProgress(float targetPro);
    // ---- the shooter mode's unit buttons and kill counter (PanelGameShooter.cpp) -------
    // bIngoreCost: paid by a rewarded ad, nothing is charged.
    void refreshShootBtnsStatus();
    void refreshShootAddUnit();
    void refreshShootMergeUnit();
    void refreshShootBiggerUnit();
    void refreshShootFasterUnit();
    void doClickShootAddUnit(bool bIngoreCost);
    void doClickShootMergeUnit(bool bIngoreCost);
    void doClickUpgradeShootBiggerUnit(bool bIngoreCost, int addLv);
    void doClickUpgradeShootFasterUnit(bool bIngoreCost, int addLv);
    void on_click_buttonShootAddUnit();
    void on_click_buttonShootMergeUnit();
    void on_click_buttonShootBiggerUnit();
    void on_click_buttonShootFasterUnit();
    static const std::map<std::string, void (PanelGame::*)()>& shootButtonClicks();
    void onShooterKilledMonstProgressChanged(const std::any& data);
    void refreshShooterKillMonsterProgress();
    // The shooter price for ratio level L and price factor f on the showing stage.
    static std::optional<ItemMoney> shootPrice(int ratioLevel, int factor);
    // The shooter view of the current stage, or null when the base stage, its
    // controller or the view is missing.
    ShooterLevelViewScript* shooterView() const;
    // ---- chest and channel buttons (PanelGameChannel.cpp) -------------------------------
    // The toast when a finished recording is too short to share.
    static constexpr const char* SHORT_RECORDING_TEXT_HEAD = "录屏时长不足";
    static constexpr const char* SHORT_RECORDING_TEXT_TAIL = "秒";
    // The developer panel the settings button also opens in builds with developer tools.
    static constexpr const char* DEVELOPER_PANEL = "DebugMain";

    void on_click_buttonSilverChest();
    void on_click_buttonGoldChest();
    void on_click_buttonDiamondChest();
    void on_click_buttonSetting();
    void on_click_buttonShare();
    void on_click_buttonAddDesktop();
    void on_click_buttonRewardJump();
    void on_click_buttonPrivacy();
    void on_click_buttonLeisure();
    void on_click_buttonVideoShare();
    void on_click_buttonDouyinFollow();
    void on_click_buttonRank();
    void on_click_buttonVipGift();
    void on_click_buttonSign();
    void on_click_buttonLaunchReward();
    void on_click_buttonInviteReward();

    void onMsgCloseChestDialog(const std::any& data);
    void onMsgReceiveChestReward(const std::any& data);
    void onMsgRefreshMainShareVideoStatus(const std::any& data);
    void onMsgFollowOfficalAccountStateChanged(const std::any& data);
    void onMsgGetShortcutStateSuc(const std::any& data);
    void onMsgInstallShortcutSuc(const std::any& data);
    void onMsgGotLaunchReward(const std::any& data);
    void onMsgVideoRecorderStatusChanged(const std::any& data);

    // Shows the video button's child for the recorder's status: "start" (1), "videoing"
    // (2), "publish" (3), none for any other status.
    void updateVideoShareStatus();

    // ---- what runs (tests) ------------------------------------------------------------
    // Every looping sequence and timer the panel started that is still running.
    int runningLoopCount();

    // One message registration: the message, the handler's name, and the handler (null
    // while the part of the panel that handles it is not built; then not registered).
    struct MessageRegistration {
        const char* message;
        const char* handlerName;
        void (PanelGame::*handler)(const std::any&);
    };
    static const std::vector<MessageRegistration>& messageTable();

private:
    // Boss fight: one throw button's press (eat type 1 to 3), and the HUD the fight hides.
    void throwFishBoss(int type);
    void hideForFight();
    std::shared_ptr<PanelGame> gameSelf() { return std::static_pointer_cast<PanelGame>(shared_from_this()); }
    kestle::Handle<kestle::Object> timerOwner();
    void registerMessages();
    void setFirstAdButtonState();
    void createLoopTweens();
    // The button pulse (1 -> 1.1 -> 0.9 -> 1), then `pause` seconds, without end.
    tween::SequencePtr makePulse(wexa::Node& node, float pause = 3.0f);
    tween::SequencePtr makeBob(wexa::Node& node);
    void requestBaseStage();
    void onBaseStage(const std::shared_ptr<kestle::Object>& asset);
    void reportBaseStageFailure();
    void killLoops();
    std::vector<tween::SequencePtr*> loopSequences();
    std::vector<Timer*> loopTimers();

    // The chest buttons: its button and pulse field by chest id (1..3), or nulls.
    struct ChestSlot {
        wexa::Button* button = nullptr;
        tween::SequencePtr* pulse = nullptr;
        const char* readyItem = nullptr;
    };
    ChestSlot chestSlot(int chestId);
    void clickChest(int chestId);

    // Start of play by mode, and the offer that may open.
    // The controls of play by mode; false for the shooter mode, which gets no offer.
    bool showPlayControls(int mode);
    // Opens an offer popup by name unless one opened on this touch already; true when
    // it opened (the joystick's drag is then cleared).
    bool openOffer(const char* panelName, std::any context);
    bool tryFreeSkinOffer(int mode);
    void tryStrongStartOffer(int mode);
    void openThreeToOne();
    void mainGamePlaySet();
    void continueInBossMode(int mode);
    // The counters of the small-man (18) or flying-saucer (19) mode.
    void setModeHudVisible(int mode, bool visible);

    // Start page by the new mode.
    void resetSharedDisplays();
    void startPageByMode(int modeId);
    void mainGameStartSet();
    void refreshModeRow(progress::OrderedDict<std::string, PanelGameModeInfo>& row, const std::vector<int>& shown,
                        const std::optional<std::string>& changeModeId, std::vector<int>& visibleModes);
    static void orderRow(wexa::List* list, progress::OrderedDict<std::string, PanelGameModeInfo>& row,
                         const std::vector<int>& order, const std::vector<int>& visibleModes);

    // Ad buttons: whether a request of this run may be rewarded (and was), the small-man
    // requests whose clock was paused and is not resumed yet.
    bool takeAnsweredRequest(const AdvUserData& e);
    // The reward of one ad point, applied without asking whose request it answers.
    void rewardAdv(const AdvUserData& e);
    void requestGuarded(const char* button, const char* item, const char* advName);
    void requestSmallManBoost(const char* button, const char* item, const char* advName);
    void stopStartPageTween(tween::SequencePtr& seq);
    void unlockModeByAdv(const AdvUserData& e);
    std::set<uint64_t> honouredAdvRequests_;
    std::set<uint64_t> smallManPausedRequests_;

    std::vector<std::string> bindErrors_;
    bool bound_ = false;
    bool started_ = false;
    int baseStageAttempts_ = 0;
    float baseStageNextWait_ = BASE_STAGE_FIRST_RETRY;
    Timer refreshTimerLoop_, modeLockLoop_, baseStageRetry_, resetStageLater_, guideAfterContinue_;
    std::vector<std::string> lockHeldItems_;
    struct AdAnswer {
        mgrAdv::ActiveInputs inputs;
        bool active = false;
    };
    std::map<std::string, AdAnswer, std::less<>> adAnswers_;
    bool unlockAllVariant_ = false;
    bool startedFromContinue_ = false;
    bool offerOpenedThisTouch_ = false;
};

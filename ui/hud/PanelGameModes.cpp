// The main game panel's start page: the mode-button records of the two rows, which
// buttons show and in which order, a click on an unlocked or locked mode, the start
// page of a mode (startGameByModeId), the mode-lock loop, and the buttons that open the
// mode list, the more-modes panel and the skin shop.
#include "ui/hud/PanelGame.h"
#include "ui/hud/PanelMoreModeContext.h"

#include "framework/config/cop_db.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Controller.h"
#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/sign/mgrSign.h"
#include "services/adv/mgrAdv.h"

#include <algorithm>

namespace {

// Sizes the table of main-row buttons and bounds the modes that orderRow accepts, which are 0 to
// 31. Raising it without adding a button to the table would leave a null entry that refreshModeRow
// later dereferences.
constexpr int kModeCount = 32;
// Lock items "500" to "550" are held open by the unlock-all variant.
constexpr int kFirstLockItem = 500;
// Inclusive, and well beyond the item of the last mode, which is 531.
constexpr int kLastLockItem = 550;

// An amount above 0 means that the mode is locked. Before the item manager exists the answer is 0,
// so modes then count as unlocked.
int modeItemAmount(const std::string& itemId, bool disableRefresh = false) {
    return mItem::Inst ? mItem::Inst->getItemAmount(itemId, disableRefresh) : 0;
}

bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

bool isBossMode(int m) { return m == 14 || m == 20 || m == 22 || m == 24 || m == 26 || m == 28; }

void setChildVisible(wexa::Component* parent, const char* name, bool v) {
    if (!parent) return;
    if (wexa::Node* n = parent->getChild(name)) n->setVisible(v);
}

} // namespace

// ---- records ------------------------------------------------------------------------------

void PanelGame::initModeInfoData() {
    // Both rows are built anew from the panel's buttons, so old records, with their showing flags,
    // are dropped first.
    modeToTopModeInfoDict.clear();
    modeToModeInfoDict.clear();
    // Builds what the two rows have in common. Mode 14 gets the ad point "unlock_game_mode14" and
    // the lock item "514". A mode standing in both rows shares these names, so one unlock counts
    // for both of its buttons.
    auto record = [this](int mode, wexa::Button* button) {
        PanelGameModeInfo info;
        info.buttonStartMode = button;
        info.modeId = mode;
        info.advName = "unlock_game_mode" + std::to_string(mode);
        info.itemId = std::to_string(kFirstLockItem + mode);
        // Keeps the mode number rather than a pointer to the record, because the record is copied
        // into the row after this line.
        info.modeClickFunc = [this, mode] { onClickButtonMode(mode); };
        return info;
    };
    const std::pair<int, wexa::Button*> top[] = {
        {13, buttonStartMode13_top}, {14, buttonStartMode14_top}, {0, buttonStartMode0_top}, {26, buttonStartMode26_top}};
    for (const auto& [mode, button] : top) modeToTopModeInfoDict.set(std::to_string(mode), record(mode, button));
    wexa::Button* main[kModeCount] = {
        buttonStartMode0,  buttonStartMode1,  buttonStartMode2,  buttonStartMode3,  buttonStartMode4,  buttonStartMode5,
        buttonStartMode6,  buttonStartMode7,  buttonStartMode8,  buttonStartMode9,  buttonStartMode10, buttonStartMode11,
        buttonStartMode12, buttonStartMode13, buttonStartMode14, buttonStartMode15, buttonStartMode16, buttonStartMode17,
        buttonStartMode18, buttonStartMode19, buttonStartMode20, buttonStartMode21, buttonStartMode22, buttonStartMode23,
        buttonStartMode24, buttonStartMode25, buttonStartMode26, buttonStartMode27, buttonStartMode28, buttonStartMode29,
        buttonStartMode30, buttonStartMode31};
    for (int mode = 0; mode < kModeCount; ++mode) {
        PanelGameModeInfo info = record(mode, main[mode]);
        // Given to the main row's record alone; the top row's record of mode 13 is left without
        // it.
        if (mode == 13) info.unlockedFunc = [] { ProgressPanels::openPanel("PanelDuiZhanMapChoose"); };
        modeToModeInfoDict.set(std::to_string(mode), std::move(info));
    }
}

// ---- clicks -------------------------------------------------------------------------------

void PanelGame::onClickButtonMode(int mode) {
    if (!started_) return;
    // The record is always taken from the main row, even for a click in the top row. That works
    // because the main row holds all modes and the lock item is the same in both.
    const PanelGameModeInfo* info = modeToModeInfoDict.find(std::to_string(mode));
    if (!info) return;
    // An unlocked mode goes straight to its start page. A locked one plays its ad instead, and
    // nothing on the panel changes yet.
    if (modeItemAmount(info->itemId) <= 0) {
        startGameByModeId(info->modeId);
        return;
    }
    // The reward of the unlocking ad takes the lock item and builds the start page.
    mgrAdv::dispatchAdv(info->advName);
}

void PanelGame::doClickModeBtn(int mode) {
    if (!started_) return;
    const PanelGameModeInfo* info = modeToModeInfoDict.find(std::to_string(mode));
    // Runs the stored click function, which leads back to onClickButtonMode. A click made from
    // code therefore meets the same lock check as a tap on the button.
    if (info && info->modeClickFunc) info->modeClickFunc();
}

void PanelGame::on_click_buttonLeftModeChange() {
    kestle::Log::info("---> on_click_buttonLeftModeChange");
    QKEventDispatcher::DispatchEvent("MSG_MODE_CHOOSE_UI_SHOWING");
    buttonStartGame->setVisible(false);
    comModeBtns->setVisible(true);
    buttonLeftModeChange->setVisible(false);
    graphContinue->setVisible(false);
    // Without an item id every button is judged again, so the list opens with current locks and ad
    // answers.
    refreshStartBtns(std::nullopt);
}

void PanelGame::on_click_buttonMoreMode() {
    kestle::Log::info("---> on_click_buttonMoreMode");
    QKEventDispatcher::DispatchEvent("MSG_MODE_CHOOSE_UI_SHOWING");
    PanelMoreModeContext c;
    // The more-modes panel receives a handle to this panel. The mode row is hidden once that panel
    // has been asked for, and MSG handling in onMsgShowGameModeCom brings it back.
    c.panelGame = gameSelf();
    ProgressPanels::openPanel("PanelMoreMode", c);
    comModeBtns->setVisible(false);
}

void PanelGame::onMsgShowGameModeCom(const std::any&) {
    if (started_) comModeBtns->setVisible(true);
}

void PanelGame::on_click_buttonSkin() {
    kestle::Log::info("---> on_click_buttonSkin");
    // The same rule as for the chests: the click ends the pulse, and the empty handle shows that
    // none is running.
    if (seqLoopBtnSkin) {
        seqLoopBtnSkin->kill(false);
        seqLoopBtnSkin.reset();
    }
    ProgressPanels::openPanel("PanelNewSkinShop");
}

void PanelGame::on_click_buttonStartGame() {
    kestle::Log::info("---> on_click_buttonStartGame");
    buttonStartGame->setVisible(false);
}

// ---- which buttons show, in which order ------------------------------------------------------

void PanelGame::refreshModeRow(progress::OrderedDict<std::string, PanelGameModeInfo>& row, const std::vector<int>& shown,
                               const std::optional<std::string>& changeModeId, std::vector<int>& visibleModes) {
    for (auto& [key, info] : row) {
        // changeModeId holds a lock item, not a mode number: "514" refreshes mode 14 alone. The
        // other buttons keep their state, but the visible ones are still reported, or orderRow
        // would leave them out of the configured order.
        if (changeModeId && *changeModeId != info.itemId) {
            if (info.buttonStartMode->visible()) visibleModes.push_back(info.modeId);
            continue;
        }
        // A mode already unlocked is played with a tap, so its button does not wait on
        // the unlocking ad: without ads (offline, or no video ratio configured) the
        // start page would otherwise show no mode at all. A locked button is shown when
        // its ad may be offered, with one answer of the ad point per button and refresh:
        // the visibility and the order below both use it, so the ratio cannot show a
        // button and then skip it.
        const bool locked = modeItemAmount(info.itemId) > 0;
        // The ad point is asked last, so neither an unlisted nor an unlocked mode asks it. A
        // listed mode 14 without item "514" shows at once; with the item it shows only if its ad
        // is active.
        const bool visible = contains(shown, info.modeId) && (!locked || mgrAdv::checkActive(info.advName));
        info.buttonStartMode->setVisible(visible);
        setChildVisible(info.buttonStartMode, "spriteAdIcon", locked);
        setChildVisible(info.buttonStartMode, "newFlag", locked);
        if (visible) visibleModes.push_back(info.modeId);
        if (visible && locked) {
            // Counted once per showing: a refresh of a button already shown locked does
            // not count again.
            if (!info.bCountedLockedShow) mgrAdv::statisVideoShow(info.advName);
            info.bCountedLockedShow = true;
        } else {
            // Hiding or unlocking the button ends the showing. If it later appears locked again,
            // that is a new showing and is counted once more.
            info.bCountedLockedShow = false;
        }
    }
}

void PanelGame::orderRow(wexa::List* list, progress::OrderedDict<std::string, PanelGameModeInfo>& row,
                         const std::vector<int>& order, const std::vector<int>& visibleModes) {
    // Each listed button is moved to the end in turn, which leaves them in the configured order.
    // With the order 14, 0, 26 and only 0 and 14 visible, the result is 14, then 0. A mode listed
    // twice stands where its last entry puts it.
    for (int mode : order) {
        // The order comes from configuration, so numbers that name no mode are passed over.
        if (mode < 0 || mode >= kModeCount) continue;
        PanelGameModeInfo* info = row.find(std::to_string(mode));
        if (!info || !contains(visibleModes, mode)) continue;
        list->addChild(*info->buttonStartMode); // moves it to the end
    }
    // The list gives every child a place, hidden or not: the hidden buttons go behind
    // the shown ones, so these take the first places in the remote order and a mode
    // listed late still stands inside the list.
    std::vector<wexa::Node*> hidden;
    // The hidden children are gathered first and moved afterwards, because addChild reorders the
    // very collection this loop walks.
    for (const auto& child : list->children())
        if (!child->visible()) hidden.push_back(child.get());
    for (wexa::Node* child : hidden) list->addChild(*child);
    list->setScrollPos(0); // lays the children out in their new places
}

void PanelGame::refreshStartBtns(const std::optional<std::string>& changeModeId) {
    if (!started_) return;
    // The work runs in a fixed order: visibility first, since the ordering needs the lists it
    // fills, then the order, and the marker of the current mode last.
    std::vector<int> mainVisible, topVisible;
    refreshModeRow(modeToModeInfoDict, db::cop_db::hud_mode_btn_show, changeModeId, mainVisible);
    // The top row is refreshed in full on every call; changeModeId narrows only the main row.
    refreshModeRow(modeToTopModeInfoDict, db::cop_db::hud_top_mode_btn_show, std::nullopt, topVisible);
    orderRow(btnModeList, modeToModeInfoDict, db::cop_db::hud_mode_btn_show, mainVisible);
    orderRow(topBtnModeList, modeToTopModeInfoDict, db::cop_db::hud_top_mode_btn_show, topVisible);
    refreshCurrStartModeFlag();
}

// Marks the current mode in both rows and clears the mark on every other button, so it can be
// called after any change of mode without knowing the previous one.
void PanelGame::refreshCurrStartModeFlag() {
    if (!started_) return;
    for (auto* row : {&modeToModeInfoDict, &modeToTopModeInfoDict})
        for (auto& [key, info] : *row)
            setChildVisible(info.buttonStartMode, "currFlag", info.modeId == mgrGame::usingModeId);
}

// ---- mode-lock loop -----------------------------------------------------------------------------

std::vector<std::string> PanelGame::lockedItemsHeldOpen() const {
    // A configured id below 1 falls back to item 500, the lock of mode 0. Settings of 0 and 514
    // give "500" and "514". Both may name the same item, which is then simply set twice.
    auto item = [](int configured) { return std::to_string(configured < 1 ? kFirstLockItem : configured); };
    return {item(db::cop_db::default_mode_item_id1), item(db::cop_db::default_mode_item_id2)};
}

void PanelGame::runModeLockRound() {
    if (!mItem::Inst) return;
    // Setting a lock item to 0 is what opens its mode. The unlock-all variant looks at all 51 ids
    // but writes only those still above 0, while the held items further down are set in every
    // round.
    if (unlockAllVariant_)
        for (int id = kFirstLockItem; id <= kLastLockItem; ++id) {
            const std::string itemId = std::to_string(id);
            if (mItem::Inst->getItemAmount(itemId, true) > 0) mItem::Inst->setItem(itemId, 0);
        }
    for (const auto& itemId : lockHeldItems_) mItem::Inst->setItem(itemId, 0);
}

// ---- a mode's start page ----------------------------------------------------------------------------

void PanelGame::resetSharedDisplays() {
    // Brings the widgets that several modes share back to a common state before a mode's page is
    // built. startPageByMode then switches on what its mode needs, so a shared widget that one
    // branch turns on should be turned off here, or it would stay on in the next mode.
    buttonLeftModeChange->setVisible(true);
    kestle::Log::info("现在正在切换模式");
    // The boss branch of startPageByMode ends with MSG_FISH_BOSS_MAKETIMETRUE. Sending the
    // opposite on each start keeps that setting from lasting into a mode that is not a boss mode.
    QKEventDispatcher::DispatchEvent("MSG_FISH_BOSS_MAKETIMEFALSE");
    comFightBossHpProgress->setVisible(false);
    LRT_comMoney->setVisible(true);
    for (wexa::Node* n : std::initializer_list<wexa::Node*>{
             buttonChangeScaleView, comAttemptInfo, buttonVipGift, buttonSign, buttonAdStartStronger, buttonAdPrizeBox,
             buttonAdAddScaleLv5, buttonAdAddSpeedLv10, comCurEnergy, comMaxEnergy})
        n->setVisible(false);
    setChildVisible(progressBarEated, "title", true);
    QKEventDispatcher::DispatchEvent("MSG_MAIN_GAME_HIDE_COUNT_DOWN_TIME");
    buttonResetStage->setVisible(false);
    comShootCoinTip->setVisible(false);
    comUpgrade->setVisible(false);
    for (ScaleButton* b : {buttonShootAddUnit, buttonShootMergeUnit, buttonShootFasterUnit, buttonShootBiggerUnit})
        b->setVisible(false);
    groupLongPressAutoSpeed->setVisible(false);
    buttonAttackFishBoss4->setVisible(false);
    buttonHoleScaleAd->setVisible(true);
    buttonHoleUpSell->setVisible(true);
    // Mode 22 hides these count labels because its buttons send soldiers. They are shown again
    // here for the modes that throw a counted load.
    for (wexa::Button* b :
         {buttonAttackFishBoss1, buttonAttackFishBoss2, buttonAttackFishBoss3, buttonAttackFishBoss4, buttonAdAttackFishBoss})
        setChildVisible(b, "label", true);
    buttonShowFightStart->setVisible(false);
    buttonShootAutoPressSpeed->setVisible(false);
    buttonSkin->setVisible(mgrAdv::checkActive("unlock_skin"));
}

// Used by the boss modes 26 and 28 after the shared reset, which has hidden the countdown and
// shown the scale and sell buttons. Calling it before the reset would undo its work.
void PanelGame::mainGameStartSet() {
    QKEventDispatcher::DispatchEvent("MSG_MAIN_GAME_SHOW_COUNT_DOWN_TIME");
    for (wexa::Button* b : {buttonHoleScaleAd, buttonHoleUpSell, buttonAdAddTime, buttonHaveAttractAd}) b->setVisible(false);
    setChildVisible(progressBarEated, "title", false);
    buttonLvupRadius->setVisible(true);
}

void PanelGame::startPageByMode(int modeId) {
    // Asks the ad point once and uses that answer for both the visibility and the count, so a
    // hidden button is never counted as shown.
    auto showCounted = [](wexa::Node* n, const char* advName) {
        const bool active = mgrAdv::checkActive(advName);
        n->setVisible(active);
        if (active) mgrAdv::statisVideoShow(advName);
    };
    if (modeId == 13) {
        progressBarEated->setVisible(false);
        setStageTitleVisible(false);
        // Tops item 820 up to one and no further: a player who already holds one or more gets
        // nothing on entering the mode again.
        if (modeItemAmount("820") < 1 && mItem::Inst) mItem::Inst->addItem("820", 1, -1);
    } else if (isBossMode(modeId)) {
        refreshHolePower();
        refreshHoleTime();
        refreshRadius();
        // The caption and icon of the power upgrade are set to the usual pair first, since a visit
        // to mode 28 leaves its own pair behind.
        labelLevelPowerName->setText("威力");
        spriteLvUpPowerIcon->setVisible(true);
        spriteLvUpPowerIconNewYearDinner->setVisible(false);
        // Mode 22 has no upgrade row. Modes 14, 20 and 24 get just the row, while 26 and 28 add
        // the main game's countdown and ad buttons.
        if (modeId != 22) {
            comUpgrade->setVisible(true);
            if (modeId == 28) {
                labelLevelPowerName->setText("品质");
                spriteLvUpPowerIcon->setVisible(false);
                spriteLvUpPowerIconNewYearDinner->setVisible(true);
                mainGameStartSet();
                refreshHoleAdBtn();
                showCounted(buttonAdStartStronger, "ad_start_stronger");
            } else if (modeId == 26) {
                // The wide view is switched off on entry, and the button's state is then read back
                // from the setting so that the two agree.
                mgrGame::setBigScaleView(false);
                if (wexa::Controller* c = buttonChangeScaleView->getController("state"))
                    c->setSelectedIndex(mgrGame::getBigScaleView() ? 1 : 0);
                mainGameStartSet();
                buttonChangeScaleView->setVisible(true);
                buttonVipGift->setVisible(true);
                buttonSign->setVisible(!mgrSign::isAllDaysSigned());
                refreshHoleAdBtn();
                comAttemptInfo->setVisible(true);
                showCounted(buttonAdStartStronger, "ad_start_stronger");
                // Written out instead of using showCounted because the button's contents must be
                // refreshed between showing and counting.
                const bool prize = mgrAdv::checkActive("ad_hub_open_prize_box");
                buttonAdPrizeBox->setVisible(prize);
                if (prize) {
                    refreshAdPrizeBoxBtn();
                    mgrAdv::statisVideoShow("ad_hub_open_prize_box");
                }
                refreshAttempInfo();
            }
        }
        buttonLvupCapacity->setVisible(false);
        buttonLvupSpeed->setVisible(false);
        buttonLvupPower->setVisible(true);
        buttonLvupTimer->setVisible(true);
        // The fourth attack button belongs to mode 22 alone. Its counterpart in the else branch
        // keeps it hidden in the other boss modes.
        if (modeId == 22) {
            buttonAttackFishBoss4->setVisible(true);
            for (wexa::Button* b : {buttonAttackFishBoss1, buttonAttackFishBoss2, buttonAttackFishBoss3,
                                    buttonAttackFishBoss4, buttonAdAttackFishBoss})
                setChildVisible(b, "label", false);
        } else {
            buttonAttackFishBoss4->setVisible(false);
        }
        QKEventDispatcher::DispatchEvent("MSG_FISH_BOSS_MAKETIMETRUE");
    } else if (modeId == 18) {
        // The run's own attributes are cleared on entry, so values from an earlier run of this
        // mode do not carry over. Mode 19 does the same with its own set.
        mgrGame::cleanMode18Attr();
        progressBarEated->setVisible(false);
        setStageTitleVisible(false);
        LRT_comMoney->setVisible(false);
        showCounted(buttonXiFuAd, "mode18_xi_fu");
        showCounted(buttonMode18AddSpeedAd, "mode18_ad_speed");
    } else if (modeId == 19) {
        mgrGame::cleanMode19Attr();
        for (wexa::Node* n : std::initializer_list<wexa::Node*>{progressBarEated, LRT_comMoney, buttonSkin})
            n->setVisible(false);
        setStageTitleVisible(false);
        showCounted(buttonSuperDoubleMode19, "mode19_attr_double");
    } else if (modeId == 31) {
        for (ScaleButton* b : {buttonLvupSpeed, buttonLvupRadius, buttonLvupCapacity, buttonLvupTimer, buttonLvupPower})
            b->setVisible(false);
        for (wexa::Node* n : std::initializer_list<wexa::Node*>{buttonSkin, progressBarEated})
            n->setVisible(false);
        setStageTitleVisible(false);
    } else {
        // The plain modes show the progress bar and stage title that several special modes hide,
        // and put away the score, experience and energy displays of those modes.
        progressBarEated->setVisible(true);
        setStageTitleVisible(true);
        for (wexa::Node* n : std::initializer_list<wexa::Node*>{comRankTip, comSmallManLeftTime, comMode18Exp, comMode19Exp,
                                                                LRT_comMode18Score, LRT_comMode19Score, comMode19Energy})
            n->setVisible(false);
        buttonLvupSpeed->setVisible(true);
        buttonLvupRadius->setVisible(true);
    }
}

void PanelGame::startGameByModeId(int modeId) {
    if (!started_) return;
    resetSharedDisplays();
    // Read before setUsingModeId, so it is the mode being left. Both the button repair below and
    // the test for choosing the same mode again depend on the old value.
    const int using_ = mgrGame::usingModeId;
    if (using_ == 22) {
        for (wexa::Button* b : {buttonAttackFishBoss1, buttonAttackFishBoss2, buttonAttackFishBoss3, buttonAttackFishBoss4})
            b->setVisible(true);
    } else if (using_ == 14 || using_ == 20) {
        for (wexa::Button* b : {buttonAttackFishBoss1, buttonAttackFishBoss2, buttonAttackFishBoss3}) b->setVisible(true);
        buttonRank->setVisible(db::cop_db::isSupportHeadlineImRank);
    }
    if (modeId == using_) {
        // Choosing the current mode again normally just closes the list. Modes 26 and 28 are
        // always rebuilt, and mode 13 only when another map was picked: last 2 and current 3
        // rebuild, 3 and 3 do not.
        const bool rebuild = modeId == 26 || modeId == 28 || (modeId == 13 && lastTimeDuiZhanMapId != currentTimeDuiZhanMapId);
        if (!rebuild) {
            if (modeId != 13) lastTimeDuiZhanMapId = currentTimeDuiZhanMapId = 0;
            comModeBtns->setVisible(false);
            buttonLeftModeChange->setVisible(true);
            buttonStartGame->setVisible(true);
            return;
        }
        // Remembers the map this rebuild is for, so picking the same one again takes the short way
        // out above.
        lastTimeDuiZhanMapId = currentTimeDuiZhanMapId;
    }
    // Sent while usingModeId still names the old mode; the new one is set on the next line.
    QKEventDispatcher::DispatchEvent("MSG_BACK_TO_START_PAGE");
    mgrGame::setUsingModeId(modeId);
    // Must follow setUsingModeId, because the refresh calls here and below are meant for the new
    // mode.
    startPageByMode(modeId);
    comDonutCollectTip->setVisible(modeId == 12);
    buttonLeftModeChange->setVisible(true);
    buttonStartGame->setVisible(true);
    // The list closes only now that the chosen mode's page stands, and the start button shown just
    // before takes over.
    comModeBtns->setVisible(false);
    refreshSpeed();
    refreshRadius();
    refreshCapacity();
    refreshHoleTime();
    refreshHolePower();
    refreshTitle();
    refreshEatedProgress(0);
    refreshShootBtnsStatus();
    // Comes last, when the mode, its widgets and the progress of 0 are all in place, so listeners
    // find a finished start page.
    QKEventDispatcher::DispatchEvent("MSG_COMPLETE_MOVE_TO_NEXT");
}

// The main game panel's side of a stage: the start of play on the first joystick touch
// (with at most one offer), the continue layer at the stage end and its button, the
// stage controller's messages around the move to the next stage, and the stage reset of
// the main-game modes.
//
// Where this differs from a literal reading, on purpose:
//   - the joystick's drag is cleared only when a popup really opened, so a touch is
//     never swallowed with nothing on screen;
//   - one touch opens at most one offer (the three-to-one offer wins over the strong
//     start in modes 14, 20 and 24);
//   - a touch while the continue layer shows starts play once; further touches do not
//     start another cycle until the layer is shown again or the continue button is used;
//   - the versus mode does not start without a ticket: a toast says so and the start
//     page stays.
#include "ui/hud/PanelGame.h"
#include "ui/panels/offers/OfferContexts.h"
#include "ui/panels/mgrAlert.h"

#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/utils/Tools.h"
#include "gameplay/joystick/JoyStick.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Controller.h"
#include "progress/ProgressPanels.h"
#include "progress/mItem.h"
#include "progress/sign/mgrSign.h"
#include "services/adv/mgrAdv.h"

#include <charconv>
#include <cmath>

namespace {

constexpr const char* MSG_KONG_LONG_MODE_START = "MSG_KONG_LONG_MODE_START";
constexpr const char* MSG_DUI_ZHAN_START = "MSG_DUI_ZHAN_START";
// Item id of the versus ticket, shared by the check in onMsgJoyStickerBegin and the deduction in
// showPlayControls, so that both count the same item.
constexpr const char* VERSUS_TICKET = "820";
constexpr int MODE30_SKIN = 630;

// Modes that take the boss branch of showPlayControls. Mode 22 is the one that isContinueBossMode
// leaves out, so it gets the boss display during play but no special handling on the continue
// button or in onMsgAdaptModeUi.
bool isBossStageMode(int m) { return m == 14 || m == 20 || m == 22 || m == 24 || m == 26 || m == 28; }
bool isContinueBossMode(int m) { return m == 14 || m == 20 || m == 24 || m == 26 || m == 28; }

void postMessage(const char* msg) { QKEventDispatcher::DispatchEvent(msg); }

// Accepts a text only if the whole of it is one decimal integer that fits an int. "630" gives 630,
// while "630a", " 630", an empty text and an overflowing number give nullopt, because from_chars
// skips no leading space and the end pointer must reach the end of the text.
std::optional<int> parseSkinId(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// The skins the free-skin offer may give in this mode, in table order.
std::vector<int> freeSkinCandidates(int mode) {
    std::vector<int> out;
    for (const auto& [key, row] : db::skin_template_db_map()) {
        if (!row) continue;
        if (!Tools::isArrivedDay(row->openYear, row->openMonth, row->openDay)) continue;
        // Mode 7 takes cleaner skins, mode 6 takes tornado skins that are not cleaners, and the
        // other modes take any skin that is not a cleaner, tornado ones included.
        const bool byMode = mode == 7 ? row->bCleaner : mode == 6 ? (row->bTornado && !row->bCleaner) : !row->bCleaner;
        // A skin that needs two or more ads is left out: the offer covers skins that exactly one
        // ad unlocks.
        if (!byMode || !row->bAd || row->needAdCount != 1) continue;
        // The id is parsed after the cheaper filters, so the warning below concerns rows that
        // would otherwise have been candidates, and one bad row does not stop the rest.
        auto id = parseSkinId(row->id);
        if (!id) {
            kestle::Log::warning("PanelGame: skin row \"" + key + "\" has no integer id; not offered");
            continue;
        }
        if (mgrGame::isUnlockedSkinId(*id)) continue;
        out.push_back(*id);
    }
    return out;
}

} // namespace

// Switches the displays that belong to mode 18 or 19 as a set, and does nothing for other modes.
// The lists name wexa::Node* explicitly because the fields have different pointer types, from
// which no common element type could be deduced.
void PanelGame::setModeHudVisible(int mode, bool visible) {
    if (mode == 18)
        for (wexa::Node* n : std::initializer_list<wexa::Node*>{comSmallManLeftTime, comMode18Exp, LRT_comMode18Score})
            n->setVisible(visible);
    if (mode == 19)
        for (wexa::Node* n : std::initializer_list<wexa::Node*>{comMode19Exp, LRT_comMode19Score, comMode19Energy})
            n->setVisible(visible);
}

// A touch can start play in two situations: the start button is showing, or the continue layer is
// showing and has not been used yet. onMsgJoyStickerBegin does not hide the layer, so
// startedFromContinue_ is what stops a second touch from starting play again.
bool PanelGame::isWaitingForStart() const {
    if (!started_) return false;
    if (buttonStartGame->visible()) return true;
    return graphContinue->visible() && !startedFromContinue_;
}

// ---- start of play ----------------------------------------------------------------------------

void PanelGame::onMsgJoyStickerBegin(const std::any&) {
    if (!started_) return;
    // Sent before the waiting check, so it goes out for each touch once the panel has started,
    // including one that is then refused for lack of a ticket.
    postMessage("MSG_FISH_BOSS_CAN_MOVE");
    // Touches during play end here. The starting touch clears both flags further down, so the next
    // touch sends the two start messages and sets the flags, and later touches send neither.
    if (!isWaitingForStart()) {
        if (!mgrGame::bStartSmallManMode) {
            postMessage("MSG_SMALL_MAN_MODE_START");
            mgrGame::bStartSmallManMode = true;
        }
        if (!mgrGame::bStartUFO) {
            postMessage("MSG_UFO_MODE_START");
            mgrGame::bStartUFO = true;
        }
        return;
    }
    const int m = mgrGame::usingModeId;
    // The check runs before any state changes, so a refused touch leaves the start page or
    // continue layer as it was and the player can try again. It also guarantees that mItem::Inst
    // exists and holds a ticket when showPlayControls takes one.
    if (m == 13 && (!mItem::Inst || mItem::Inst->getItemAmount(VERSUS_TICKET) < 1)) {
        mgrAlert::alertText(NO_TICKET_TEXT);
        JoyStick::activeDir = false;
        return;
    }
    // Must be set while the layer's visibility still tells where the touch came from; after this,
    // isWaitingForStart no longer counts the layer as waiting.
    if (graphContinue->visible()) startedFromContinue_ = true;
    mgrGame::bStartSmallManMode = false;
    mgrGame::bStartUFO = false;
    buttonStartGame->setVisible(false);
    // The result is kept in a member so that the stage-end handlers close the ad according to what
    // was decided here, not according to a fresh check that might answer differently.
    bGameGridAd = mgrAdv::checkActive("panel_game_grid_ad");
    if (bGameGridAd) mgrAdv::dispatchAdv("panel_game_grid_ad");

    // Everything that depends on the mode is hidden first, because showPlayControls mostly
    // switches nodes on and would otherwise leave the previous mode's controls on screen.
    for (wexa::Node* n : std::initializer_list<wexa::Node*>{comUpgrade, comRankTip, comFishBossAttack, comFishBossInfo})
        n->setVisible(false);
    postMessage("MSG_MAIN_GAME_HIDE_COUNT_DOWN_TIME");
    for (wexa::Node* n : std::initializer_list<wexa::Node*>{comFightBossHpProgress, comSmallManLeftTime, comMode18Exp,
                                                            LRT_comMode18Score, comMode19Exp, LRT_comMode19Score,
                                                            comMode19Energy})
        n->setVisible(false);
    for (ScaleButton* b : {buttonLvupCapacity, buttonLvupRadius, buttonLvupSpeed, buttonLvupPower, buttonLvupTimer})
        b->setVisible(false);
    // Modes 11, 12, 13 and 15 shrink the component to 0.6, and that scale would carry over into
    // the next mode without this reset.
    comUpgrade->setScale(1, 1);
    canCallSoldier = true;

    // Has to be cleared before showPlayControls, which may already open the three-to-one offer for
    // this touch.
    offerOpenedThisTouch_ = false;
    if (!showPlayControls(m)) return; // the shooter mode gets no offer
    // The strong start is tried only when the free-skin step reports that it did not settle the
    // matter. If the three-to-one offer is already open, openOffer refuses both of them.
    if (!tryFreeSkinOffer(m)) tryStrongStartOffer(m);
}

// Single gate for the offers of one touch. It returns true only if a popup really opened; when
// openPanel fails, the flag and the joystick stay untouched, so a later offer may still be tried
// and the touch still drives the hole.
bool PanelGame::openOffer(const char* panelName, std::any context) {
    if (offerOpenedThisTouch_) return false;
    if (!ProgressPanels::openPanel(panelName, std::move(context))) return false;
    offerOpenedThisTouch_ = true;
    // The touch that opened a popup does not also drive the hole.
    JoyStick::activeDir = false;
    return true;
}

void PanelGame::openThreeToOne() {
    if (mgrAdv::checkActive("levelup_hole_Three")) openOffer("PanelThreeToOne", {});
}

// Runs after the boss branch has shown comFishBossInfo and hides it again, so calling it earlier
// in that branch would leave the info visible.
void PanelGame::mainGamePlaySet() {
    postMessage("MSG_MAIN_GAME_SHOW_COUNT_DOWN_TIME");
    comFishBossInfo->setVisible(false);
    for (wexa::Button* b : {buttonHoleScaleAd, buttonAdAddTime, buttonHaveAttractAd, buttonResetStage}) b->setVisible(true);
    buttonAdAddScaleLv5->setVisible(false);
}

// Expects the caller to have hidden the mode-dependent nodes. Returns false for mode 31 alone,
// which ends the touch without an offer; the remaining modes return true.
bool PanelGame::showPlayControls(int m) {
    if (m == 11 || m == 13 || m == 15 || m == 12) {
        comUpgrade->setVisible(true);
        comUpgrade->setScale(0.6f, 0.6f);
        buttonLvupRadius->setVisible(true);
        buttonLvupSpeed->setVisible(true);
        if (m == 15) postMessage(MSG_KONG_LONG_MODE_START);
        if (m == 13) {
            comRankTip->setVisible(true);
            postMessage(MSG_DUI_ZHAN_START);
            // An empty list keeps the label's present text and avoids an upper bound of -1. With
            // four tips the bounds passed are 0 and 3.
            if (!listDuiZhanTip.empty())
                labelDuiZhanStargeCondition->setText(
                    listDuiZhanTip[static_cast<size_t>(Tools::random(0, static_cast<int>(listDuiZhanTip.size()) - 1))]);
            mItem::Inst->subItem(VERSUS_TICKET, 1, -1);
        }
    } else if (isBossStageMode(m)) {
        kestle::Log::info("我现在的游戏模式id为" + std::to_string(m));
        comFishBossInfo->setVisible(true);
        for (wexa::Button* b : {buttonAdStartStronger, buttonVipGift, buttonSign}) b->setVisible(false);
        if (m == 14 || m == 20 || m == 24) {
            openThreeToOne();
        } else if (m == 26 || m == 28) {
            mainGamePlaySet();
            buttonAdAddSpeedLv10->setVisible(false);
            if (m == 26) {
                buttonAdPrizeBox->setVisible(false);
                buttonSkin->setVisible(false);
            }
            // A set bTriggerAdStartStronger skips the three-to-one offer for one start in modes 26
            // and 28. It is cleared straight afterwards, so the following start offers it again
            // unless the flag is set anew.
            if (!bTriggerAdStartStronger) openThreeToOne();
            bTriggerAdStartStronger = false;
        }
        postMessage("MSG_FISH_BOSS_MAKEPROGRESSACTIVE");
    } else if (m == 18) {
        setModeHudVisible(18, true);
        buttonLvupCapacity->setVisible(true);
        buttonLvupSpeed->setVisible(true);
    } else if (m == 19) {
        setModeHudVisible(19, true);
    } else if (m == 31) {
        // Read before the button is made visible below, so this display is counted when the button
        // appears and not again while it stays on screen. The four entries after it are counted on
        // each start.
        if (!buttonShootAutoPressSpeed->visible()) mgrAdv::statisVideoShow("shoot_coin_auto_press_speed");
        for (const char* name : {"shoot_coin_add_unit", "shoot_coin_merge_unit", "shoot_coin_add_scale", "shoot_coin_add_speed"})
            mgrAdv::statisVideoShow(name);
        comUpgrade->setVisible(true);
        comShootCoinTip->setVisible(true);
        refreshShooterKillMonsterProgress();
        buttonShootAutoPressSpeed->setVisible(true);
        groupLongPressAutoSpeed->setVisible(true);
        mgrGame::bShootCoinStartedCurrStage = true;
        return false;
    } else {
        buttonLvupRadius->setVisible(true);
        buttonLvupSpeed->setVisible(true);
        buttonLvupCapacity->setVisible(true);
    }
    return true;
}

// True means that the offer step is finished for this touch, not that a popup opened; the caller
// then skips the strong start. False means that the ad is inactive or that there is no candidate
// skin.
bool PanelGame::tryFreeSkinOffer(int m) {
    if (!mgrAdv::checkActive("unlock_skin")) return false;
    const std::vector<int> candidates = freeSkinCandidates(m);
    if (candidates.empty()) return false;
    int skinId = Tools::randomFromArr(candidates);
    // Mode 30 prefers its own skin while it is locked, even if the random pick gave another or the
    // skin is not among the candidates. It still needs at least one candidate, as an empty list
    // has already returned.
    if (m == 30 && !mgrGame::isUnlockedSkinId(MODE30_SKIN)) skinId = MODE30_SKIN;
    mgrGame::freeSkinAlertCount += 1;
    // Keeps the counter cycling from 1 to 6: a value of 5 becomes 6, and 6 is raised to 7 and
    // wraps to 1. It advances even in the modes below that show no free-skin panel.
    if (mgrGame::freeSkinAlertCount >= 7) mgrGame::freeSkinAlertCount = 1;
    // These modes show no free-skin panel, but returning true also keeps the strong start from
    // opening.
    if (m == 14 || m == 20 || m == 24 || m == 26 || m == 28) return true;
    // Mode 19 has the double offer in place of a free skin. The step counts as finished even if
    // that ad is inactive or its panel does not open.
    if (m == 19) {
        if (mgrAdv::checkActive("mode19_attr_double")) openOffer("PanelSuperDoubleUFO", {});
        return true;
    }
    PanelFreeSkinContext c;
    c.skinId = skinId;
    c.callback = [] {};
    openOffer("PanelFreeSkin", c);
    return true;
}

// Last in the order of offers, reached when tryFreeSkinOffer returned false. Modes 6, 7, 26 and 28
// are excluded outright.
void PanelGame::tryStrongStartOffer(int m) {
    if (m == 6 || m == 7 || m == 26 || m == 28) return;
    if (!mgrAdv::checkActive("add_hole_capacity_start")) return;
    PanelSuperStartContext c;
    c.callback = [] {};
    openOffer("PanelSuperStart", c);
}

// ---- stage end and continue -----------------------------------------------------------------------

void PanelGame::onMsgShowContinueUi(const std::any&) {
    if (!started_) return;
    mgrSound::playMusicById("2", true);
    mgrGame::bMainGameEatedPrizeBox = false;
    comShootCoinTip->setVisible(false);
    if (bGameGridAd) mgrAdv::closeAdv("panel_game_grid_ad");
    // With the start button hidden, isWaitingForStart depends on the continue layer alone, which
    // is shown and re-armed below by clearing startedFromContinue_.
    buttonStartGame->setVisible(false);
    buttonLeftModeChange->setVisible(true);
    for (wexa::Node* n : std::initializer_list<wexa::Node*>{comUpgrade, comFishBossAttack, comFightBossHpProgress,
                                                            comFishBossInfo})
        n->setVisible(false);
    postMessage("MSG_MAIN_GAME_HIDE_COUNT_DOWN_TIME");
    graphContinue->setVisible(true);
    startedFromContinue_ = false;
    // Other configuration values leave the button where it is; they do not move it back.
    if (db::cop_db::b_btm_continue_btn_pos == 1) buttonContinueGame->setY(1000);
    refreshTitle();
    refreshEatedProgress(0);
    refreshSpeed();
    refreshRadius();
    refreshHoleTime();
    refreshHolePower();
    refreshCapacity();
    refreshTimer();
    // Remembered for on_click_buttonContinueGame, which closes the ad only if it was dispatched
    // here.
    bContinueGridAd = mgrAdv::checkActive("panel_game_continue_grid_ad");
    if (bContinueGridAd) mgrAdv::dispatchAdv("panel_game_continue_grid_ad");
}

// Swaps the continue layer for the start button, so the panel keeps waiting and the next joystick
// touch starts play from the start page. The boss modes then get their own controls from
// continueInBossMode, which has to come after the swap and the message.
void PanelGame::on_click_buttonContinueGame() {
    kestle::Log::info("---> on_click_buttonContinueGame");
    if (!started_) return;
    graphContinue->setVisible(false);
    startedFromContinue_ = false;
    buttonStartGame->setVisible(true);
    if (bContinueGridAd) mgrAdv::closeAdv("panel_game_continue_grid_ad");
    postMessage("MSG_TOUCH_CONTINUE_BTN");
    const int m = mgrGame::usingModeId;
    if (isContinueBossMode(m)) continueInBossMode(m);
}

void PanelGame::continueInBossMode(int m) {
    comUpgrade->setVisible(true);
    buttonLvupTimer->setVisible(true);
    buttonLvupPower->setVisible(true);
    // This name and the icon pair are the defaults for the boss modes; the branch for mode 28
    // replaces all three further down.
    labelLevelPowerName->setText("威力");
    spriteLvUpPowerIcon->setVisible(true);
    spriteLvUpPowerIconNewYearDinner->setVisible(false);
    buttonLvupRadius->setVisible(true);
    if (m == 14 || m == 20) buttonRank->setVisible(db::cop_db::isSupportHeadlineImRank);
    // The appended scale and speed levels are reset before the refresh calls, so that the
    // refreshes do not run ahead of the reset.
    mgrGame::resetFishBossStagingAppendHoleScaleLevel();
    mgrGame::resetFishBossStagingAppendHoleSpeedLevel();
    refreshHolePower();
    refreshHoleTime();
    refreshRadius();
    if (m == 26) {
        for (wexa::Button* b : {buttonHoleScaleAd, buttonAdAddTime, buttonHaveAttractAd}) b->setVisible(false);
        mgrGame::setBigScaleView(false);
        // The button may have no "state" controller, in which case its page is left alone. Index 1
        // stands for the big view and 0 for the normal one, read back after the setter has run.
        if (wexa::Controller* c = buttonChangeScaleView->getController("state"))
            c->setSelectedIndex(mgrGame::getBigScaleView() ? 1 : 0);
        buttonChangeScaleView->setVisible(true);
        buttonVipGift->setVisible(true);
        buttonSign->setVisible(!mgrSign::isAllDaysSigned());
        comAttemptInfo->setVisible(true);
        // Each check is stored and used for both visibility and statistics, so a display is
        // reported only for a button that was really switched on.
        const bool stronger = mgrAdv::checkActive("ad_start_stronger");
        buttonAdStartStronger->setVisible(stronger);
        const bool prize = mgrAdv::checkActive("ad_hub_open_prize_box");
        buttonAdPrizeBox->setVisible(prize);
        buttonSkin->setVisible(mgrAdv::checkActive("unlock_skin"));
        postMessage("MSG_MAIN_GAME_SHOW_COUNT_DOWN_TIME");
        if (stronger) mgrAdv::statisVideoShow("ad_start_stronger");
        if (prize) {
            mgrAdv::statisVideoShow("ad_hub_open_prize_box");
            refreshAdPrizeBoxBtn();
        }
        refreshAttempInfo();
        refreshHoleAdBtn();
        const int n = mgrGame::getPlayedMainGameCount();
        const int a = mgrGame::getStageAttemptCount(mgrGame::getShowingStageId());
        // At most one of these is chosen, in this order. With n = 2 and today unsigned the sign
        // panel opens; n = 3 opens the gift panel whatever a is; n = 5 with a = 2 opens it too.
        // With n = 5 and a = 1, or n = 2 already signed and a = 1, the guide starts instead, and n
        // = 5 with a = 3 gives nothing.
        if (n == 2 && !mgrSign::isSigned(mgrSign::getCurDay())) {
            ProgressPanels::openPanel("PanelSign");
        } else if (n == 3 || (n >= 4 && a == 2)) {
            ProgressPanels::openPanel("PanelVipGift");
        } else if (a == 1) {
            // The guide begins from an empty index list, 0.1 seconds later, once this click
            // handler has returned.
            guideIdxList.clear();
            guideAfterContinue_ = Timer::callLater(0.1f, [this] { refreshMainGameGuide(); }, timerOwner());
        }
    } else if (m == 28) {
        for (wexa::Button* b : {buttonHoleScaleAd, buttonAdAddTime, buttonHaveAttractAd}) b->setVisible(false);
        labelLevelPowerName->setText("品质");
        spriteLvUpPowerIcon->setVisible(false);
        spriteLvUpPowerIconNewYearDinner->setVisible(true);
        const bool stronger = mgrAdv::checkActive("ad_start_stronger");
        buttonAdStartStronger->setVisible(stronger);
        postMessage("MSG_MAIN_GAME_SHOW_COUNT_DOWN_TIME");
        if (stronger) mgrAdv::statisVideoShow("ad_start_stronger");
        refreshHoleAdBtn();
    }
}

// ---- stage controller's messages --------------------------------------------------------------------

void PanelGame::onMsgAdaptModeUi(const std::any&) {
    // Applies to the modes of isContinueBossMode; for others the message changes nothing. It hides
    // the nodes that continueInBossMode or the play controls may have left on.
    if (!started_ || !isContinueBossMode(mgrGame::usingModeId)) return;
    buttonLeftModeChange->setVisible(true);
    buttonMoreMode->setVisible(db::cop_db::b_show_more_mode_btn == 1);
    progressBarEated->setVisible(true);
    for (wexa::Node* n : std::initializer_list<wexa::Node*>{comUpgrade, comFishBossAttack, comFightBossHpProgress,
                                                            comFishBossInfo})
        n->setVisible(false);
    postMessage("MSG_MAIN_GAME_HIDE_COUNT_DOWN_TIME");
    setStageTitleVisible(true);
}

void PanelGame::onMsgRefreshStage(const std::any&) {
    if (!started_) return;
    buttonStartGame->setVisible(true);
    // The continue layer is hidden together with the boss prompts, so after a refresh the start
    // button alone decides whether a touch starts play.
    for (wexa::Node* n : std::initializer_list<wexa::Node*>{graphContinue, buttonAttackVerrin, buttonAttackNewYearDinner,
                                                            comClickShootTip, labelClickShootTipNewYearDinner})
        n->setVisible(false);
    startedFromContinue_ = false;
    refreshTitle();
    refreshEatedProgress(0);
    refreshSpeed();
    refreshRadius();
    refreshHolePower();
    refreshHoleTime();
    refreshCapacity();
}

void PanelGame::onMsgStartMoveToNext(const std::any&) {
    if (!started_) return;
    // Stays hidden during the move and comes back in onMsgCompleteMoveToNext, so mode changes
    // cannot be started from this button in between.
    buttonLeftModeChange->setVisible(false);
    const int m = mgrGame::usingModeId;
    if (m == 11 || m == 13 || m == 15) {
        comUpgrade->setVisible(false);
        comRankTip->setVisible(false);
    } else if (m == 18) {
        setModeHudVisible(18, false);
    } else if (m == 19) {
        setModeHudVisible(19, false);
    }
    if (bGameGridAd) mgrAdv::closeAdv("panel_game_grid_ad");
}

void PanelGame::onMsgCompleteMoveToNext(const std::any&) {
    if (started_) buttonLeftModeChange->setVisible(true);
}

void PanelGame::onMsgRefreshEatedObjectProgress(const std::any& data) {
    if (!started_) return;
    // The pointer form of any_cast gives null for an empty value or any type other than float, so
    // a double or int is logged and dropped instead of throwing. NaN and infinity are dropped as
    // well.
    const float* ratio = std::any_cast<float>(&data);
    if (!ratio || !std::isfinite(*ratio)) {
        kestle::Log::warning("PanelGame: REFRESH_EATED_OBJECT_PROGRESS without a float ratio; ignored");
        return;
    }
    refreshEatedProgress(*ratio);
}

void PanelGame::onMsgRefreshEatedObjectProgressCount(const std::any& data) {
    if (!started_) return;
    const float* count = std::any_cast<float>(&data);
    // The bound of 2.0e9 lies below the largest 32-bit int, 2147483647, so the cast after floor
    // cannot overflow. Within it, 12.9 becomes 12 and -0.5 becomes -1.
    if (!count || !std::isfinite(*count) || std::fabs(*count) > 2.0e9f) {
        kestle::Log::warning("PanelGame: REFRESH_EATED_OBJECT_PROGRESS_COUNT without a float count in range; ignored");
        return;
    }
    refreshEatedProgressCount(static_cast<int>(std::floor(*count)));
}

// ---- stage reset ---------------------------------------------------------------------------------------

void PanelGame::on_click_buttonResetStage() {
    kestle::Log::info("---> on_click_buttonResetStage");
    if (!started_) return;
    mgrGame::bMainGameEatedPrizeBox = false;
    const int m = mgrGame::usingModeId;
    mgrGame::resetCurrentStage(mgrGame::getCurrStageId(), m);
    postMessage("GAME_STAGE_REFRESH");
    // Stopping the pending timer makes a second click within 0.2 seconds replace the first
    // restart, so startGameByModeId runs once for the two clicks.
    resetStageLater_.stop();
    resetStageLater_ = Timer::callLater(0.2f,
                                        [this, m] {
                                            // Uses the mode captured at the click, so the restart
                                            // matches the stage that was reset even if usingModeId
                                            // changes during the delay. The progress is set to
                                            // zero after the start call, so that zero is the last
                                            // value written here.
                                            startGameByModeId(m);
                                            refreshEatedProgress(0);
                                            refreshEatedProgressCount(0);
                                        },
                                        timerOwner());
}

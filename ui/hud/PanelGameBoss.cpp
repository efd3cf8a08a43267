// The boss-fight controls of the main game panel (modes 14, 20, 22, 24, 26 and 28): the
// eat phase's clock, the attack tips, the throw buttons made from the hole's swallowed
// load, the boss's hit-point bar, the hit button of mode 24, the dinner button of mode
// 28 and the army fight's soldier and start buttons. The fight's own rules are the boss
// view's (modes/boss/FishBossLevelViewScript.h).
//
// The fish-boss result opens once per fight: the bar reaching 0 in modes 14 and 20
// opens it (without another dialog open), and later updates at 0 do nothing more.
#include "ui/hud/PanelGame.h"

#include "modes/boss/BossPanels.h"
#include "modes/boss/BossRules.h"

#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/mgrSound.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Transition.h"
#include "platform/wexa/Tween.h"
#include "progress/ProgressPanels.h"
#include "services/adv/mgrAdv.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using D = QKEventDispatcher;
using Param = mgrGame::CommonParamObjectStruct;

// The same ad point decides whether buttonAdAttackFishBoss shows, counts that showing and is
// dispatched on its click outside mode 22. Changing it for one of the three would count showings
// for a point that the click does not play.
constexpr const char* kAdAttackPoint = "mode14_ad_attack";

// A null node, a node that is not a component and an unknown controller name all end quietly here,
// because dynamic_cast of null gives null. Callers therefore need no check of their own.
void setController(wexa::Node* node, const char* name, int index) {
    auto* c = dynamic_cast<wexa::Component*>(node);
    if (auto* ctrl = c ? c->getController(name) : nullptr) ctrl->setSelectedIndex(index);
}

wexa::Node* childOf(wexa::Node* node, const char* name) {
    auto* c = dynamic_cast<wexa::Component*>(node);
    return c ? c->getChild(name) : nullptr;
}

// An empty url passes the check and reaches the loader. A url that is not local is logged and
// dropped, so the button keeps the icon it had before.
void loadIcon(wexa::Node* button, const std::string& url) {
    auto* loader = dynamic_cast<wexa::Loader*>(childOf(button, "loaderAttckIcon"));
    if (!loader) return;
    if (!url.empty() && !boss::isLocalIcon(url)) {
        kestle::Log::warning("PanelGame: the boss icon \"" + url + "\" is not local; not shown");
        return;
    }
    loader->setUrl(url);
}

void setLabel(wexa::Node* button, int n) {
    if (auto* t = dynamic_cast<wexa::Text*>(childOf(button, "label"))) t->setText(std::to_string(n));
}

// The tip state of modes 14 and 26, 24, and the others.
int tipState(int mode) { return (mode == 14 || mode == 26) ? 0 : mode == 24 ? 2 : 1; }

// A tip flies in from `from`, waits a second and leaves to -from.
void flyTip(wexa::Node* tip, wexa::Node* refer, float from) {
    // The whole flight holds the raw tip pointer in its callbacks, so the tip must outlive them.
    if (!tip) return;
    // A tip may be asked for again during its flight. Without this kill the old move would go on
    // setting x against the new one.
    wexa::Tween::kill(*tip);
    tip->setX(from);
    tip->setVisible(true);
    // The landing place is the x of the reference node, or 0 without one. With from = 800 the tip
    // goes from 800 to that x, rests, then runs on to -800 and is hidden there.
    const float to = refer ? refer->x() : 0.0f;
    wexa::Tween::moveX(*tip, to, 1.0f)->setEase(tween::Ease::OutBack)->onComplete([tip, from] {
        wexa::Tween::delayedCall(1.0f, [tip, from] {
            wexa::Tween::moveX(*tip, -from, 1.0f)->onComplete([tip] { tip->setVisible(false); });
        }, tip);
    });
}

// Gives boss::throwCount a plain two-int function as its source of random numbers, which keeps the
// throw rule itself apart from Tools.
int randomRange(int a, int b) { return Tools::random(a, b); }

} // namespace

// Maps a button's name to the member that handles its click. The map is built on the first call
// and lives until the program ends, so the returned reference stays valid. A new boss button needs
// an entry here as well as its handler.
const std::map<std::string, void (PanelGame::*)()>& PanelGame::bossButtonClicks() {
    static const std::map<std::string, void (PanelGame::*)()> m = {
        {"buttonAttackFishBoss1", &PanelGame::on_click_buttonAttackFishBoss1},
        {"buttonAttackFishBoss2", &PanelGame::on_click_buttonAttackFishBoss2},
        {"buttonAttackFishBoss3", &PanelGame::on_click_buttonAttackFishBoss3},
        {"buttonAttackFishBoss4", &PanelGame::on_click_buttonAttackFishBoss4},
        {"buttonAdAttackFishBoss", &PanelGame::on_click_buttonAdAttackFishBoss},
        {"buttonShowFightStart", &PanelGame::on_click_buttonShowFightStart},
        {"buttonAttackVerrin", &PanelGame::on_click_buttonAttackVerrin},
        {"buttonAttackNewYearDinner", &PanelGame::on_click_buttonAttackNewYearDinner},
        {"buttonChangeScaleView", &PanelGame::on_click_buttonChangeScaleView},
    };
    return m;
}

// --- the eat phase ------------------------------------------------------------------------

void PanelGame::onMsgRefreshFishBossLeftTime(const std::any& d) {
    // The clock's time comes as a std::string, and a payload of another type is ignored.
    // from_chars reads the leading digits only, so "12s" counts as 12, while an empty text, a
    // leading blank or a number too large for int is refused and leaves the label as it was.
    const auto* text = std::any_cast<std::string>(&d);
    int left = 0;
    if (!text || std::from_chars(text->data(), text->data() + text->size(), left).ec != std::errc{}) {
        kestle::Log::warning("PanelGame: the boss clock's time is not a number; ignored");
        return;
    }
    refreshMainGameLeftTime(left);
}

void PanelGame::refreshMainGameLeftTime(int leftTime) {
    if (auto* t = dynamic_cast<wexa::Text*>(childOf(comFishBossInfo, "labelLeftTime"))) t->setText(Tools::formatTime(leftTime));
}

void PanelGame::onMsgFishBossShowAttackTip(const std::any&) { showFishBossAttackTip(); }

// The controller page is set before the flight starts, so the tip already shows the text for the
// current mode when it comes into view.
void PanelGame::showFishBossAttackTip() {
    setController(comFishBossAttackTip, "c1", tipState(mgrGame::usingModeId));
    flyTip(comFishBossAttackTip, graphFishBossAttackTipReferPos, 800.0f);
}

// Shared by the prepare step and the showing of the attack controls. It only hides, so calling it
// twice in one fight changes nothing more.
void PanelGame::hideForFight() {
    comFishBossInfo->setVisible(false);
    D::DispatchEvent("MSG_MAIN_GAME_HIDE_COUNT_DOWN_TIME");
    // The element type is spelled out because the list mixes pointers to different widget classes,
    // and bare braces could not deduce one common type for them.
    for (wexa::Node* n : std::initializer_list<wexa::Node*>{comUpgrade, progressBarEated, buttonLeftModeChange, buttonMoreMode})
        n->setVisible(false);
    setStageTitleVisible(false);
}

void PanelGame::onMsgFishBosspPrepareAttack(const std::any&) {
    hideForFight();
    for (wexa::Node* n : std::initializer_list<wexa::Node*>{buttonHoleScaleAd, buttonHoleUpSell, buttonResetStage,
                                                            buttonChangeScaleView, comAttemptInfo})
        n->setVisible(false);
    // The ring's loop would go on changing the countdown after the main game's clock has left the
    // screen, so it is stopped and its handle cleared.
    mainGameLeftTimeProTimer.stop();
    mainGameLeftTimeProTimer = {};
    // Arms the fight's result again. onMsgFishBossHpProgressChanged sets this flag when it opens
    // the result, so without the reset a second fight in the same panel would end with none.
    bFishBossResultShown = false;
}

// --- the attack controls ------------------------------------------------------------------

void PanelGame::onMsgFishBossShowAttackUi(const std::any& d) {
    // The record carries the swallowed load: the three ints are the amounts behind attack buttons
    // 1 to 3, and the strings are icon urls. It is checked before any widget is touched, so a
    // wrong payload leaves the panel unchanged.
    const auto* p = std::any_cast<Param>(&d);
    if (!p) {
        kestle::Log::warning("PanelGame: MSG_FISH_BOSS_SHOW_ATTACK_UI without its record; ignored");
        return;
    }
    const int mode = mgrGame::usingModeId;
    mgrSound::playMusicById("3", true);
    hideForFight();
    comFishBossAttack->setVisible(true);
    if (auto* tip = childOf(comFishBossAttack, "startFightTip")) tip->setVisible(mode != 22);
    // Mode 24 fights with the single hit button, so the throw panel shown just above is taken away
    // again. Mode 28 does the same further down with its dinner button.
    if (mode == 24) {
        comFishBossAttack->setVisible(false);
        buttonAttackVerrin->setVisible(true);
        comClickShootTip->setVisible(true);
    }
    bCanShowFishBossModeUpgradeCom = false;
    // The ad point is asked once and the answer serves both the button and the count, so a showing
    // is counted only when the button really appears.
    const bool ad = mgrAdv::checkActive(kAdAttackPoint);
    buttonAdAttackFishBoss->setVisible(ad);
    if (ad) mgrAdv::statisVideoShow(kAdAttackPoint);
    imageFightFishGuide->setVisible(true);
    if (auto* c = dynamic_cast<wexa::Component*>(comFishBossAttack))
        if (auto* t0 = c->getTransition("t0")) t0->play();
    // The panel keeps its own copy, since each throw counts it down. It has to be stored before
    // refreshButtonAttackFishCount at the end, which reads the labels' numbers from it.
    fightBossEatObjectParam = *p;
    if (mode == 28) {
        comFishBossAttack->setVisible(false);
        buttonAttackNewYearDinner->setVisible(true);
        labelClickShootTipNewYearDinner->setVisible(true);
        // With nothing swallowed there is no throw whose end could report the load as used up, so
        // the end is reported at once instead of after the two seconds that checkAttackFishCount
        // waits.
        if (p->paramInt1 + p->paramInt2 + p->paramInt3 <= 0) D::DispatchEvent("MSG_NEW_YEAR_DINNER_ATTACK_COUNT_OVER");
    }
    loadIcon(buttonAttackFishBoss1, p->paramString1);
    loadIcon(buttonAttackFishBoss2, p->paramString2);
    loadIcon(buttonAttackFishBoss3, p->paramString3);
    // The ad button's icon depends on the mode: fixed soldier art in 22, the fourth string in 26
    // and the third string otherwise. Only mode 22 gives the fourth string to attack button 4.
    if (mode == 22) {
        loadIcon(buttonAttackFishBoss4, p->paramString4);
        loadIcon(buttonAdAttackFishBoss, "ui://pgame/Army_art05");
    } else if (mode == 26) {
        loadIcon(buttonAdAttackFishBoss, p->paramString4);
        imageFightFishGuide->setX(buttonAttackFishBoss2->x());
        // The three power badges take states 0, 1 and 2 in button order, so the order of the list
        // below decides which badge each button gets.
        int state = 0;
        for (wexa::Node* b : std::initializer_list<wexa::Node*>{buttonAttackFishBoss1, buttonAttackFishBoss2, buttonAttackFishBoss3}) {
            if (auto* power = childOf(b, "comPower")) {
                power->setVisible(true);
                setController(power, "state", state);
            }
            ++state;
        }
        if (auto* power = childOf(buttonAdAttackFishBoss, "comPower")) power->setVisible(true);
    } else {
        loadIcon(buttonAdAttackFishBoss, p->paramString3);
    }
    refreshButtonAttackFishCount();
}

// The labels are always written from the panel's copy of the load, so this must run after a change
// to that copy for the player to see it.
void PanelGame::refreshButtonAttackFishCount() {
    setLabel(buttonAttackFishBoss1, fightBossEatObjectParam.paramInt1);
    setLabel(buttonAttackFishBoss2, fightBossEatObjectParam.paramInt2);
    setLabel(buttonAttackFishBoss3, fightBossEatObjectParam.paramInt3);
}

// The type must be 1 to 3, as it indexes both arrays below without a check. Mode 22 sends a
// soldier by index and uses its button up, while the other modes take part of the load and throw
// it.
void PanelGame::throwFishBoss(int type) {
    imageFightFishGuide->setVisible(false);
    wexa::Button* buttons[] = {buttonAttackFishBoss1, buttonAttackFishBoss2, buttonAttackFishBoss3};
    if (mgrGame::usingModeId == 22) {
        // Soldiers are numbered from 0, buttons from 1: button 2 sends soldier 1. No load is
        // counted in this mode, so disabling the button is what stops a second click.
        D::DispatchEvent("MSG_FISH_BOSS_ACTIVESOLDIER", type - 1);
        buttons[type - 1]->setEnabled(false);
        return;
    }
    int32_t* counts[] = {&fightBossEatObjectParam.paramInt1, &fightBossEatObjectParam.paramInt2,
                         &fightBossEatObjectParam.paramInt3};
    // A reference into the stored load, so the subtraction below changes the panel's copy itself.
    // With 10 left and a throw of 3, the label and the next throw both start from 7.
    int32_t& n = *counts[type - 1];
    const int count = boss::throwCount(n, randomRange);
    n -= count;
    refreshButtonAttackFishCount();
    Param p;
    p.paramInt1 = type;
    p.paramInt2 = count;
    // The throw is sent before the load is checked, so the last throw is announced ahead of
    // MSG_ATTACK_FISH_COUNT_OVER.
    D::DispatchEvent("MSG_FISH_BOSS_ITEM_ATTACK", p);
    checkAttackFishCount();
}

void PanelGame::on_click_buttonAttackFishBoss1() { throwFishBoss(1); }
void PanelGame::on_click_buttonAttackFishBoss2() { throwFishBoss(2); }
void PanelGame::on_click_buttonAttackFishBoss3() { throwFishBoss(3); }

void PanelGame::on_click_buttonAttackFishBoss4() {
    imageFightFishGuide->setVisible(false);
    if (mgrGame::usingModeId != 22) return;
    // The fourth soldier button carries index 3, following 0 to 2 from throwFishBoss. It acts in
    // mode 22 alone; elsewhere a click just puts the guide away.
    D::DispatchEvent("MSG_FISH_BOSS_ACTIVESOLDIER", 3);
    buttonAttackFishBoss4->setEnabled(false);
}

void PanelGame::on_click_buttonAdAttackFishBoss() {
    if (mgrGame::usingModeId != 22) {
        D::DispatchEvent("MSG_FISH_BOSS_ATTACK_AD_CLICKED");
        imageFightFishGuide->setVisible(false);
        mgrAdv::dispatchAdv(kAdAttackPoint);
        return;
    }
    // canCallSoldier lets a single ad soldier through. It is cleared below together with the
    // button, so the flag still blocks a further call if the button is enabled again.
    if (!canCallSoldier) return;
    mgrAdv::dispatchAdv("call_ad_soldier");
    imageFightFishGuide->setVisible(false);
    canCallSoldier = false;
    buttonAdAttackFishBoss->setEnabled(false);
}

void PanelGame::checkAttackFishCount() {
    const auto& p = fightBossEatObjectParam;
    // The three amounts are judged as a sum: 0, 0 and 1 still leaves a throw, and the fight is
    // told only when the last piece has gone.
    if (p.paramInt1 + p.paramInt2 + p.paramInt3 > 0) return;
    D::DispatchEvent("MSG_ATTACK_FISH_COUNT_OVER");
    if (mgrGame::usingModeId != 28) return;
    buttonAttackNewYearDinner->setVisible(false);
    labelClickShootTipNewYearDinner->setVisible(false);
    // The dinner's end waits two seconds after its last throw, while the button and its tip go at
    // once so that no click can fall into the wait.
    Timer::callLater(2.0f, [] { D::DispatchEvent("MSG_NEW_YEAR_DINNER_ATTACK_COUNT_OVER"); }, timerOwner());
}

void PanelGame::onMsgVerrinFishBossShowAttackUi(const std::any& d) {
    // The payload must be exactly a float; std::any does not convert, so a double or an int ends
    // in the warning.
    const auto* p = std::any_cast<float>(&d);
    if (!p) {
        kestle::Log::warning("PanelGame: MSG_VERRIN_FISH_BOSS_SHOW_ATTACK_UI without the eaten percent; ignored");
        return;
    }
    auto row = db::hole_power_db(std::to_string(mgrGame::getHoleRealPowerLevel()));
    const float power = row ? row->Power : 1.0f;
    // Hits are power times percent over 10, rounded down. Power 4 with 50 gives 20 hits; power 1
    // with 5 gives 0.5 and so 0, which the next line lifts to 1 because something was eaten. A
    // missing power row counts as power 1.
    canHitVerrinCount = int(std::floor(power * *p / 10.0f));
    if (*p != 0.0f && canHitVerrinCount == 0) canHitVerrinCount = 1;
    // Settled here from the full number of hits, 10 or more, because the clicks count that number
    // down. Every hit of the fight then carries the same answer.
    canDefeatVerrin = canHitVerrinCount > 9;
}

void PanelGame::on_click_buttonAttackVerrin() {
    if (!comClickShootTip->visible()) return;
    const int n = canHitVerrinCount;
    canHitVerrinCount = n - 1;
    // The button and the tip leave with the last hit. Starting from 3, the clicks send 3, 2 and 1
    // as paramInt3, and the third one hides both.
    if (n - 1 <= 0) {
        buttonAttackVerrin->setVisible(false);
        comClickShootTip->setVisible(false);
    }
    Param p;
    p.paramInt1 = 1;
    p.paramInt2 = 10;
    p.paramInt3 = n;
    p.paramBool1 = canDefeatVerrin;
    D::DispatchEvent("MSG_FISH_BOSS_ITEM_ATTACK", p);
}

void PanelGame::on_click_buttonAttackNewYearDinner() {
    if (!labelClickShootTipNewYearDinner->visible()) return;
    int32_t* counts[] = {&fightBossEatObjectParam.paramInt1, &fightBossEatObjectParam.paramInt2,
                         &fightBossEatObjectParam.paramInt3};
    // Takes the lowest type that still has load, so type 1 is used up before 2 and 3. Amounts of
    // 0, 4 and 2 make this click throw type 2.
    int type = 1;
    for (int t = 1; t <= 3; ++t)
        if (*counts[t - 1] > 0) {
            type = t;
            break;
        }
    int32_t& n = *counts[type - 1];
    const int count = boss::throwCount(n, randomRange);
    n -= count;
    Param p;
    p.paramInt1 = type;
    p.paramInt2 = count;
    D::DispatchEvent("MSG_FISH_BOSS_ITEM_ATTACK", p);
    checkAttackFishCount();
}

// --- the fight's progress and end ---------------------------------------------------------

void PanelGame::onMsgFishBossHpProgressChanged(const std::any& d) {
    const auto* p = std::any_cast<Param>(&d);
    if (!p) {
        kestle::Log::warning("PanelGame: FISH_BOSS_HP_PROGRESS_CHANGED without its record; ignored");
        return;
    }
    const int mode = mgrGame::usingModeId;
    // The bar appears with the first report of a fight, and its page is chosen at that moment.
    // Mode 28 keeps it hidden, though its value is still set.
    if (!comFightBossHpProgress->visible()) {
        setController(comFightBossHpProgress, "c1", tipState(mode));
        comFightBossHpProgress->setVisible(mode != 28);
    }
    const int h = std::clamp(p->paramInt1, 0, 100);
    comFightBossHpProgress->setValue(h);
    // An update at 0 that arrives while another dialog is open leaves the flag alone, so a later
    // update at 0 can still open the result.
    if (h != 0 || bFishBossResultShown || Director::isOtherUiDialogShow() || (mode != 14 && mode != 20)) return;
    // Set before the panel opens, so a further report of 0 cannot open it twice.
    bFishBossResultShown = true;
    const double eaten = progressBarEated->value();
    mgrGame::setCurrScore(float(eaten));
    // The current score keeps the fraction, but the sum grows by whole points rounded up: 41.2
    // eaten adds 42.
    mgrGame::addSumScore(int(std::ceil(eaten)));
    ProgressPanels::openPanel(boss_panels::PANEL_RESULT_SUCCESS_IN_FISH_BOSS);
}

// bCanShowFishBossModeUpgradeCom was cleared when the controls appeared and is given back here, so
// the two messages must come as a pair.
void PanelGame::onMsgFishBossAttackCompleted(const std::any&) {
    comFishBossAttack->setVisible(false);
    bCanShowFishBossModeUpgradeCom = true;
}

// State 1 is the won page and 0 the lost one. The tip flies through the same reference point as
// the attack tip but starts farther out, at 1000.
void PanelGame::showVerrinResultTip(int stateNum) {
    setController(comVerrinResultTip, "c1", stateNum);
    flyTip(comVerrinResultTip, graphFishBossAttackTipReferPos, 1000.0f);
}

void PanelGame::onMsgVerrinGameSuc(const std::any&) { showVerrinResultTip(1); }
void PanelGame::onMsgVerrinGameFail(const std::any&) { showVerrinResultTip(0); }

// --- the army fight -----------------------------------------------------------------------

void PanelGame::onMsgFightButtonShow(const std::any& d) {
    const auto* b = std::any_cast<bool>(&d);
    if (!b) {
        kestle::Log::warning("PanelGame: MSG_FISH_BOSS_SHOWFIGHTBUTTON without a bool; ignored");
        return;
    }
    buttonShowFightStart->setVisible(*b);
}

void PanelGame::on_click_buttonShowFightStart() {
    D::DispatchEvent("MSG_FISH_BOSS_STARTFIGHT");
    buttonShowFightStart->setVisible(false);
}

void PanelGame::onMsgDoNotShowAttackButton(const std::any& d) {
    const auto* k = std::any_cast<int>(&d);
    if (!k) {
        kestle::Log::warning("PanelGame: MSG_FISH_BOSS_DONOTSHOWATTACKBUTTON without a button number; ignored");
        return;
    }
    wexa::Button* buttons[] = {buttonAttackFishBoss1, buttonAttackFishBoss2, buttonAttackFishBoss3, buttonAttackFishBoss4};
    // Buttons are numbered from 1 here, so 4 means buttonAttackFishBoss4. Another number is
    // ignored without a log, and the check is what keeps the index inside the array.
    if (*k >= 1 && *k <= 4) buttons[*k - 1]->setEnabled(false);
}

void PanelGame::onMsgDoShowAttackButton(const std::any&) {
    // Undoes the disabling done by the soldier clicks and by onMsgDoNotShowAttackButton. It
    // changes only whether the buttons react, not whether they are visible, and canCallSoldier
    // keeps its value.
    for (wexa::Button* b : {buttonAttackFishBoss1, buttonAttackFishBoss2, buttonAttackFishBoss3, buttonAttackFishBoss4,
                           buttonAdAttackFishBoss})
        b->setEnabled(true);
}

void PanelGame::onMsgDoShowFightUiPanel(const std::any&) {
    // True unless the debug setting is 1. In that case the time, sell and scale buttons stay
    // hidden even if their ads are active; the skin button follows its ad alone.
    const bool switchOff = db::cop_db::b_click_setting_show_debug != 1;
    const int mode = mgrGame::usingModeId;
    buttonAdAddTime->setVisible(mgrAdv::checkActive("add_time") && boss::isBossMode(mode) && switchOff);
    buttonHoleUpSell->setVisible(mgrAdv::checkActive("up_sold_money") && switchOff);
    buttonSkin->setVisible(mgrAdv::checkActive("unlock_skin"));
    buttonHoleScaleAd->setVisible(mgrAdv::checkActive("add_hole_scale") && switchOff);
    buttonLeftModeChange->setVisible(true);
}

void PanelGame::onMsgDoNotShowFightUiPanel(const std::any&) {
    for (wexa::Node* n : std::initializer_list<wexa::Node*>{buttonAdAddTime, buttonHoleUpSell, buttonSkin, buttonHoleScaleAd,
                                                            buttonLeftModeChange, buttonAdAddSpeed})
        n->setVisible(false);
}

void PanelGame::onMsgisFishBossFighting(const std::any&) { isFishBossFight = true; }
void PanelGame::onMsgisFishBossNotFighting(const std::any&) { isFishBossFight = false; }

// --- the main-game mode -------------------------------------------------------------------

void PanelGame::refreshAttempInfo() {
    labelAttemptCount->setText("挑战次数：" + std::to_string(mgrGame::getStageAttemptCount(mgrGame::getShowingStageId())));
}

void PanelGame::on_click_buttonChangeScaleView() {
    mgrGame::setBigScaleView(!mgrGame::getBigScaleView());
    // Sent after the setting has been flipped, so a listener that reads getBigScaleView gets the
    // new value.
    D::DispatchEvent("MSG_CHANGE_HOLE_SCALE_VIEW");
    setController(buttonChangeScaleView, "state", mgrGame::getBigScaleView() ? 1 : 0);
}

void PanelGame::refreshMainGameLeftTimeProgress(float targetPro) {
    auto* ring = dynamic_cast<wexa::Image*>(childOf(comMainGameCountDown, "circleProgress"));
    if (!ring) return;
    // A ring that has to grow, as when time is added, jumps straight to the target. Only shrinking
    // is animated.
    if (targetPro > ring->fillAmount()) {
        ring->setFillAmount(targetPro);
        return;
    }
    // Twenty steps of 0.05 seconds make the fall last about a second. From 0.8 to 0.6 each tick
    // takes 0.01. An equal target gives a step of 0, and the first tick then ends the loop.
    const float step = (ring->fillAmount() - targetPro) / 20.0f;
    // The loop before this one still aims at its own older target, so it must end first or both
    // would pull on the ring.
    mainGameLeftTimeProTimer.stop();
    mainGameLeftTimeProTimer = {};
    mainGameLeftTimeProTimer = Timer::callLoop(0.05f, [this, ring, targetPro, step] {
        ring->setFillAmount(ring->fillAmount() - step);
        // Stops at the target: the ring is clamped at 0, so "below" could never come.
        if (ring->fillAmount() > targetPro) return;
        mainGameLeftTimeProTimer.stop();
        mainGameLeftTimeProTimer = {};
    }, timerOwner());
}

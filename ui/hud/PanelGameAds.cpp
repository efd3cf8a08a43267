// The main game panel's rewarded-ad buttons and the one place where the reward of every
// ad point the panel knows is applied, whichever screen or scene object asked for it:
// the offer popups and in-world zones only close or open panels on their success and
// leave the reward to this handler.
//
// A success is honoured once and only when it answers a request this run sent: the ad
// manager delivers it with the id of the request it answers (mgrAdv::answeringRequestId)
// and the message must name that request's point and parameter; an id already rewarded
// is not rewarded again. A refused, failed or timed-out small-man boost resumes the
// small-man clock its click paused.
//
// Where this differs from a literal reading, on purpose:
//   - "unlock_skin" unlocks only a skin that has a skin_template_db row;
//   - a mode unlocked by its ad starts only once its lock item is 0;
//   - the prize box opens for free by the key count (3 or more), which its "adIcon"
//     mark mirrors; key marks above the count are hidden;
#include "ui/hud/PanelGame.h"
#include "ui/panels/mgrAlert.h"

#include "modes/boss/BossPanels.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Tween.h"
#include "progress/ItemAmount.h"
#include "progress/ProgressPanels.h"
#include "progress/ProgressTables.h"
#include "progress/mItem.h"
#include "services/adv/mgrAdv.h"
#include "services/statistics/GameStatistics.h"

#include <charconv>
#include <vector>

namespace {

using Handler = void (PanelGame::*)();

bool isMainGameMode(int m) { return m == 26 || m == 28; }

void post(const char* msg) { QKEventDispatcher::DispatchEvent(msg); }

// The reward statistic, with the current stage's view row; none without a row.
void rewardStatistic(const char* id) {
    auto row = mgrGame::getStageViewDataByStageId(mgrGame::getCurrStageId());
    if (row) GameStatistics::statisCommonEvent(id, row->id, "0");
}

// A positive integer in plain decimal digits, else none.
std::optional<int> positiveId(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc() || end != text->data() + text->size() || v <= 0) return std::nullopt;
    return v;
}

// A scale pulse: up to `peak` in `up` seconds, then back to 1 in `down` seconds.
void pulse(wexa::Node* node, float peak, float up, float down) {
    if (!node) return;
    wexa::Tween::scale(*node, {peak, peak}, up)->onComplete([node, down] { wexa::Tween::scale(*node, {1, 1}, down); });
}

// ---- the reward table ------------------------------------------------------------------

// One ad point's reward. Steps run in this order: the show statistic, the reward
// statistic, one of the cooldown item taken, the messages posted, the staged levels of
// the boss-type modes, then the row's own steps.
struct AdvReward {
    std::vector<const char*> points = {}; // the names the row answers
    const char* shownAs = nullptr;   // show statistic of this point; none: no show statistic
    const char* statistic = nullptr; // reward statistic id; none: no reward statistic
    const char* takeItem = nullptr;
    std::vector<const char*> posts = {};
    int stagedScale = 0;
    int stagedSpeed = 0;
    void (*more)(PanelGame&, const AdvUserData&) = nullptr;
};

int mainGameLevels() { return isMainGameMode(mgrGame::usingModeId) ? 3 : 1; }

const std::vector<AdvReward>& rewardTable() {
    using P = PanelGame;
    using E = const AdvUserData&;
    static const std::vector<AdvReward> table = {
        {.points = {"add_capacity"}, .shownAs = "add_capacity", .statistic = "90000", .takeItem = "701",
         .posts = {"MSG_AD_DOUBLE_HOLE_CAPACITY"}},
        {.points = {"add_hole_scale", "add_hole_capacity_start"}, .shownAs = "add_hole_scale", .statistic = "90000",
         .more =
             [](P&, E) {
                 if (isMainGameMode(mgrGame::usingModeId)) {
                     mgrGame::addFishBossStagingAppendHoleScaleLevel(5);
                     return;
                 }
                 if (mItem::Inst) mItem::Inst->subItem("702", 1, -1);
                 post("MSG_AD_DOUBLE_HOLE_SCALE");
             }},
        {.points = {"shoot_coin_add_unit"}, .shownAs = "shoot_coin_add_unit", .statistic = "90000",
         .more = [](P& p, E) { p.doClickShootAddUnit(true); }},
        {.points = {"shoot_coin_merge_unit"}, .shownAs = "shoot_coin_merge_unit", .statistic = "90000",
         .more = [](P& p, E) { p.doClickShootMergeUnit(true); }},
        {.points = {"shoot_coin_add_scale"}, .shownAs = "shoot_coin_add_scale", .statistic = "90000",
         .more = [](P& p, E) { p.doClickUpgradeShootBiggerUnit(true, 1); }},
        {.points = {"shoot_coin_add_speed"}, .shownAs = "shoot_coin_add_speed", .statistic = "90000",
         .more = [](P& p, E) { p.doClickUpgradeShootFasterUnit(true, 1); }},
        {.points = {"shoot_coin_auto_press_speed"}, .shownAs = "shoot_coin_auto_press_speed", .statistic = "90000",
         .takeItem = "708", .posts = {"MSG_AD_SHOOT_COIN_AUTO_PRESS_SPEED"}},
        {.points = {"up_sold_money"}, .shownAs = "up_sold_money", .statistic = "90000", .takeItem = "703"},
        {.points = {"levelup_hole_speed"}, .shownAs = "levelup_hole_speed", .statistic = "90000",
         .more = [](P& p, E) { p.doClickUpgradeSpeed(true); }},
        {.points = {"levelup_hole_scale"}, .shownAs = "levelup_hole_scale", .statistic = "90000",
         .more = [](P& p, E) { p.doClickUpgradeRadius(true, mainGameLevels()); }},
        {.points = {"levelup_hole_capacity"}, .shownAs = "levelup_hole_capacity", .statistic = "90000",
         .more = [](P& p, E) { p.doClickUpgradeCapacity(true); }},
        {.points = {"levelup_hole_time"}, .shownAs = "levelup_hole_time", .statistic = "90000",
         .more = [](P& p, E) { p.doClickUpgradeTimer(true, mainGameLevels()); }},
        {.points = {"levelup_hole_Power"}, .shownAs = "levelup_hole_Power", .statistic = "90000",
         .more = [](P& p, E) { p.doClickUpgradePower(true, mainGameLevels()); }},
        {.points = {"unlock_skin"}, .statistic = "90002",
         .more =
             [](P&, E e) {
                 const std::optional<int> id = positiveId(e.param);
                 if (!id) return;
                 if (!progress::tables::hasSkinRow(*id)) {
                     kestle::Log::warning("PanelGame: unlock_skin for \"" + *e.param +
                                          "\", which is no skin_template_db row; nothing unlocked");
                     return;
                 }
                 mgrGame::unlockSkinById(*id);
                 mgrGame::setUsingSkinId(*id);
             }},
        {.points = {"infinite_capacity"}, .shownAs = "infinite_capacity", .statistic = "90000", .takeItem = "704",
         .posts = {"MSG_AD_INFINITE_HOLE_CAPACITY"}},
        {.points = {"add_time"}, .shownAs = "add_time", .statistic = "90000", .posts = {"MSG_FISH_BOSS_AD_ADD_TIME"},
         .more = [](P& p, E) { pulse(p.comFishBossInfo, 1.3f, 0.2f, 0.1f); }},
        {.points = {"mode14_ad_attack"}, .shownAs = "mode14_ad_attack", .statistic = "90000",
         .posts = {"MSG_FISH_BOSS_AD_ATTACK"}},
        {.points = {"call_ad_soldier"}, .shownAs = "call_ad_soldier", .statistic = "90000",
         .posts = {"MSG_FISH_BOSS_ACTIVEADSOLDIER"}},
        {.points = {"mode18_xi_fu"}, .shownAs = "mode18_xi_fu", .statistic = "90000", .takeItem = "705",
         .posts = {"MSG_SMALL_MAN_RESUME_LEFT_TIME", "MSG_SMALL_MAN_HOLE_XI_FU"}},
        {.points = {"mode18_ad_speed"}, .shownAs = "mode18_ad_speed", .statistic = "90000", .takeItem = "706",
         .posts = {"MSG_SMALL_MAN_RESUME_LEFT_TIME"}},
        {.points = {"mode19_attr_double"}, .shownAs = "mode19_attr_double", .statistic = "90000",
         .more =
             [](P&, E) {
                 if (mItem::Inst) mItem::Inst->setItem("707", 0);
             }},
        {.points = {"have_attract"}, .shownAs = "have_attract", .statistic = "90000", .takeItem = "830"},
        {.points = {"ad_start_stronger"}, .statistic = "90000", .stagedScale = 4, .stagedSpeed = 3,
         .more =
             [](P& p, E) {
                 p.buttonAdStartStronger->setVisible(false);
                 p.bTriggerAdStartStronger = true;
                 p.onMsgJoyStickerBegin({});
             }},
        {.points = {"ad_add_scale_lv5_speed_lv10"}, .statistic = "90000", .stagedScale = 4, .stagedSpeed = 3,
         .more =
             [](P& p, E e) {
                 if (e.param == "0") {
                     mgrGame::setHoleAdIndex(1);
                     p.buttonAdAddSpeedLv10->setVisible(false);
                     post("MSG_SHOW_SHA_CHEN_BAO_EFF");
                 } else if (e.param == "1") {
                     mgrGame::setHoleAdIndex(0);
                     p.buttonAdAddScaleLv5->setVisible(false);
                     post("MSG_SHOW_XUAN_FENG_EFF");
                 }
                 p.bTriggerAdStartStronger = true;
                 p.onMsgJoyStickerBegin({});
             }},
        {.points = {"ad_hub_open_prize_box"}, .statistic = "90000",
         .more =
             [](P& p, E) {
                 p.buttonAdPrizeBox->setVisible(false);
                 ProgressPanels::openPanel("PanelPrize", PanelPrizeContext{1, {}});
                 p.refreshAdPrizeBoxBtn();
             }},
        {.points = {"ad_add_speed"}, .shownAs = "ad_add_speed", .statistic = "90000", .stagedSpeed = 3},
    };
    return table;
}

const AdvReward* rewardOf(const std::string& advName) {
    for (const AdvReward& r : rewardTable())
        for (const char* name : r.points)
            if (advName == name) return &r;
    return nullptr;
}

} // namespace

// ---- clicks -----------------------------------------------------------------------------

const std::map<std::string, Handler>& PanelGame::adButtonClicks() {
    using P = PanelGame;
    static const std::map<std::string, Handler> m = {
        {"buttonCapacityAd", &P::on_click_buttonCapacityAd},
        {"buttonHoleScaleAd", &P::on_click_buttonHoleScaleAd},
        {"buttonHoleUpSell", &P::on_click_buttonHoleUpSell},
        {"buttonInfiniteCapacityAd", &P::on_click_buttonInfiniteCapacityAd},
        {"buttonXiFuAd", &P::on_click_buttonXiFuAd},
        {"buttonMode18AddSpeedAd", &P::on_click_buttonMode18AddSpeedAd},
        {"buttonSuperDoubleMode19", &P::on_click_buttonSuperDoubleMode19},
        {"buttonShootAutoPressSpeed", &P::on_click_buttonShootAutoPressSpeed},
        {"buttonHaveAttractAd", &P::on_click_buttonHaveAttractAd},
        {"buttonAdAddTime", &P::on_click_buttonAdAddTime},
        {"buttonAdAddSpeed", &P::on_click_buttonAdAddSpeed},
        {"buttonAdStartStronger", &P::on_click_buttonAdStartStronger},
        {"buttonAdAddScaleLv5", &P::on_click_buttonAdAddScaleLv5},
        {"buttonAdAddSpeedLv10", &P::on_click_buttonAdAddSpeedLv10},
        {"buttonAdPrizeBox", &P::on_click_buttonAdPrizeBox},
    };
    return m;
}

void PanelGame::requestGuarded(const char* button, const char* item, const char* advName) {
    kestle::Log::info(std::string("---> on_click_") + button);
    if (item && progress::itemAmount(item) <= 0) {
        mgrAlert::alertText(WAIT_TEXT);
        return;
    }
    mgrAdv::dispatchAdv(advName);
}

void PanelGame::requestSmallManBoost(const char* button, const char* item, const char* advName) {
    kestle::Log::info(std::string("---> on_click_") + button);
    if (progress::itemAmount(item) <= 0) {
        mgrAlert::alertText(WAIT_TEXT);
        return;
    }
    post("MSG_SMALL_MAN_PAUSE_LEFT_TIME");
    // The id is known before the call: a bridge may answer within it.
    const uint64_t id = mgrAdv::nextRequestId();
    if (mgrAdv::dispatchAdv(advName)) smallManPausedRequests_.insert(id);
    else post("MSG_SMALL_MAN_RESUME_LEFT_TIME"); // refused: nothing will answer
}

void PanelGame::stopStartPageTween(tween::SequencePtr& seq) {
    if (seq) seq->kill(false);
    seq.reset();
}

void PanelGame::on_click_buttonCapacityAd() { requestGuarded("buttonCapacityAd", "701", "add_capacity"); }
void PanelGame::on_click_buttonHoleScaleAd() { requestGuarded("buttonHoleScaleAd", "702", "add_hole_scale"); }
void PanelGame::on_click_buttonHoleUpSell() { requestGuarded("buttonHoleUpSell", "703", "up_sold_money"); }
void PanelGame::on_click_buttonInfiniteCapacityAd() {
    requestGuarded("buttonInfiniteCapacityAd", "704", "infinite_capacity");
}
void PanelGame::on_click_buttonXiFuAd() { requestSmallManBoost("buttonXiFuAd", "705", "mode18_xi_fu"); }
void PanelGame::on_click_buttonMode18AddSpeedAd() {
    requestSmallManBoost("buttonMode18AddSpeedAd", "706", "mode18_ad_speed");
}
void PanelGame::on_click_buttonSuperDoubleMode19() {
    requestGuarded("buttonSuperDoubleMode19", "707", "mode19_attr_double");
}
void PanelGame::on_click_buttonShootAutoPressSpeed() {
    requestGuarded("buttonShootAutoPressSpeed", "708", "shoot_coin_auto_press_speed");
}
void PanelGame::on_click_buttonHaveAttractAd() { requestGuarded("buttonHaveAttractAd", nullptr, "have_attract"); }
void PanelGame::on_click_buttonAdAddTime() { requestGuarded("buttonAdAddTime", nullptr, "add_time"); }
void PanelGame::on_click_buttonAdAddSpeed() { requestGuarded("buttonAdAddSpeed", nullptr, "ad_add_speed"); }

void PanelGame::on_click_buttonAdStartStronger() {
    kestle::Log::info("---> on_click_buttonAdStartStronger");
    stopStartPageTween(seqLoopBtnAdStartStronger);
    mgrAdv::dispatchAdv("ad_start_stronger");
}

void PanelGame::on_click_buttonAdAddScaleLv5() {
    kestle::Log::info("---> on_click_buttonAdAddScaleLv5");
    stopStartPageTween(seqLoopBtnAdAddScaleLv5);
    mgrAdv::dispatchAdv("ad_add_scale_lv5_speed_lv10", std::string("1"));
}

void PanelGame::on_click_buttonAdAddSpeedLv10() {
    kestle::Log::info("---> on_click_buttonAdAddSpeedLv10");
    stopStartPageTween(seqLoopBtnAdAddSpeedLv10);
    mgrAdv::dispatchAdv("ad_add_scale_lv5_speed_lv10", std::string("0"));
}

void PanelGame::on_click_buttonAdPrizeBox() {
    kestle::Log::info("---> on_click_buttonAdPrizeBox");
    stopStartPageTween(seqLoopBtnAdPrizeBox);
    if (mgrGame::getMainGameGotKeyCount() < PRIZE_BOX_FREE_KEYS) {
        mgrAdv::dispatchAdv("ad_hub_open_prize_box");
        return;
    }
    ProgressPanels::openPanel("PanelPrize", PanelPrizeContext{2, {}});
    mgrGame::cleanMainGameGotKey();
    refreshAdPrizeBoxBtn();
}

// ---- rewards ------------------------------------------------------------------------------

bool PanelGame::takeAnsweredRequest(const AdvUserData& e) {
    const uint64_t id = mgrAdv::answeringRequestId();
    if (!mgrAdv::answeringMatches(e)) {
        kestle::Log::warning("PanelGame: success of \"" + e.advName + "\" (param \"" + e.param.value_or("") +
                             "\") answers no request of this run; no reward");
        return false;
    }
    if (!honouredAdvRequests_.insert(id).second) {
        kestle::Log::warning("PanelGame: request " + std::to_string(id) + " of \"" + e.advName +
                             "\" was rewarded already; no second reward");
        return false;
    }
    return true;
}

void PanelGame::onMsgAdvShow(const std::any& data) {
    if (!started_) return;
    const auto* e = std::any_cast<AdvUserData>(&data);
    if (!e) {
        kestle::Log::warning("PanelGame: ADV_SHOW_SUC without an AdvUserData; ignored");
        return;
    }
    if (!takeAnsweredRequest(*e)) return;
    smallManPausedRequests_.erase(mgrAdv::answeringRequestId()); // the reward resumes the clock
    rewardAdv(*e);
}

void PanelGame::onMsgAdvShowFail(const std::any&) {
    if (!started_) return;
    const uint64_t id = mgrAdv::answeringRequestId();
    if (id != 0 && smallManPausedRequests_.erase(id) > 0) post("MSG_SMALL_MAN_RESUME_LEFT_TIME");
}

void PanelGame::rewardAdv(const AdvUserData& e) {
    const AdvReward* r = rewardOf(e.advName);
    if (!r) {
        unlockModeByAdv(e);
        return;
    }
    if (r->shownAs) mgrAdv::statisVideoShow(r->shownAs);
    if (r->statistic) rewardStatistic(r->statistic);
    // Nothing is taken from a bag holding less than one; the reward goes on all the same.
    if (r->takeItem && mItem::Inst) mItem::Inst->subItem(r->takeItem, 1, -1);
    for (const char* msg : r->posts) post(msg);
    if (r->stagedScale) mgrGame::addFishBossStagingAppendHoleScaleLevel(r->stagedScale);
    if (r->stagedSpeed) mgrGame::addFishBossStagingAppendHoleSpeedLevel(r->stagedSpeed);
    if (r->more) r->more(*this, e);
}

void PanelGame::unlockModeByAdv(const AdvUserData& e) {
    // Copied out first: starting a mode rebuilds the start page and its records.
    std::vector<PanelGameModeInfo> matches;
    for (const auto& [key, info] : modeToModeInfoDict)
        if (info.advName == e.advName) matches.push_back(info);
    for (const PanelGameModeInfo& info : matches) {
        rewardStatistic("90001");
        mgrAdv::statisVideoShow(info.advName);
        if (mItem::Inst) mItem::Inst->subItem(info.itemId, 1, -1);
        if (progress::itemAmount(info.itemId) > 0) {
            kestle::Log::warning("PanelGame: mode " + std::to_string(info.modeId) + " is still locked (item " +
                                 info.itemId + " at " + std::to_string(progress::itemAmount(info.itemId)) + "); not started");
            refreshStartBtns(info.itemId);
            continue;
        }
        startGameByModeId(info.modeId);
        refreshStartBtns(info.itemId);
        if (info.unlockedFunc) info.unlockedFunc();
    }
}

// ---- start-page offers and the prize box ------------------------------------------------------

void PanelGame::refreshHoleAdBtn() {
    if (!started_) return;
    const bool mainGame = isMainGameMode(mgrGame::usingModeId);
    const int index = mgrGame::getHoleAdIndex();
    const char* point = "ad_add_scale_lv5_speed_lv10";
    buttonAdAddScaleLv5->setVisible(mainGame && mgrAdv::checkActive(point) && index == 1);
    buttonAdAddSpeedLv10->setVisible(mainGame && mgrAdv::checkActive(point) && index == 0);
    for (wexa::Button* b : {buttonAdAddScaleLv5, buttonAdAddSpeedLv10})
        if (b->visible()) mgrAdv::statisVideoShow(point);
}

void PanelGame::refreshAdPrizeBoxBtn() {
    if (!started_) return;
    const int n = mgrGame::getMainGameGotKeyCount();
    // The marks "key1", "key2", ...: those up to the count show, the newest pulses.
    for (int i = 0; i < buttonAdPrizeBox->numChildren(); ++i) {
        wexa::Node* child = buttonAdPrizeBox->getChildAt(i);
        const std::string& name = child->name();
        if (name.size() < 4 || name.rfind("key", 0) != 0) continue;
        int k = 0;
        auto [end, ec] = std::from_chars(name.data() + 3, name.data() + name.size(), k);
        if (ec != std::errc() || end != name.data() + name.size() || k < 1) continue;
        child->setVisible(k <= n);
        if (k == n) pulse(child, 1.5f, 0.5f, 0.3f);
    }
    if (wexa::Node* adIcon = buttonAdPrizeBox->getChild("adIcon")) adIcon->setVisible(n < PRIZE_BOX_FREE_KEYS);
}

void PanelGame::onMsgMainGameKeyEated(const std::any&) { refreshAdPrizeBoxBtn(); }

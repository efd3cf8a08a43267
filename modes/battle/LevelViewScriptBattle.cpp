/*
 * Runs a battle round, from creating the computer holes to sending the rank list. Two timers drive
 * it: the clock loop, which can be stopped and restarted and counts goneTimeCount, and the upkeep
 * loop, which brings swallowed holes and objects back. Kills arrive as messages from the holes and
 * land in killedEnemyDict, keyed by hole index, from which the number of holes left and the
 * revivals follow. bRoundLost is shared with the holes, so a swallowed player and a clock run out
 * end the same round.
 */
#include "modes/battle/LevelViewScriptBattle.h"

#include "modes/battle/BattleRules.h"
#include "modes/battle/EatableObjectScriptBattle.h"
#include "modes/battle/enemyHoleRealScript.h"

#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "framework/view/Director.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"
#include "platform/tween/TransformTweens.h"

#include <algorithm>

KESTLE_COMPONENT(LevelViewScriptBattle) {
    c.base<LevelViewScript>();
    c.field("enemyHoleObject", &LevelViewScriptBattle::enemyHoleObject);
    c.field("areaLeftBottomHolder", &LevelViewScriptBattle::areaLeftBottomHolder);
    c.field("areaRightTopHolder", &LevelViewScriptBattle::areaRightTopHolder);
}

namespace {

using D = QKEventDispatcher;

// Panels of a round's end during which nothing comes back.
constexpr const char* kHoldingPanels[] = {"PanelDialog", "PanelSuperRevive"};

// The std::any must hold exactly a T*; another pointer type, a null or a destroyed object gives
// null, and the handlers then do nothing.
template <class T> T* payload(const std::any& d) {
    auto* const* p = std::any_cast<T*>(&d);
    return p && *p && !(*p)->isDestroyed() ? *p : nullptr;
}

std::string enemyName(int id) {
    const std::string key = std::to_string(id);
    if (auto row = db::enemy_name_db(key)) return row->name;
    kestle::Log::error("LevelViewScriptBattle: enemy_name_db has no row " + key + ", the hole is named by its number");
    return "对手" + key;
}

} // namespace

void LevelViewScriptBattle::onBegin() {
    initEnemyHole();
    D::RegisterEvent("MSG_DUI_ZHAN_START", this, [this](const std::any&) { onMsgDuiZhanStart(); });
    // From the start: objects the computer holes swallow before the battle come back too.
    D::RegisterEvent("MSG_ENEMY_OBJECT_EATED_SUCCESSED", this, [this](const std::any& d) {
        if (auto* o = payload<EatableObjectScriptBattle>(d)) onMsgEnemyObjectEatedSuccessed(*o);
    });
    upkeepTimer_ = Timer::callLoop(1.0f, [this] { onUpkeepTick(); }, Timer::Owner(&gameObject()));
}

void LevelViewScriptBattle::onRemoved() {
    loopTimer.stop();
    upkeepTimer_.stop();
    // Holes swallowed by the player sit under the player's hole, which outlives the view.
    for (const auto& h : enemyHoleObjectList)
        if (auto* hole = h.get(); hole && !hole->transform().isChildOf(&transform())) kestle::destroy(&hole->gameObject());
}

glm::vec3 LevelViewScriptBattle::randomAreaPoint() const {
    auto* lb = areaLeftBottomHolder.get();
    auto* rt = areaRightTopHolder.get();
    if (!lb || !rt) return glm::vec3(0.0f);
    const glm::vec3 a = lb->transform().position(), b = rt->transform().position();
    return {float(Tools::random(int(a.x), int(b.x))), 0.0f, float(Tools::random(int(a.z), int(b.z)))};
}

void LevelViewScriptBattle::initEnemyHole() {
    auto* model = enemyHoleObject.get();
    if (!model || !areaLeftBottomHolder || !areaRightTopHolder) {
        kestle::Log::error("LevelViewScriptBattle: " + name() + " lacks its computer-hole template or area markers");
        return;
    }
    const int n = Tools::random(7, 12);
    for (int i = 0; i < n; ++i) {
        auto* obj = kestle::instantiate(*model, &gameObject(), false);
        auto* hole = obj ? obj->getComponent<enemyHoleRealScript>() : nullptr;
        if (!hole) {
            kestle::Log::error("LevelViewScriptBattle: the computer-hole template has no enemyHoleRealScript");
            if (obj) kestle::destroy(obj);
            return;
        }
        obj->setActive(true);
        obj->transform().setLocalPosition(randomAreaPoint());
        hole->enemyLv = Tools::random(0, 1);
        // The index is the key in killedEnemyDict, so it must be unique per hole. Name rows count
        // from 1, so index 0 takes row 1.
        hole->index = i;
        hole->enemyName = enemyName(i + 1);
        hole->stageRef = stageRef;
        enemyHoleObjectList.emplace_back(hole);
    }
    kestle::Log::info("battle: " + std::to_string(n) + " computer holes on " + name());
}

// The hole list keeps its swallowed members and the dictionary holds an index once, so 9 holes
// with 2 of them dead leave 7.
int LevelViewScriptBattle::getLeftEnemyCount() const {
    return static_cast<int>(enemyHoleObjectList.size()) - static_cast<int>(killedEnemyDict.size());
}

void LevelViewScriptBattle::sendEnemyCount() const { D::DispatchEvent("MSG_REFRESH_ENEMY_COUNT", getLeftEnemyCount()); }

void LevelViewScriptBattle::sendPlayerKillCount() const {
    D::DispatchEvent("MSG_REFRESH_PLAYER_KILL_ENEMY_COUNT", playerKillCount());
}

// --- the clock -----------------------------------------------------------------------------

void LevelViewScriptBattle::onMsgDuiZhanStart() {
    // Only a round that is not started sets the clock going; a repeated message just sends the
    // counts and the rank list again.
    if (!bStarted) {
        restartCalculateTime();
        registerBattleHandlers();
        bStarted = true;
        kestle::Log::info("battle: the clock runs, " + std::to_string(maxTimeCount - goneTimeCount) + " s");
    }
    sendEnemyCount();
    sendPlayerKillCount();
    refreshRankData();
}

void LevelViewScriptBattle::registerBattleHandlers() {
    // bStarted goes back to false when the mode chooser shows, so a later start comes through here
    // again. This flag keeps the handlers from being registered a second time.
    if (battleHandlersRegistered_) return;
    battleHandlersRegistered_ = true;
    D::RegisterEvent("MSG_ENEMY_HOLE_KILLED_PREPARE", this, [this](const std::any& d) {
        if (auto* h = payload<enemyHoleRealScript>(d)) onMsgEnemyHoleKilledPrepare(*h);
    });
    D::RegisterEvent("MSG_ENEMY_HOLE_KILLED", this, [this](const std::any& d) {
        if (auto* h = payload<enemyHoleRealScript>(d)) onMsgEnemyHoleKilled(*h);
    });
    D::RegisterEvent("MSG_PLAYER_KILL_ENEMY_HOLE", this, [this](const std::any& d) {
        if (auto* h = payload<enemyHoleRealScript>(d)) onMsgPlayerKillEnemyHole(*h);
    });
    D::RegisterEvent("MSG_BATTLE_GAME_REVIVE", this, [this](const std::any&) { onMsgBattleGameRevive(); });
    D::RegisterEvent("MSG_DUI_ZHAN_PAUSE_LEFT_TIME", this, [this](const std::any&) { onMsgDuiZhanPauseLeftTime(); });
    D::RegisterEvent("MSG_MODE_CHOOSE_UI_SHOWING", this, [this](const std::any&) { onMsgModeChooseUiShowing(); });
    D::RegisterEvent("MSG_JOY_STICKER_BEGIN", this, [this](const std::any&) { onMsgJoyStickerBegin(); });
}

void LevelViewScriptBattle::restartCalculateTime() {
    // The old loop is stopped first, so that two do not count at once. goneTimeCount is left
    // alone: a clock stopped at 40 s goes on from there.
    loopTimer.stop();
    loopTimer = Timer::callLoop(1.0f, [this] { onClockTick(); }, Timer::Owner(&gameObject()));
}

void LevelViewScriptBattle::onClockTick() {
    if (!bStarted) return;
    ++goneTimeCount;
    // With 120 s, the tick that makes goneTimeCount 119 posts one second left, and the next one
    // posts the no-time message.
    const int left = maxTimeCount - goneTimeCount;
    if (left > 0) {
        D::DispatchEvent("MSG_REFRSH_DUI_ZHAN_LEFT_TIME", Tools::formatTime(left));
        return;
    }
    if (bRoundLost && !timedOut_) return; // the player was swallowed first
    // Both flags are set before the message, so its handlers already see a lost round. timedOut_
    // tells this loss from one by swallowing; while the loop runs on after a timeout, each tick
    // sends the message again.
    bRoundLost = timedOut_ = true;
    D::DispatchEvent("MSG_DUI_ZHAN_NON_LEFT_TIME");
}

// By itself this leaves bStarted true, so neither the joystick nor another start message restarts
// the clock; the revive does.
void LevelViewScriptBattle::onMsgDuiZhanPauseLeftTime() { loopTimer.stop(); }

void LevelViewScriptBattle::onMsgModeChooseUiShowing() {
    if (!bStarted) return;
    loopTimer.stop();
    bStarted = false;
}

void LevelViewScriptBattle::onMsgJoyStickerBegin() {
    if (bStarted) return;
    bStarted = true;
    restartCalculateTime();
}

void LevelViewScriptBattle::onMsgBattleGameRevive() {
    goneTimeCount = 0;
    // Cleared with the clock: if bRoundLost alone stayed set, the next swallowing or timeout would
    // report nothing.
    bRoundLost = timedOut_ = false;
    restartCalculateTime();
    kestle::Log::info("battle: revived, " + std::to_string(maxTimeCount) + " s");
}

// --- kills ---------------------------------------------------------------------------------

void LevelViewScriptBattle::onMsgPlayerKillEnemyHole(enemyHoleRealScript& killed) {
    // One entry for each kill, so a hole swallowed again after its revival counts twice for the
    // player, while the dictionary keeps one entry per index.
    playerKilledEnemyList.emplace_back(&killed);
    killedEnemyDict.try_emplace(killed.index, &killed);
    sendPlayerKillCount();
    sendEnemyCount();
    refreshRankData();
}

void LevelViewScriptBattle::onMsgEnemyHoleKilledPrepare(enemyHoleRealScript& victim) {
    victim.bEated = true;
    auto& t = victim.transform();
    tween::kill(t);
    victim.gameObject().setParent(&gameObject(), true);
    kestle::Handle<enemyHoleRealScript> h(&victim);
    tween::localJump(t, {0, battle::kSwallowDepth, 0}, battle::kSwallowJumpHeight, 1, battle::kSwallowSeconds)
        ->onComplete([h] {
            auto* v = h.get();
            if (!v) return;
            v->stopMove();
            v->gameObject().setActive(false);
        });
    // Until this is true the upkeep tick does not count the hole's delay down.
    victim.bCanRevive = true;
    D::DispatchEvent("MSG_ENEMY_HOLE_KILLED", &victim);
}

void LevelViewScriptBattle::onMsgEnemyHoleKilled(enemyHoleRealScript& victim) {
    if (killedEnemyDict.count(victim.index)) return;
    killedEnemyDict.emplace(victim.index, &victim);
    sendEnemyCount();
    refreshRankData();
}

void LevelViewScriptBattle::onMsgEnemyObjectEatedSuccessed(EatableObjectScriptBattle& object) {
    enemyEatedObjectList.emplace_back(&object);
}

// --- upkeep --------------------------------------------------------------------------------

void LevelViewScriptBattle::onUpkeepTick() {
    // While one of these panels is open the whole tick is skipped, so the delays stand still
    // instead of running on.
    for (const char* panel : kHoldingPanels)
        if (Director::findPanelByName(panel)) return;
    if (!killedEnemyDict.empty()) {
        // Indexes are gathered here and erased after the loop, since erasing inside it would
        // invalidate the iterator in use.
        std::vector<int> back;
        for (auto& [index, h] : killedEnemyDict) {
            auto* hole = h.get();
            if (!hole) {
                back.push_back(index); // gone for good: no longer counted as dead
                continue;
            }
            if (!hole->bCanRevive) continue;
            // A delay of 5 ends on the fifth tick. If revive() refuses, the hole stays in the
            // dictionary and is tried again on the next tick.
            if (--hole->reviveCountDown <= 0 && hole->revive()) back.push_back(index);
        }
        for (int index : back) killedEnemyDict.erase(index);
        sendEnemyCount();
    }
    // Walked from the end, so erasing an entry shifts only those already visited.
    for (size_t i = enemyEatedObjectList.size(); i-- > 0;) {
        auto* object = enemyEatedObjectList[i].get();
        // A countdown of 30 is passed over 29 times, and the object returns on the 30th tick. A
        // handle whose object is gone skips the reset and is just erased.
        if (object && --object->reviveCountDown > 0) continue;
        if (object) object->resetEnable();
        enemyEatedObjectList.erase(enemyEatedObjectList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// --- rank ----------------------------------------------------------------------------------

void LevelViewScriptBattle::refreshRankData() {
    rankList.clear();
    // The object list holds just those not yet put back, so this can turn false again as they
    // return.
    const bool lively = playerKillCount() <= 2 && enemyEatedObjectList.size() > 3;
    for (const auto& h : enemyHoleObjectList) {
        auto* hole = h.get();
        if (!hole) continue;
        // A livened count is also written back to the hole, so later lists start from it.
        rankItem row{hole->index, hole->killCount, hole->enemyName};
        // While the player is far behind, the computer holes' counts liven up.
        if (lively && Tools::randomEnable(50)) row.killCount = hole->killCount = Tools::random(5);
        rankList.push_back(row);
    }
    rankList.push_back({rankItem::kPlayerIndex, playerKillCount(), rankItem::kPlayerName});
    // Highest count first. The sort is stable and the player's row was added last, so on equal
    // counts the holes stand above the player: holes with 2 and 0 and a player with 2 give hole,
    // player, hole.
    std::stable_sort(rankList.begin(), rankList.end(),
                     [](const rankItem& a, const rankItem& b) { return a.killCount > b.killCount; });
    // The payload is a copy: later refreshes do not change a list already sent.
    D::DispatchEvent("MSG_REFRSH_RANK_DATA", rankList);
}

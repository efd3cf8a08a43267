// The stage view of the battle mode (13): the player's hole against 7 to 12 computer
// holes (enemyHoleRealScript) on one view for 120 s of clock time.
//
// When the view starts it creates the computer holes at random points of its area
// (bounded by two markers) and starts a 1 s upkeep tick for its whole life: dead holes
// come back after their revive delay and objects the computer holes swallowed come back
// after their countdown (30 ticks). The first "MSG_DUI_ZHAN_START" (the panel, at the
// first touch) starts the clock and the battle handlers. Each clock second posts the
// time left ("MSG_REFRSH_DUI_ZHAN_LEFT_TIME", "mm:ss") or "MSG_DUI_ZHAN_NON_LEFT_TIME",
// which the stage controller answers with "MSG_DUI_ZHAN_PAUSE_LEFT_TIME" and the revive
// offer; "MSG_BATTLE_GAME_REVIVE" gives a full clock again.
//
// The view counts the player's kills and the holes alive, and builds the rank list
// (the computer holes and the player's row, index 999 named "我", by kill count).
#pragma once
#include "modes/battle/rankItem.h"

#include "gameplay/stage/LevelViewScript.h"

#include "framework/timer/Timer.h"
#include "platform/kestle/GameObject.h"

#include <glm/glm.hpp>

#include <map>
#include <vector>

class enemyHoleRealScript;
class EatableObjectScriptBattle;

class LevelViewScriptBattle : public LevelViewScript {
public:
    kestle::Handle<kestle::GameObject> enemyHoleObject;
    kestle::Handle<kestle::GameObject> areaLeftBottomHolder, areaRightTopHolder;
    std::vector<kestle::Handle<enemyHoleRealScript>> enemyHoleObjectList;
    std::map<int, kestle::Handle<enemyHoleRealScript>> killedEnemyDict;
    std::vector<kestle::Handle<enemyHoleRealScript>> playerKilledEnemyList;
    std::vector<int> skinEnemyList;
    std::vector<rankItem> rankList;
    std::vector<kestle::Handle<EatableObjectScriptBattle>> enemyEatedObjectList;
    bool bStarted = false;
    int goneTimeCount = 0;
    int maxTimeCount = 120;
    Timer loopTimer;
    // The round is lost (the player's hole swallowed, or the clock out) and not revived
    // yet: set by the first computer hole that swallows the player or the first no-time
    // tick, cleared by the revive. Later touches and a clock running out after a kill
    // report nothing more, so a round ends once, with one revive offer.
    bool bRoundLost = false;

    void onBegin() override;
    void onRemoved() override;

    void initEnemyHole();
    void addSkinEnemyList(int index) { skinEnemyList.push_back(index); }
    int getSkinEnemyCount() const { return static_cast<int>(skinEnemyList.size()); }
    int getLeftEnemyCount() const;
    bool isStarted() const { return bStarted; }
    int playerKillCount() const { return static_cast<int>(playerKilledEnemyList.size()); }

    // A random whole point of the area at height 0, in world space (the markers' world x
    // and z truncated).
    glm::vec3 randomAreaPoint() const;

    void restartCalculateTime();
    void onClockTick();
    void onUpkeepTick();
    void refreshRankData();

    void onMsgDuiZhanStart();
    void onMsgEnemyHoleKilledPrepare(enemyHoleRealScript& victim);
    void onMsgEnemyHoleKilled(enemyHoleRealScript& victim);
    void onMsgEnemyObjectEatedSuccessed(EatableObjectScriptBattle& object);
    void onMsgPlayerKillEnemyHole(enemyHoleRealScript& killed);
    void onMsgBattleGameRevive();
    void onMsgDuiZhanPauseLeftTime();
    void onMsgModeChooseUiShowing();
    void onMsgJoyStickerBegin();

private:
    void registerBattleHandlers();
    void sendEnemyCount() const;
    void sendPlayerKillCount() const;
    bool battleHandlersRegistered_ = false;
    bool timedOut_ = false;
    Timer upkeepTimer_;
};

// mgrGame: the player's progression, one static state per process.
//
// Holds the mode in use, the current stage of every mode, the hole levels per mode,
// the big-number money with one wallet per mode, and the small stored switches and
// counters. The persistent part is `currSaveInfo` (save key "mgrGame"); everything
// else is state of the current run with fixed values at launch (resetStatics).
//
//   mgrGame::loadRecord();                 // at start-up, after the save record
//   mgrGame::setUsingModeId(GAME_MODE_TYPE::FishBoss);
//   int id = mgrGame::getCurrStageId();    // mode x 5000 + n
//   mgrGame::addPlayerMoney(mgrGame::adaptItemMoneyPrice(25, "K"));
//
// Statistics (stage ends, level-up points) go through ProgressStatistics, which the
// game statistics service plugs into. Sounds go through progress::support::playSound.
//
// Files: mgrGame.cpp (record, modes, stages), mgrGamePlayerMoney.cpp (the player's
// money and wallets), mgrGameLevels.cpp (hole levels, upgrades, modes 18/19, shooter),
// mgrGameMoney.cpp (money arithmetic), mgrGameSaveInfo.cpp (the saved JSON).
#pragma once
#include "progress/ItemMoney.h"
#include "progress/mgrGameMoney.h"
#include "progress/mgrGameSaveInfo.h"

#include "framework/config/db.h"
#include "framework/event/IEventListener.h"
#include "platform/kestle/Component.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kestle { class GameObject; }

class mgrGame : public kestle::Behaviour, public mgrGameMoney, public IEventListener {
public:
    using SaveInfo = mgrGameSaveInfo;

    // A value record that other screens send as a message payload; unused here.
    struct CommonParamObjectStruct {
        int32_t paramInt1 = 0, paramInt2 = 0, paramInt3 = 0;
        int64_t paramLong1 = 0, paramLong2 = 0, paramLong3 = 0;
        bool paramBool1 = false, paramBool2 = false, paramBool3 = false;
        std::string paramString1, paramString2, paramString3, paramString4;
        kestle::Handle<kestle::GameObject> paramGO1, paramGO2, paramGO3;
        glm::vec3 paramVe31{0.0f}, paramVe32{0.0f}, paramVe33{0.0f};
    };

    bool isListenerValid() override { return true; }

    // Starts from an all-zero record, loads it, and runs refreshTimer every second for
    // as long as this behaviour lives.
    void start() override;

    // --- state of the current run (values at launch in resetStatics) ---------------
    static SaveInfo currSaveInfo;
    static int32_t usingModeId;             // -1 until a mode starts
    static constexpr int32_t modeStageIdGap = 5000;
    static bool bPauseTimer;
    static int64_t lastShowUpgradeUiTime, lastShowOutputMoneyExtralUiTime, lastHitStageAdScaleAreaTime,
        lastHitStageAdCapacityAreaTime, lastHitStageAdSpeedAreaTime, lastHitStageAdAddTimeAreaTime,
        lastHitStageAdPrizeAreaTime;
    static int32_t alertedChestCount;
    static float fChestAlertTime;
    static std::array<int32_t, 3> chestDialgList;
    static float fEggAlertTime;
    static int32_t freeSkinAlertCount;
    static float fResultSucBtnRecoverTime;
    static int32_t donutCameraStep;
    static std::map<int32_t, bool> donutAdTipLookFlagDict;
    static bool bStartSmallManMode, bStartUFO, bShootCoinStartedCurrStage;
    static bool bMainGameEatedPrizeBox;

    // Hole-level state of the run.
    static int32_t fishBossStagingAppendHoleScaleLevel, fishBossStagingAppendHoleSpeedLevel;
    static int32_t maxSpeedLevelInConfig;
    static int32_t holeScaleLevelSmallMan, holeSpeedLevelSmallMan, iExpSmallMan, iScoreSmallMan,
        alertedAddTimeSmallManCount;
    static int32_t holeScaleLevelUFO, holeSpeedLevelUFO, iExpUFO, iScoreUFO;
    static int32_t iEnergyUFO, iRunTimeUFO;
    static progress::OrderedDict<std::string, int32_t> shootScaleLevelModeDict, shootSpeedLevelModeDict;

    // Every static back to its launch value and the record to all zeros.
    static void resetStatics();

    // --- record and tick ----------------------------------------------------------
    static void loadRecord();
    static void saveRecord();
    static void refreshTimer();
    static void tryInitModeLvData();
    static void tryResetModeRealLv(bool bAllZero);
    // Save key of the record, and the key an unreadable record is kept under before
    // a fresh record replaces it.
    static constexpr const char* SAVE_KEY = "mgrGame";
    static constexpr const char* UNREADABLE_SAVE_KEY = "mgrGame_unreadable";

    // --- modes and stages -----------------------------------------------------------
    static int getUsingModeId() { return usingModeId; }
    static void setUsingModeId(int modeId);
    static int getCurrStageId();
    static int getShowingStageId(int stageId = 0);
    static db_d::RowRef<db_d::stage_view_db> getStageViewDataByStageId(int stageId);
    static void finishStage(int stageId);
    static void resetStage(int stageId, bool bSuccess);
    static void resetCurrentStage(int stageId, int mode);
    static void _debugSetCurrentStage(int stageId, int mode);
    static void setCurrDuiZhanStageIdByMapId(int mapId);
    static void addStageAttemptCount(int stageId, int count);
    static int getStageAttemptCount(int stageId);

    // --- stamps and small stored values --------------------------------------------
    static void markShowUpgradeTime();
    static void markShowOutputMoneyExtralTime();
    static void markHitStageAdScaleAreaTime();
    static void markHitStageAdSpeedAreaTime();
    static void markHitStageAdCapacityAreaTime();
    static void markHitStageAdAddTimeAreaTime();
    static void markHitStageAdPrizeAreaTime();
    static void setBigScaleView(bool value);
    static bool getBigScaleView() { return currSaveInfo.bBigScaleView; }
    static void setHoleAdIndex(int index);
    static int getHoleAdIndex() { return currSaveInfo.curHoleAdIndex; }
    static void addPlayedMainGameCount(int count);
    static int getPlayedMainGameCount() { return currSaveInfo.playedMainGameCount; }
    static void addMainGameGotKeyCount(int addCount);
    static int getMainGameGotKeyCount() { return currSaveInfo.mainGameGotKeyCount; }
    static void cleanMainGameGotKey();

    // --- the player's money and the per-mode wallets --------------------------------
    // The live record (callers read it and do not change it).
    static ItemMoney& getPlayerItemMoney();
    static bool isPlayerItemMoneyEnough(const ItemMoney& money);
    static void addPlayerMoney(const ItemMoney& itemMoney);
    static void subPlayerMoney(const ItemMoney& itemMoney);
    static void syncPlayerMoneyToModeMoney();
    static void syncModeMoneyToPlayerMoney();
    static void cleanGameMode18Coin();
    static void cleanGameMode19Coin();

    // --- hole levels of the mode in use ---------------------------------------------
    static int getHoleRealSpeedLevel();
    static int getHoleSpeedLevel();
    static int getHoleRealScaleLevel();
    static int getHoleScaleLevel();
    static int getHoleRealCapatictyLevel();
    static int getHoleCapatictyLevel();
    static int getHoleRealTimerLevel();
    static int getHoleTimerLevel();
    static int getHoleRealPowerLevel();
    static int getHolePowerLevel();

    static float getHoleSpeed();
    static float getHoleCapaticty();
    static float getHoleScale();
    static float getHoleScaleTornadoRot();

    static void upgradeHoleSpeedLevel(int addLv);
    static void upgradeHoleCapacityLevel(bool bIgnoreCost = false);
    static void upgradeHoleScaleLevel(bool bIgnoreCost, int addLv);
    static void upgradeHoleTimeLevel(bool bIgnoreCost, int addLv);
    static void upgradeHolePowerLevel(bool bIgnoreCost, int addLv);
    static void setHoleRealScaleLevel(int level);
    static void addFishBossStagingAppendHoleScaleLevel(int addLv);
    static void resetFishBossStagingAppendHoleScaleLevel();
    static void addFishBossStagingAppendHoleSpeedLevel(int addLv);
    static void resetFishBossStagingAppendHoleSpeedLevel();

    // Shooter mode unit levels (not saved).
    static void cleanShootSavedLevelInfo();
    static int getShootScaleLevel();
    static int getShootSpeedLevel();
    static void upgradeShootBiggerUnitLevel(bool bIgnoreCost, int addLv);
    static void upgradeShooFasterUnitLevel(bool bIgnoreCost, int addLv);

    // Small-man (18) and flying-saucer (19) runs.
    static void cleanMode18Attr();
    static void cleanMode18Exp();
    static void addMode18Exp(int addCount);
    static void addMode18Score(int addCount);
    static void cleanMode19Attr();
    static void cleanMode19Exp();
    static void addMode19Exp(int addCount);
    static void addMode19Score(int addCount);

    // Boss-fight family: in-stage levels survive mode changes, staging bonuses apply.
    static bool isFishBossFamilyMode(int modeId);

    // Permanent skin speed bonus of modes 26 and 28 (added to the hole speed).
    static float getSkinForeverAddSpeed();
};

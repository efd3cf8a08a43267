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
// mgrGameMoney.cpp (money arithmetic), mgrGameSaveInfo.cpp (the saved JSON),
// mgrGameSkins.cpp (skins and permanent bonuses), mgrGameChests.cpp (chests and the
// chest offer), mgrGameEnergy.cpp (energy, the saucer's energy, scores),
// mgrGameSounds.cpp (rate-limited sounds, vibration, pooled effects).
//
// Panels (chest, egg, got-new-skin) open by class name through ProgressPanels.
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
#include <vector>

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
    void onBegin() override;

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

    // --- skins (mgrGameSkins.cpp) ----------------------------------------------------
    // Owned: in the unlocked-skin set, or unlocked in the skin's record (skins owned
    // from the start are marked only there). Shop, picks and bonus sums all ask this.
    static bool isUnlockedSkinId(int skinId);
    static bool isUsingSkinId(int skinId);
    static void setUsingSkinId(int skinId);
    // The skin the hole wears now (mode 18 buff skin, mode 26 prize-box pick, else the
    // selected one); the prize-box pick draws again on every call.
    static int getUsingSkinId();
    static std::optional<SkinInfo> getSkinInfo(int skinId);
    static void unlockSkinById(int skinId);
    static void unlockSkin(int skinId);
    static void addSkinAdedCount(int skinId, int count);
    static std::vector<int> getUnlockedSkinIdList();
    static bool isAllSkinUnlocked();
    static int getUnlockedSkinIdCount();
    static int getRandomLockSkinId();
    static int getRandomUnlockLockSkinId();
    static int getRandomPrizeGotLockSkinId();
    static std::vector<int> getLockAdGotSkinIdList();
    static int getRandomAdGotSkinId();
    static int getLockPlayedGotSkinId();
    static void addSkinPlayedMainGameCount(int skinId, int addCount);
    static int getSkinPlayedMainGameCount(int skinId);
    static int getRandomEnemySkinId();
    static std::optional<std::string> getSkinObjectPoolKey(int skinId);
    static void getLaunchReward();
    static bool isGotLaunchReward() { return currSaveInfo.bReceivedLaunchReward; }
    static constexpr int LAUNCH_REWARD_SKIN_ID = 603;
    static constexpr int MODE18_BUFF_SKIN_ID = 618;

    // Permanent bonuses of owned skins and watched gifts, modes 26 and 28 only.
    static int getSkinForeverAddTime();
    static float getSkinForeverAddSpeed();
    static float getSkinForeverAddPower();
    static int getForeverAddTime();
    static int getForeverAddTimeByGiftId(int giftId);

    // --- chests and the chest offer (mgrGameChests.cpp) -------------------------------
    static int64_t getChest1DialogOpenTime() { return currSaveInfo.chest1OpenTime; }
    static int64_t getChest2DialogOpenTime() { return currSaveInfo.chest2OpenTime; }
    static int64_t getChest3DialogOpenTime() { return currSaveInfo.chest3OpenTime; }
    static void setChest1DialogOpenTime(int64_t openTime);
    static void setChest2DialogOpenTime(int64_t openTime);
    static void setChest3DialogOpenTime(int64_t openTime);
    static void reduceChest1DialogOpenTime(int64_t reduceTime);
    static void reduceChest2DialogOpenTime(int64_t reduceTime);
    static void reduceChest3DialogOpenTime(int64_t reduceTime);
    // Offers a chest when its time window has come; true when the chest panel opened.
    static bool tryAlertChestDialog();
    static void removeChestIdFromAlertCountsDict(int chestId);
    static int getChestIdToAlertCount(int chestId);
    static int getChestAlertedCount() { return alertedChestCount; }
    static bool tryAlertEggDialog();

    // --- energy, the saucer's energy and scores (mgrGameEnergy.cpp) -------------------
    static constexpr int64_t ENERGY_INFINITE_SECONDS = 86400;
    static void setStageMaxEnergy(int stageId, int energy, float energyRatio);
    static int getStageMaxEnergy(int stageId);
    static float getStageMaxEnergyRatio(int stageId);
    static void markStartEnergyInfinite();
    static bool isEnergyInfiniteValiding();
    static int64_t getEnergyInfiniteStartTime() { return currSaveInfo.lastEnergyInfiniteTime; }
    static int getEnergyInfiniteCopCount();
    static int getEnergyInfiniteAdLookedCount() { return currSaveInfo.energyInfiniteAdLookedCount; }
    static void addEnergyInfiniteAdLookedCount(int value);
    static int getCurUFOEnergyReduceSpeed();
    // Between 0 and 100.
    static void addUFOEnergy(int addCount);

    static void addSumScore(int score);
    static int getSumScore() { return currSaveInfo.sumScore; }
    static void setCurrScore(float score);
    static float getCurrScore() { return currSaveInfo.currScore; }
    static void setCurrscore(float score);
    static std::string getSumOfCurrscore();
    static void addVerrinPower(int iEatType);
    static int getVerrinPowerByType(int iEatType);
    static void cleanVerrinAttr() { iVerrinPower = 0; }
    static int32_t iVerrinPower;
    static constexpr std::array<int32_t, 3> verrinEatPriceList{79, 99, 199};

    // --- sounds, vibration and pooled effects (mgrGameSounds.cpp) ---------------------
    // Wall-clock milliseconds before which each sound does not play again.
    static int64_t lastPlayEatedSoundTime2, lastPlayEatedSoundTime, lastPlayDropSoundTime,
        lastPlayGetMoneySoundTime;
    static void playEatedSound2();
    static void playEatedSound();
    static void playDropSound();
    static void playGetMoneySound();
    static void vibrate(const std::string& intensity = "");
    static void setVibrateEnable(bool value);
    static bool getVibrateEnable();
    static std::string getEffectPoolKey(const std::string& path);
    static void playEffectByPath(const std::string& effPath, float dur, const glm::vec3& pos, float scale,
                                 const std::string& soundId);
    static void tryPoolBack(float dur, const std::string& path, const kestle::Handle<kestle::GameObject>& item);
};

// The saved progress record (save key "mgrGame"). The member order below is the
// order of the members in the saved JSON object and must not change; the names are
// the JSON member names, spelling included (`holeCapatictyLevel`).
//
// Maps that may be missing from an old record are optional: loading tells "absent"
// from "present but empty" when it repairs the record (an absent level map is seeded
// from the old global level, an empty one is left alone).
#pragma once
#include "progress/EnergyInfo.h"
#include "progress/ItemMoney.h"
#include "progress/OrderedDict.h"
#include "progress/SkinInfo.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct mgrGameSaveInfo {
    template <class V>
    using Dict = progress::OrderedDict<std::string, V>;
    using LevelDict = std::optional<Dict<int32_t>>;

    int32_t stageId = 0;
    std::optional<Dict<std::string>> modeToStageIdDict;
    std::optional<Dict<std::vector<float>>> modeToScoreDict;
    std::optional<Dict<ItemMoney>> modeToPlayerItemMoneyDict;
    int32_t energyInfiniteAdLookedCount = 0;
    int64_t lastEnergyInfiniteTime = 0;
    int64_t lastAutoAlertLimitLessStackTime = 0;
    int32_t usingSkinId = 0;
    std::optional<Dict<bool>> unlockedSkinIdDict;
    int32_t sumScore = 0;
    float currScore = 0.0f;
    int32_t holeSpeedLevel = 0;
    int32_t holeCapatictyLevel = 0;
    int32_t holeScaleLevel = 0;
    int32_t holeTimeLevel = 0;
    int32_t holePowerLevel = 0;
    int32_t holeRealSpeedLevel = 0;
    int32_t holeRealCapatictyLevel = 0;
    int32_t holeRealScaleLevel = 0;
    int32_t holeRealTimeLevel = 0;
    int32_t holeRealPowerLevel = 0;
    LevelDict holeSpeedLevelModeDict;
    LevelDict holeCapatictyLevelModeDict;
    LevelDict holeScaleLevelModeDict;
    LevelDict holeTimeLevelModeDict;
    LevelDict holePowerLevelModeDict;
    LevelDict holeRealSpeedLevelModeDict;
    LevelDict holeRealCapatictyLevelModeDict;
    LevelDict holeRealScaleLevelModeDict;
    LevelDict holeRealTimeLevelModeDict;
    LevelDict holeRealPowerLevelModeDict;
    bool bVibrate = false;
    std::optional<ItemMoney> playerItemMoney;
    int64_t chest1OpenTime = 0;
    int64_t chest2OpenTime = 0;
    int64_t chest3OpenTime = 0;
    std::optional<Dict<int32_t>> chestIdToAlertCountsDict;
    int32_t playedMainGameCount = 0;
    std::optional<Dict<SkinInfo>> skinInfoDict;
    std::optional<Dict<int32_t>> stageAttemptDict;
    std::optional<Dict<EnergyInfo>> stageMaxEnergyDict;
    bool bBigScaleView = false;
    int32_t curHoleAdIndex = 0;
    int32_t mainGameGotKeyCount = 0;
    bool bReceivedLaunchReward = false;

    bool operator==(const mgrGameSaveInfo&) const = default;

    // The saved JSON object, all 45 members in field order.
    nlohmann::ordered_json toJson() const;
    // Reads a record. Members that are missing stay at their zero value. A member of
    // the wrong shape is left at its zero value and named in `badMembers`; the rest of
    // the record is still read. Throws nlohmann::json::exception when `text` is not a
    // JSON object.
    static mgrGameSaveInfo fromJson(const std::string& text, std::vector<std::string>* badMembers = nullptr);
};

// JSON helpers shared by the saved records of this folder.
namespace progress::json {
// A 32-bit float written in its shortest decimal form (1.235f -> 1.235, not
// 1.2350000143051147), which reads back to the same float.
nlohmann::ordered_json floatValue(float v);
// Appends `key` as a quoted JSON member name.
void appendKey(std::string& out, const std::string& key);
}

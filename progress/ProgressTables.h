// The configuration-table reads of the progress state, in one place: row lookups by
// key, table walks in table order, and row counts. Each answers nothing or 0 when the
// configuration has not loaded or the row is missing.
#pragma once
#include "framework/config/db.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace progress::tables {

// Stage views.
int stageViewCount();
std::vector<db_d::RowRef<db_d::stage_view_db>> stageViewRows(); // table order
int stagePointIdOffset(); // stage_view_id_rule_config_db["1"].pointId

// Skins (rows whose id is not a number are left out).
struct SkinRow {
    int id = 0;
    bool bDefaultOwn = false;
    int addType = 0;
    int addCount = 0;
    int pointEventId = 0;
    bool bAd = false;
    int needAdCount = 0;
    bool bPlayedGot = false;
    int playedCount = 0;
    bool bPrizeGot = false;
    bool bEnemy = false;
};
std::vector<SkinRow> skinRows(); // table order
bool hasSkinRow(int skinId);
std::optional<SkinRow> skinRow(int skinId);

// Hole level tables.
enum class Attr { Speed, Capacity, Scale, Time, Power };
bool hasLevelRow(Attr attr, int level);
int levelRowCount(Attr attr);
int maxSpeedLevelId(); // the largest id of hole_speed_db, from 0
std::optional<float> holeSpeed(int level);
std::optional<float> holeCapacity(int level);
struct ScaleRow {
    float scale = 0, tornadoRot = 0;
    int upgradeNeedExp = 0, mode18SpeedLevel = 0, mode19UpgradeNeedExp = 0, mode19SpeedLevel = 0,
        fishBossAppendSpeedLv = 0;
};
std::optional<ScaleRow> holeScaleRow(int level);
int donutHoleScaleCount();
int levelUpStartPointId(Attr attr); // hole_level_up_point_config_db["1"]
bool hasShootScaleRow(int level);
bool hasShootGapRow(int level);

// Items.
db_d::RowRef<db_d::item_db> itemRow(const std::string& itemId);
std::vector<db_d::RowRef<db_d::item_db>> itemRows(); // table order
// item_add_sub_statis_db: the row count and whether reason `index` is an adding reason.
int statisReasonCount();
bool statisReasonIsAdd(int index);

// Regenerating items.
std::vector<db_d::RowRef<db_d::auto_increase_db>> autoIncreaseRows(); // table order
db_d::RowRef<db_d::auto_increase_db> autoIncreaseRow(const std::string& itemId);
int copIncreaseDeltaSwitch();   // db::cop_db b_cop_increase_delta
int copCustomModeRecoverTime(); // db::cop_db custom_mode_recover_time

} // namespace progress::tables

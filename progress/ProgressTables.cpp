// Configuration-table reads of the progress state over the db facade.
#include "progress/ProgressTables.h"

#include "framework/config/db.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>

namespace progress::tables {

namespace {
// Accepts the text only when all of it is one decimal number. "12" and "-5" pass; "", "12a", "
// 12", "+12" and a value beyond int64_t give nothing, because from_chars skips no blanks and the
// end pointer must reach the end of the text.
std::optional<int64_t> number(const std::string& text) {
    int64_t v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}
// Rows are keyed by plain decimal text, so level 7 looks up "7" and would not find a row keyed
// "07".
std::string key(int level) { return std::to_string(level); }
} // namespace

int stageViewCount() { return static_cast<int>(db::stage_view_db_map().size()); }

std::vector<db_d::RowRef<db_d::stage_view_db>> stageViewRows() {
    std::vector<db_d::RowRef<db_d::stage_view_db>> out;
    for (const auto& [k, row] : db::stage_view_db_map()) out.push_back(row);
    return out;
}

// The rule table is read through its single row "1". A result of 0 can mean a missing row or a
// stored 0; callers cannot tell them apart.
int stagePointIdOffset() {
    auto row = db::stage_view_id_rule_config_db("1");
    return row ? row->pointId : 0;
}

namespace {
// The id is passed in because the row keeps it as text: skinRows gives the parsed number, skinRow
// the number it was asked for.
SkinRow skinRowOf(int id, const db_d::skin_template_db& row) {
    SkinRow r;
    r.id = id;
    r.bDefaultOwn = row.bDefaultOwn;
    r.addType = row.addType;
    r.addCount = row.addCount;
    r.pointEventId = row.pointEventId;
    r.bAd = row.bAd;
    r.needAdCount = row.needAdCount;
    r.bPlayedGot = row.bPlayedGot;
    r.playedCount = row.playedCount;
    r.bPrizeGot = row.bPrizeGot;
    r.bEnemy = row.bEnemy;
    return r;
}
} // namespace

std::vector<SkinRow> skinRows() {
    std::vector<SkinRow> out;
    for (const auto& [k, row] : db::skin_template_db_map()) {
        auto id = number(row->id);
        // The range test must precede the cast to int: an id of 2147483648 parses as int64_t but
        // does not fit, so its row is skipped instead of appearing under another id.
        if (!id || *id < INT32_MIN || *id > INT32_MAX) continue;
        out.push_back(skinRowOf(static_cast<int>(*id), *row));
    }
    return out;
}

bool hasSkinRow(int skinId) { return static_cast<bool>(db::skin_template_db(key(skinId))); }

// Finds the row by table key and does not parse the row's own id text, so a row that skinRows
// leaves out for its id can still be answered here.
std::optional<SkinRow> skinRow(int skinId) {
    auto row = db::skin_template_db(key(skinId));
    if (!row) return std::nullopt;
    return skinRowOf(skinId, *row);
}

// Each attribute has its own table, so a new Attr value needs a case here, in levelRowCount and in
// levelUpStartPointId; without one it falls through to the final return and counts as having no
// row.
bool hasLevelRow(Attr attr, int level) {
    switch (attr) {
    case Attr::Speed: return static_cast<bool>(db::hole_speed_db(key(level)));
    case Attr::Capacity: return static_cast<bool>(db::hole_capacity_db(key(level)));
    case Attr::Scale: return static_cast<bool>(db::hole_scale_db(key(level)));
    case Attr::Time: return static_cast<bool>(db::hole_time_db(key(level)));
    case Attr::Power: return static_cast<bool>(db::hole_power_db(key(level)));
    }
    return false;
}

// Counts rows, which equals the highest level only when levels run from 1 without gaps: rows 1, 2
// and 5 give 3.
int levelRowCount(Attr attr) {
    switch (attr) {
    case Attr::Speed: return static_cast<int>(db::hole_speed_db_map().size());
    case Attr::Capacity: return static_cast<int>(db::hole_capacity_db_map().size());
    case Attr::Scale: return static_cast<int>(db::hole_scale_db_map().size());
    case Attr::Time: return static_cast<int>(db::hole_time_db_map().size());
    case Attr::Power: return static_cast<int>(db::hole_power_db_map().size());
    }
    return 0;
}

// Compares ids as numbers, so "10" beats "9", which text order would reverse. Ids that are not
// numbers are passed over, and an empty table gives 0.
int maxSpeedLevelId() {
    int64_t best = 0;
    for (const auto& [k, row] : db::hole_speed_db_map())
        if (auto id = number(row->id)) best = std::max(best, *id);
    // Clamps before narrowing, so an id above INT32_MAX yields INT32_MAX rather than a wrapped
    // value.
    return static_cast<int>(std::min<int64_t>(best, INT32_MAX));
}

// An empty result means no row for the level, which keeps it apart from a row whose speed is 0.
std::optional<float> holeSpeed(int level) {
    auto row = db::hole_speed_db(key(level));
    if (!row) return std::nullopt;
    return static_cast<float>(row->speed);
}

std::optional<float> holeCapacity(int level) {
    auto row = db::hole_capacity_db(key(level));
    if (!row) return std::nullopt;
    return static_cast<float>(row->capacity);
}

std::optional<ScaleRow> holeScaleRow(int level) {
    auto row = db::hole_scale_db(key(level));
    if (!row) return std::nullopt;
    // The values are matched to ScaleRow by position. Five neighbouring fields are ints, so
    // swapping two of them here or in the struct would still compile and mix up their meaning.
    return ScaleRow{row->scale, row->tornadoRot, row->upgradeNeedExp, row->mode18SpeedLevel,
                    row->mode19UpgradeNeedExp, row->mode19SpeedLevel, row->fishBossAppendSpeedLv};
}

int donutHoleScaleCount() { return static_cast<int>(db::donut_hole_scale_db_map().size()); }

// All five start ids are columns of the one row "1"; 0 stands for a missing row as well as an
// unhandled attribute.
int levelUpStartPointId(Attr attr) {
    auto row = db::hole_level_up_point_config_db("1");
    if (!row) return 0;
    switch (attr) {
    case Attr::Speed: return row->holeSpeedStartPointId;
    case Attr::Capacity: return row->holeCapacityStartPointId;
    case Attr::Scale: return row->holeScaleStartPointId;
    case Attr::Time: return row->holeTimeStartPointId;
    case Attr::Power: return row->holePowerStarPointId;
    }
    return 0;
}

bool hasShootScaleRow(int level) { return static_cast<bool>(db::shoot_scale_db(key(level))); }
bool hasShootGapRow(int level) { return static_cast<bool>(db::shoot_gap_db(key(level))); }

db_d::RowRef<db_d::item_db> itemRow(const std::string& itemId) { return db::item_db(itemId); }

std::vector<db_d::RowRef<db_d::item_db>> itemRows() {
    std::vector<db_d::RowRef<db_d::item_db>> out;
    for (const auto& [k, row] : db::item_db_map()) out.push_back(row);
    return out;
}

int statisReasonCount() { return static_cast<int>(db::item_add_sub_statis_db_arr().size()); }

// False covers both a reason that does not add and an index without a row, so check the index
// against statisReasonCount where the difference matters.
bool statisReasonIsAdd(int index) {
    auto row = db::item_add_sub_statis_db(index);
    return row && row->bAddItem;
}

std::vector<db_d::RowRef<db_d::auto_increase_db>> autoIncreaseRows() {
    std::vector<db_d::RowRef<db_d::auto_increase_db>> out;
    for (const auto& [k, row] : db::auto_increase_db_map()) out.push_back(row);
    return out;
}

db_d::RowRef<db_d::auto_increase_db> autoIncreaseRow(const std::string& itemId) { return db::auto_increase_db(itemId); }

// Read from db::cop_db on each call and not cached, so a changed value is seen by the next caller.
int copIncreaseDeltaSwitch() { return db::cop_db::b_cop_increase_delta; }
int copCustomModeRecoverTime() { return db::cop_db::custom_mode_recover_time; }

} // namespace progress::tables

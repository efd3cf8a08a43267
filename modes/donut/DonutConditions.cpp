/*
 * Turns the rows of two condition tables into one common form and finds which of them the
 * swallowed counts have reached. One template filters, converts and sorts for both tables, while a
 * callable passed in copies what only one of them has. A row's index in the sorted list serves as
 * its step number, which is why the order must be settled before any row is tested.
 */
#include "modes/donut/DonutConditions.h"

#include "framework/config/db.h"
#include "platform/kestle/Log.h"

#include <algorithm>
#include <charconv>

namespace donut {

namespace {

// The parse must consume the whole text: "12a", an empty id or a number too large for int is
// logged and sorted as 0, ahead of the positive ids.
int numericId(const std::string& id) {
    int v = 0;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), v);
    if (ec != std::errc() || end != id.data() + id.size()) {
        kestle::Log::warning("donut: condition row id \"" + id + "\" is not a whole number, sorted as 0");
        return 0;
    }
    return v;
}

template <class Row> ConditionRow toCondition(const Row& r) {
    ConditionRow c;
    c.id = r.id;
    c.pairs = {{{r.eatedFlagUniqueId1, r.eatedFlagUniqueNum1},
                {r.eatedFlagUniqueId2, r.eatedFlagUniqueNum2},
                {r.eatedFlagUniqueId3, r.eatedFlagUniqueNum3},
                {r.eatedFlagUniqueId4, r.eatedFlagUniqueNum4},
                {r.eatedFlagUniqueId5, r.eatedFlagUniqueNum5}}};
    return c;
}

template <class Map, class Extra> std::vector<ConditionRow> rowsOf(const Map& table, const std::string& prefab, Extra extra) {
    std::vector<std::pair<int, ConditionRow>> keyed;
    for (const auto& [key, row] : table) {
        if (!row || row->prefabName != prefab) continue;
        ConditionRow c = toCondition(*row);
        extra(*row, c);
        keyed.emplace_back(numericId(c.id), std::move(c));
    }
    // Numeric keys put id "2" before "10", which text order would not; rows with equal keys keep
    // the table's order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ConditionRow> out;
    for (auto& k : keyed) out.push_back(std::move(k.second));
    return out;
}

} // namespace

bool rowHolds(const ConditionRow& row, const FlagCounts& counts) {
    for (const auto& [id, need] : row.pairs) {
        if (id == 0) continue;
        auto it = counts.find(std::to_string(id));
        if (it == counts.end() || it->second < need) return false;
    }
    return true;
}

// Rows in between need not hold: with current 0 and only row 3 of four holding, the scan from the
// end returns 3.
int highestHoldingAbove(const std::vector<ConditionRow>& rows, int current, const FlagCounts& counts) {
    for (int i = static_cast<int>(rows.size()) - 1; i > current && i >= 0; --i)
        if (rowHolds(rows[static_cast<size_t>(i)], counts)) return i;
    return -1;
}

std::vector<ConditionRow> cameraRowsOf(const std::string& prefabName) {
    return rowsOf(db::donut_camera_condition_db_map(), prefabName,
                  [](const auto& r, ConditionRow& c) { c.cameraNodeName = r.cameraNodeName; });
}

std::vector<ConditionRow> qteRowsOf(const std::string& prefabName) {
    return rowsOf(db::donut_qte_condition_db_map(), prefabName, [](const auto&, ConditionRow&) {});
}

} // namespace donut

// The condition tables of the donut puzzle views: a row holds when each of its five
// (flag id, count) pairs holds; a pair holds when its id is 0 or the count of that flag
// swallowed so far is at least the pair's number. Both tables are tested the same way:
// among the rows past the current one, the highest that holds wins.
#pragma once
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace donut {

// Flags swallowed during a view's life: flag id as text -> number swallowed.
using FlagCounts = std::map<std::string, int>;

struct ConditionRow {
    std::string id;
    std::string cameraNodeName; // empty for QTE rows
    std::array<std::pair<int, int>, 5> pairs{};
};

bool rowHolds(const ConditionRow& row, const FlagCounts& counts);
// The highest index above `current` whose row holds, or -1.
int highestHoldingAbove(const std::vector<ConditionRow>& rows, int current, const FlagCounts& counts);

// The rows of either table whose stage-view template is `prefabName`, by numeric id.
std::vector<ConditionRow> cameraRowsOf(const std::string& prefabName);
std::vector<ConditionRow> qteRowsOf(const std::string& prefabName);

} // namespace donut

// The donut views' condition rows: a row holds when every pair with a non-zero id has at
// least its count; among the rows past the current one the highest holding row wins,
// so rows may be skipped.
#include "modes/donut/DonutConditions.h"

#include <gtest/gtest.h>

namespace {

// Fills the row's pairs from the front and leaves the others as ConditionRow sets them up. There
// is no bounds check, so the list must not be longer than pairs.
donut::ConditionRow row(std::initializer_list<std::pair<int, int>> pairs) {
    donut::ConditionRow r;
    size_t i = 0;
    for (const auto& p : pairs) r.pairs[i++] = p;
    return r;
}

// Counts are keyed by the flag's id written as text, and a flag without an entry counts as 0. In
// "one short" the first pair is met but flag 2 has 4 of 5, which is enough to fail the row.
TEST(DonutConditions, ARowHoldsWhenEveryFlaggedPairHasAtLeastItsCount) {
    const struct {
        const char* name;
        donut::ConditionRow row;
        donut::FlagCounts counts;
        bool holds;
    } cases[] = {
        {"no pairs", row({}), {}, true},
        {"exact count", row({{1, 3}}), {{"1", 3}}, true},
        {"more than needed", row({{1, 3}}), {{"1", 7}}, true},
        {"one short", row({{1, 3}, {2, 5}}), {{"1", 3}, {"2", 4}}, false},
        {"flag never swallowed", row({{4, 1}}), {{"1", 9}}, false},
        {"id 0 is no condition, whatever its count", row({{0, 99}, {2, 1}}), {{"2", 1}}, true},
        {"flag 0 counted but never tested", row({{1, 1}}), {{"0", 5}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(donut::rowHolds(c.row, c.counts), c.holds);
    }
}

TEST(DonutConditions, TheHighestHoldingRowPastTheCurrentOneWins) {
    // Rows 0 to 2 ask for rising counts of flag 1, and row 2 also for two of flag 4. With nine of
    // flag 1 alone, row 2 fails and the search falls back to row 1.
    const std::vector<donut::ConditionRow> rows = {row({{1, 3}}), row({{1, 6}}), row({{1, 9}, {4, 2}})};
    const struct {
        const char* name;
        // -1 stands for no row yet, and as a result for no row to move to.
        int current;
        donut::FlagCounts counts;
        int expected;
    } cases[] = {
        {"nothing yet", -1, {}, -1},
        {"first row", -1, {{"1", 3}}, 0},
        {"rows 0 and 1 hold: 1 wins", -1, {{"1", 6}}, 1},
        {"row 2 needs its second pair", -1, {{"1", 9}}, 1},
        {"straight to the last", -1, {{"1", 9}, {"4", 2}}, 2},
        {"the current row is not taken again", 1, {{"1", 6}}, -1},
        {"only rows past the current one", 2, {{"1", 99}, {"4", 99}}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(donut::highestHoldingAbove(rows, c.current, c.counts), c.expected);
    }
}

} // namespace

// QKAdvWeightedDraw: the weighted choice every level of the ad show list makes.
//
// total = the sum of the weights (negative weights count as 0); r = a uniform random
// integer 0 <= r < total (QKTools::random); a = r + 1, capped at `cap` when one is
// given. The candidates are walked in order: the first whose weight >= a is chosen,
// otherwise its weight is taken off a. With a cap of 100 and default weights of 100
// the first candidate is always chosen, so the list acts as an ordered fallback list.
//
//   auto i = QKAdvWeightedDraw::pick({30, 70}, 100);   // index, or none
//
// A list whose weights add up to 0 or less chooses nothing.
#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace QKSDK::Base::Ad {

struct QKAdvWeightedDraw {
    static constexpr int NO_CAP = 0;
    static std::optional<size_t> pick(const std::vector<int>& weights, int cap);

    // Entry i of a show-list array (weights, load types) when it is a JSON integer that
    // fits 32 bits, else `def`; a missing or non-array value counts as empty.
    static int intAt(const nlohmann::ordered_json* arr, size_t i, int def);
};

} // namespace QKSDK::Base::Ad

/*
 * Draws a list index by weight, with an optional cap on the roll, and reads integers from JSON
 * arrays with a fallback.
 */
#include "qksdk/Base/Ad/QKAdvWeightedDraw.h"

#include "qksdk/Tools/QKTools.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace QKSDK::Base::Ad {

std::optional<size_t> QKAdvWeightedDraw::pick(const std::vector<int>& weights, int cap) {
    int64_t total = 0;
    // Negative weights count as zero, here and in the walk below.
    for (int w : weights) total += std::max(w, 0);
    if (total <= 0) return std::nullopt;
    total = std::min<int64_t>(total, std::numeric_limits<int>::max());
    int64_t a = Tools::QKTools::random(0, static_cast<int>(total)) + 1;
    // With weights 60, 60, 60 and cap 100, a roll of 150 becomes 100, passes the first entry,
    // leaving 40, and picks the second.
    if (cap > 0) a = std::min<int64_t>(a, cap);
    for (size_t i = 0; i < weights.size(); ++i) {
        const int64_t w = std::max(weights[i], 0);
        if (w >= a) return i;
        a -= w;
    }
    return std::nullopt;
}

int QKAdvWeightedDraw::intAt(const nlohmann::ordered_json* arr, size_t i, int def) {
    if (!arr || !arr->is_array() || i >= arr->size()) return def;
    const auto& v = (*arr)[i];
    if (Tools::QKTools::numberKind(v) != Tools::QKTools::NumberKind::Int32) return def;
    return static_cast<int>(v.get<int64_t>());
}

} // namespace QKSDK::Base::Ad

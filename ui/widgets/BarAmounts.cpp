/*
 * Supplies the bars with item amounts and clock texts, including values for a missing bag and
 * negative time.
 */
#include "ui/widgets/BarAmounts.h"

#include "progress/mItem.h"

#include <cstdio>

namespace widgets {

int itemAmount(const std::string& itemId) { return mItem::Inst ? mItem::Inst->getItemAmount(itemId) : 0; }

// 3725 seconds give "01:02:05" with hours and "62:05" without, where the minutes run past 59.
std::string clockText(int64_t seconds, bool withHours) {
    if (seconds < 0) seconds = 0;
    char buf[48];
    if (withHours)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return buf;
}

} // namespace widgets

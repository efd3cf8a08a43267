// Small reads and texts shared by the currency and energy bars.
#pragma once
#include <cstdint>
#include <string>

namespace widgets {

// The bag's amount of an item; 0 while no bag is running.
int itemAmount(const std::string& itemId);
// A countdown of whole seconds as "hh:mm:ss" or "mm:ss", each part at least two digits
// (negative counts as 0).
std::string clockText(int64_t seconds, bool withHours);

} // namespace widgets

// The item bag's amount of one item, for readers that may run before the bag exists.
#pragma once
#include "progress/mItem.h"

#include <string>

namespace progress {

// 0 while there is no item bag.
inline int itemAmount(const std::string& id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : 0; }

} // namespace progress

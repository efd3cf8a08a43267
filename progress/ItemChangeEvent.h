// The payload of "ITEM_CHANGE", sent at once after every change of the bag.
//
// The records of addItem and subItem are pooled: they go back to the pool as soon as
// the delivery returns and are reused by the next change, so a listener reads them
// during its call and keeps nothing of them. Payload type: std::shared_ptr<ItemChangeEvent>.
#pragma once
#include "framework/config/db.h"

#include <cstdint>
#include <memory>
#include <string>


class ItemChangeEvent {
public:
    std::string uid;
    std::string itemId;
    int32_t count = 0;       // amount after the change
    int32_t lastCount = 0;   // amount before
    int32_t changeCount = 0; // count - lastCount
    db_d::RowRef<db_d::item_db> itemDb; // the item's row, or null
    int32_t reason = -1;     // ITEM_CHANGE_REASON, -1 for none
};

// An item granted or shown to the player (redeemed codes, the item-got dialog); not
// stored. `cb` runs when the player confirms, and may be empty.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct ItemInfo {
    std::string itemId;
    int32_t count = 0;
    std::function<void()> cb;
    // Declared for the dialogs; nothing sets or reads them.
    std::string countDesc;
    std::string reason;
    int32_t showType = 0;
};

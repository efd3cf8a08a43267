// Per-skin progress saved in the progress record (key: the skin id as decimal text).
#pragma once
#include <cstdint>

struct SkinInfo {
    int32_t skinId = 0;
    bool bUnlocked = false;
    int32_t adedCount = 0;   // ads watched towards the skin
    int32_t playedCount = 0; // rounds of the main game played with it

    bool operator==(const SkinInfo&) const = default;
};

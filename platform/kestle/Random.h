// The engine's seedable random source. Game random helpers draw from here so a run
// replays identically for a given seed.
#pragma once
#include <cstdint>

namespace kestle {

class Random {
public:
    static void seed(uint64_t s);
    // Integer in [min, max) (exclusive maximum); returns min when max <= min.
    static int range(int min, int max);
    // Float in [min, max] (inclusive).
    static float range(float min, float max);
    // Float in [0, 1] (inclusive).
    static float value();
};

} // namespace kestle

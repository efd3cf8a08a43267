/*
 * Feeds integer and float draws from one shared 64-bit Mersenne Twister with a fixed starting
 * seed, so both kinds of draw advance the same sequence.
 */
#include "platform/kestle/Random.h"

#include <random>

namespace kestle {
namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g(0x5eedULL);
    return g;
}
} // namespace

void Random::seed(uint64_t s) { gen().seed(s); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Both ends are inclusive here, so range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen());
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    uint64_t bits = gen()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

} // namespace kestle

// The weighted draw of every level of the show list, under the engine's seeded random
// source.
#include "qksdk/Base/Ad/QKAdvWeightedDraw.h"

#include "platform/kestle/Random.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using QKSDK::Base::Ad::QKAdvWeightedDraw;

struct DrawCase {
    const char* name;
    std::vector<int> weights;
    int cap;
    // Expected share of each index over many draws (percent), ±4; none: never chosen.
    std::vector<int> share;
};

class WeightedDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(WeightedDraw, ChoosesInProportionUnderTheCap) {
    const auto& c = GetParam();
    kestle::Random::seed(12345);
    const int n = 4000;
    std::vector<int> hits(c.weights.size(), 0);
    int none = 0;
    for (int i = 0; i < n; ++i) {
        auto k = QKAdvWeightedDraw::pick(c.weights, c.cap);
        if (k) ++hits[*k];
        else ++none;
    }
    if (c.share.empty()) {
        EXPECT_EQ(none, n);
        return;
    }
    EXPECT_EQ(none, 0);
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_NEAR(hits[i] * 100.0 / n, c.share[i], 4.0) << "index " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WeightedDraw,
    ::testing::Values(
        // Templates and objects: a is capped at 100.
        DrawCase{"DefaultWeightsAreAnOrderedFallback", {100, 100, 100}, 100, {100, 0, 0}},
        DrawCase{"ThirtySeventy", {30, 70}, 100, {30, 70}},
        DrawCase{"AfterAHundredOnlyOnFailure", {60, 40, 50}, 100, {40, 60, 0}},
        DrawCase{"ZeroWeightNeverChosen", {0, 50}, 100, {0, 100}},
        DrawCase{"NegativeCountsAsZero", {-50, 50}, 100, {0, 100}},
        // Slots: no cap, weights were capped at 100 when read.
        DrawCase{"SlotProportional", {100, 300}, QKAdvWeightedDraw::NO_CAP, {25, 75}},
        DrawCase{"SlotCappedWeights", {100, 100}, QKAdvWeightedDraw::NO_CAP, {50, 50}},
        DrawCase{"AllZeroChoosesNothing", {0, 0}, 100, {}},
        DrawCase{"EmptyChoosesNothing", {}, 100, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Stage and shoot-damage prices are looked up from kept step chains; they must give
// exactly the amounts of the step-by-step loop they replace, for every stage a save can
// reach, before and after the amounts saturate at the last unit.
#include "progress/mgrGameMoney.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

using M = mgrGameMoney;

// The former loops, kept as the reference.
std::optional<ItemMoney> referenceStagePrice(int stageId, int itemType, int customPriceRatio) {
    if (stageId < 1) return std::nullopt;
    int k = itemType <= 1 ? 0 : (itemType == 2 ? 1 : 2);
    ItemMoney m{static_cast<float>(customPriceRatio), {}};
    for (int s = 1; s <= stageId; ++s) {
        for (int j = 0; j < 3; ++j) {
            if (j > 0) m = M::adaptItemMoneyPrice(m.pirce * 5.0f, m.unit);
            if (s == stageId && j == k) return m;
        }
    }
    return m;
}

std::optional<ItemMoney> referenceShootPrice(int stageId, int damge) {
    if (stageId < 1) return std::nullopt;
    ItemMoney m{static_cast<float>(damge), {}};
    for (int s = 1; s < stageId; ++s) {
        m = M::adaptItemMoneyPrice(m.pirce * 3.0f, m.unit);
        m = M::adaptItemMoneyPrice(m.pirce * 3.0f, m.unit);
    }
    return m;
}

// Bit-identical: the same float bits and the same unit.
::testing::AssertionResult same(const std::optional<ItemMoney>& want, const std::optional<ItemMoney>& got) {
    if (!want || !got) {
        if (bool(want) == bool(got)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "one side has no price";
    }
    if (std::memcmp(&want->pirce, &got->pirce, sizeof(float)) == 0 && want->unit == got->unit)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "want " << want->pirce << want->unit << ", got " << got->pirce << got->unit;
}

constexpr int kLastStage = 5000;

// The reference loop is quadratic over a whole table, so it checks a spread of stages
// (every stage up to 40, then every 199th and the saturation band); the walk below checks
// every stage with the same step the loop makes.
bool sampled(int s) { return s <= 40 || s % 199 == 0 || (s >= 2400 && s <= 2410) || s == kLastStage; }

TEST(StagePriceTable, EveryStageMatchesTheStepByStepPriceBitForBit) {
    for (int ratio : {1, 2, 7}) {
        // The walk: state after 2 (s - 1) + k steps, for k = 0, 1, 2.
        ItemMoney m{static_cast<float>(ratio), {}};
        for (int s = 1; s <= kLastStage; ++s) {
            ItemMoney byType[3];
            byType[0] = m;
            byType[1] = M::adaptItemMoneyPrice(m.pirce * 5.0f, m.unit);
            byType[2] = M::adaptItemMoneyPrice(byType[1].pirce * 5.0f, byType[1].unit);
            for (int type : {0, 1, 2, 3, 4}) {
                const int k = type <= 1 ? 0 : (type == 2 ? 1 : 2);
                const auto got = M::getItemMoneyPriceByStageAndItemType(s, type, ratio);
                ASSERT_TRUE(same(byType[k], got)) << "stage " << s << " type " << type << " ratio " << ratio;
                if (sampled(s) && ratio == 1 && (type == 1 || type == 3)) {
                    ASSERT_TRUE(same(referenceStagePrice(s, type, ratio), got)) << "stage " << s << " type " << type;
                }
            }
            m = byType[2];
        }
    }
    // Past saturation the price stays at the last unit's largest amount.
    const auto last = M::getItemMoneyPriceByStageAndItemType(kLastStage, 3, 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->unit, M::moneyUnitListRef().back());
    EXPECT_FLOAT_EQ(last->pirce, 999.999f);
}

TEST(StagePriceTable, ShootDamagePricesMatchTheStepByStepPriceBitForBit) {
    for (int damge : {1, 3, 25}) {
        ItemMoney m{static_cast<float>(damge), {}};
        for (int s = 1; s <= kLastStage; ++s) {
            const auto got = M::getItemMoneyPriceByStageAndShootDamge(s, damge);
            ASSERT_TRUE(same(m, got)) << "stage " << s << " damage " << damge;
            if (sampled(s) && damge != 25) {
                ASSERT_TRUE(same(referenceShootPrice(s, damge), got)) << "stage " << s;
            }
            m = M::adaptItemMoneyPrice(m.pirce * 3.0f, m.unit);
            m = M::adaptItemMoneyPrice(m.pirce * 3.0f, m.unit);
        }
    }
}

TEST(StagePriceTable, EdgeSeedsAndStagesMatchTheReference) {
    struct Case {
        int stage, type, ratio;
    };
    // No price below stage 1; a zero ratio stays zero; a negative ratio and one above
    // 1000 (never normalised at step 0) keep the loop's quirks; the same stage asked
    // again after a later one comes from the kept chain.
    const Case cases[] = {{0, 1, 1},  {-3, 2, 1}, {1, 3, 0},   {40, 3, 0},   {1, 1, -4}, {30, 3, -4},
                          {1, 1, 1500}, {2, 2, 1500}, {900, 3, 1500}, {5, 1, 1}, {4000, 2, 1}, {5, 1, 1}};
    for (const auto& c : cases)
        EXPECT_TRUE(same(referenceStagePrice(c.stage, c.type, c.ratio),
                         M::getItemMoneyPriceByStageAndItemType(c.stage, c.type, c.ratio)))
            << c.stage << " " << c.type << " " << c.ratio;
    EXPECT_TRUE(same(referenceShootPrice(0, 3), M::getItemMoneyPriceByStageAndShootDamge(0, 3)));
    EXPECT_TRUE(same(referenceShootPrice(50, -2), M::getItemMoneyPriceByStageAndShootDamge(50, -2)));
}

} // namespace

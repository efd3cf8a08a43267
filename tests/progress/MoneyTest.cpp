// Big-number money: normalisation, arithmetic, comparison, prices and formatting.
#include "progress/mgrGameMoney.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using M = mgrGameMoney;

// Builds an expected value exactly as given, without normalising it, so the tables can also hold
// spellings such as 1000 "K".
ItemMoney im(float p, const char* u = "") { return ItemMoney{p, u}; }

::testing::AssertionResult sameMoney(const ItemMoney& got, const ItemMoney& want) {
    // The unit must match exactly, so 1000 "K" does not pass for 1 "M". The mantissa may differ by
    // 1e-4 relative to the wanted value, or by 1e-4 absolute when that value is below 1; for 162
    // that is about 0.016.
    if (got.unit == want.unit && std::fabs(got.pirce - want.pirce) <= 1e-4f * std::max(1.0f, std::fabs(want.pirce)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.pirce << " \"" << got.unit << "\", want " << want.pirce
                                         << " \"" << want.unit << "\"";
}

// An index is a power of 1000 less one: "K" at 0 is 1000^1 and "T" at 3 is 1000^4. The single
// letters from "A" on skip K, M, B and T, which is why "C" follows "A" directly. The codes from
// "AAA" to "AZY" span 546 steps, as many as those from "AA" to "ZY".
TEST(MoneyUnitList, HasTheFixedUnitsAtTheirIndexes) {
    const auto& list = M::moneyUnitListRef();
    ASSERT_EQ(list.size(), 1120u);
    struct { const char* unit; int index; } cases[] = {
        {"K", 0}, {"M", 1}, {"B", 2}, {"T", 3}, {"A", 4}, {"C", 5}, {"Z", 25}, {"AA", 26},
        {"ZZ", 47}, {"AC", 48}, {"AD", 49}, {"BC", 69}, {"ZY", 572}, {"AAA", 573}, {"AZY", 1119},
        {"", -1}, {"XX1", -1}, {"B ", -1}};
    // No unit and unknown units both give -1. The match is exact, so a trailing space is enough to
    // miss.
    for (const auto& c : cases) EXPECT_EQ(M::getMoneyUnitIndex(c.unit), c.index) << c.unit;
    // No suffix appears twice, so "first match" is the only match.
    std::set<std::string> unique(list.begin(), list.end());
    EXPECT_EQ(unique.size(), list.size());
}

// The mantissa ends in the range from 1 up to 1000, or the value falls back to a plain number.
// With a unit, the third decimal is rounded up: 1234.5 becomes 1.235 "K". Without one, the
// fraction is cut towards zero: 999.9 gives 999 and -12.7 gives -12. Negative values are written
// out plainly, so -2 "K" becomes -2000.
TEST(MoneyAdapt, NormalisesAcrossUnitBoundaries) {
    struct { float price; const char* unit; ItemMoney want; } cases[] = {
        {0.0f, "M", im(0)},
        {1000.0f + 234.5f, "", im(1.235f, "K")},
        {1000.0f, "", im(1, "K")},
        {999.9f, "", im(999)},
        {0.5f, "", im(0)},
        {-12.7f, "", im(-12)},
        {1500.0f, "T", im(1.5f, "A")},
        {0.25f, "A", im(250, "T")},
        {0.5f, "M", im(500, "K")},
        {-2.0f, "K", im(-2000)},
        {999.0f, "K", im(999, "K")},
        {1.0f, "K", im(1, "K")},
        {3e9f, "", im(3, "B")},
        {1e15f, "", im(1, "A")},
        {2500.0f, "ZZ", im(2.5f, "AC")},   // doubled letters roll into the mixed pairs
        {1000.0f, "ZY", im(1, "AAA")},     // last two-letter code rolls into the A-prefixed ones
        {1.0f, "AZY", im(1, "AZY")},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameMoney(M::adaptItemMoneyPrice(c.price, c.unit), c.want)) << c.price << " " << c.unit;
}

TEST(MoneyAdapt, RoundingUpNeverLeavesAMantissaOf1000) {
    // 999,999.5 rounds up to 1000 "K"; it must carry into 1 "M".
    EXPECT_TRUE(sameMoney(M::adaptItemMoneyPrice(999999.5f), im(1, "M")));
    // Rounding up can itself reach 1000, so the carry into the next unit has to be possible after
    // the rounding as well.
    EXPECT_TRUE(sameMoney(M::adaptItemMoneyPrice(999.9999f, "K"), im(1, "M")));
}

// There is no unit above "AZY" to carry into, so the mantissa is held below 1000 while the result
// still compares as at least 999 "AZY".
TEST(MoneyAdapt, BeyondTheLastUnitSaturates) {
    ItemMoney got = M::adaptItemMoneyPrice(5000.0f, "AZY");
    EXPECT_EQ(got.unit, "AZY");
    EXPECT_LT(got.pirce, 1000.0f);
    EXPECT_TRUE(M::isFirstItemMoneyBigger(got, im(999, "AZY")));
}

TEST(MoneyAdapt, NonFiniteAndUnknownUnitsAreSafe) {
    // Infinity and NaN become plain 0 whatever the unit. An unknown unit is dropped and the number
    // kept, so 12 "QQQQ" reads as 12.
    EXPECT_TRUE(sameMoney(M::adaptItemMoneyPrice(INFINITY, "K"), im(0)));
    EXPECT_TRUE(sameMoney(M::adaptItemMoneyPrice(NAN), im(0)));
    EXPECT_TRUE(sameMoney(M::adaptItemMoneyPrice(12.0f, "QQQQ"), im(12)));
    // Division by a zero mantissa must not hang in the step loop.
    EXPECT_TRUE(sameMoney(M::divideItemMoneyPrice(im(5, "K"), im(0)), im(0)));
}

// Results are normalised and rounded up like any other price: 1.5 "M" + 2.25 "K" is 1.50225 "M"
// and gives 1.503, and the difference 1.49775 gives 1.498. A zero operand returns the other side
// with its unit, so 0 - 3 "K" stays -3 "K", while 5 "K" - 7 "K" is written out as -2000.
TEST(MoneyArithmetic, AddAndSubtractInFloat) {
    struct { ItemMoney a; char op; ItemMoney b; ItemMoney want; } cases[] = {
        {im(1.5f, "M"), '+', im(2.25f, "K"), im(1.503f, "M")},
        {im(500), '+', im(1, "M"), im(1.001f, "M")},
        {im(3, "B"), '+', im(5), im(3, "B")},      // the 5 is lost in float
        {im(7, "T"), '+', im(9), im(7, "T")},      // four units apart: the smaller does not count
        {im(9), '+', im(7, "T"), im(7, "T")},
        {im(999, "K"), '+', im(1, "K"), im(1, "M")},
        {im(400), '+', im(700), im(1.1f, "K")},
        {im(1.5f, "M"), '-', im(2.25f, "K"), im(1.498f, "M")},
        {im(5, "K"), '-', im(1, "M"), im(-995000)},
        {im(5, "K"), '-', im(7, "K"), im(-2000)},
        {im(0), '-', im(3, "K"), im(-3, "K")},
        {im(3, "K"), '-', im(0), im(3, "K")},
        {im(0), '-', im(0, "K"), im(0)},
        {im(8, "T"), '-', im(2), im(8, "T")},
        {im(2), '-', im(8, "T"), im(-8, "T")},
        {im(1, "M"), '-', im(1, "M"), im(0)},
        {im(10), '-', im(4), im(6)},
    };
    for (const auto& c : cases) {
        ItemMoney got = c.op == '+' ? M::addItemMoneyPrice(c.a, c.b) : M::subItemMoneyPrice(c.a, c.b);
        EXPECT_TRUE(sameMoney(got, c.want)) << c.a.pirce << c.a.unit << " " << c.op << " " << c.b.pirce << c.b.unit;
    }
}

TEST(MoneyArithmetic, InputsAreNotChanged) {
    ItemMoney a = im(1.5f, "M"), b = im(2.25f, "K");
    M::addItemMoneyPrice(a, b);
    M::subItemMoneyPrice(a, b);
    // Compared exactly, without the tolerance of sameMoney, since the operands must not be touched
    // at all.
    EXPECT_EQ(a, im(1.5f, "M"));
    EXPECT_EQ(b, im(2.25f, "K"));
}

// Despite its name the function also returns true for equal values, so it answers whether the
// first amount covers the second. The operands need not be normalised, and 999.999 "K" must not be
// rounded up into 1 "M" on the way.
TEST(MoneyCompare, ComparesValuesNotSpellings) {
    struct { ItemMoney a; ItemMoney b; bool want; } cases[] = {
        {im(1, "M"), im(999, "K"), true},
        {im(999, "K"), im(1, "M"), false},
        {im(2, "K"), im(2, "K"), true},   // an equal price is affordable
        {im(0), im(0), true},
        {im(0), im(1), false},
        {im(5), im(0, "T"), true},
        {im(1000, "K"), im(1, "M"), true}, // the same value written two ways
        {im(1, "M"), im(1000, "K"), true},
        {im(999.999f, "K"), im(1, "M"), false},
        {im(1500), im(1.5f, "K"), true},
        {im(1, "AZY"), im(999, "ZY"), true},
        {im(-2000), im(1), false},
        {im(1), im(-5, "K"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(M::isFirstItemMoneyBigger(c.a, c.b), c.want)
            << c.a.pirce << c.a.unit << " vs " << c.b.pirce << c.b.unit;
}

// The price is ratio x 25^(stage-1) x 5^(type-1), with the type held between 1 and 3. Stage 2,
// type 9 therefore costs 25 x 25 = 625, the same as type 3, and type -4 counts as 1. Stage 0 has
// no price.
TEST(MoneyPrices, StagePricesMultiplyBy25PerStageAnd5PerType) {
    struct { int stage, type, ratio; std::optional<ItemMoney> want; } cases[] = {
        {1, 1, 7, im(7)},
        {2, 1, 1, im(25)},
        {2, 2, 1, im(125)},
        {2, 9, 1, im(625)},
        {3, 3, 1, im(15.625f, "K")},
        {1, -4, 3, im(3)},
        {0, 1, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = M::getItemMoneyPriceByStageAndItemType(c.stage, c.type, c.ratio);
        // Asserted before the dereference below; an unexpected empty result would otherwise be
        // read through.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.stage;
        if (got) {
            EXPECT_TRUE(sameMoney(*got, *c.want)) << c.stage << "," << c.type << "," << c.ratio;
        }
    }
    auto shoot = M::getItemMoneyPriceByStageAndShootDamge(3, 2);
    ASSERT_TRUE(shoot);
    EXPECT_TRUE(sameMoney(*shoot, im(162)));
    EXPECT_FALSE(M::getItemMoneyPriceByStageAndShootDamge(0, 2));
    // A late stage stays normalised: 25^99 = 2.49 x 1000^46, unit index 45 (rounding
    // up at every step only nudges the mantissa).
    auto late = M::getItemMoneyPriceByStageAndItemType(100, 1, 1);
    ASSERT_TRUE(late);
    // Taken from the list, so the check rests on the index: 1000^46 sits at 45 because "K" starts
    // at 0.
    EXPECT_EQ(late->unit, M::moneyUnitListRef()[45]);
    EXPECT_GT(late->pirce, 2.48f);
    EXPECT_LT(late->pirce, 2.6f);
}

// From level 5 on the upgrade ratio grows by 100 a level; the shoot ratio does so from level 7 on.
TEST(MoneyPrices, UpgradeRatios) {
    struct { int level, upgrade, shoot; } cases[] = {
        {1, 15, 1}, {5, 200, 90}, {6, 300, 150}, {7, 400, 200}, {8, 500, 300}, {10, 700, 500}};
    for (const auto& c : cases) {
        EXPECT_EQ(M::getUpgradeRatio(c.level), c.upgrade) << c.level;
        EXPECT_EQ(M::getShootUpgradeRatio(c.level), c.shoot) << c.level;
    }
}

// A value scaled to a unit shows two decimals, or none when it is whole: 1500 is "1.50K" but
// 2000000 is "2M". Values below 1000 keep their own decimals, as with 12.5. Unlike the price
// normalising, 1.234567 is not rounded up here.
TEST(MoneyFormat, ShortTexts) {
    struct { double v; const char* want; } cases[] = {
        {999, "999"}, {1000, "1K"}, {1500, "1.50K"}, {1234567, "1.23M"}, {2000000, "2M"},
        {3e9, "3B"}, {4.5e12, "4.50T"}, {12.5, "12.5"}, {0, "0"}};
    for (const auto& c : cases) EXPECT_EQ(M::getFormatedNumber(c.v), c.want) << c.v;
}

} // namespace

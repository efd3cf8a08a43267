// The walkers' rules as tables: the flee target and its clamp to the walking area
// (corners truncated towards zero), the saucer's level test, walks at a speed of zero
// or below, the level rows, and the dinosaurs' deal to the three areas.
#include "WalkerFixture.h"

#include "gameplay/dino/DinosaurLevelViewScript.h"
#include "gameplay/walkers/WalkerRules.h"

#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include <cmath>

namespace {

using gameplay_test::WalkerFixture;
using walkers::WalkArea;

// One call of fleeTarget: its inputs and the point it must return, height included.
struct FleeCase {
    const char* name;
    glm::vec3 p, c;
    int k;
    glm::vec3 expected;
};

class FleeTarget : public ::testing::TestWithParam<FleeCase> {};

// Corners (-10.7, -5.2) and (10.9, 20.6): x in [-10, 10], z in [-5, 20] (not -11, -6).
TEST_P(FleeTarget, RunsAwayFromTheRingAndStaysInTheArea) {
    const auto& c = GetParam();
    // The corners' heights, 0 and 3, set no limit: the HeightIsNotClamped row ends at 5.
    const WalkArea area = WalkArea::of({-10.7f, 0, -5.2f}, {10.9f, 3, 20.6f});
    const glm::vec3 t = walkers::fleeTarget(c.p, c.c, c.k, area);
    EXPECT_FLOAT_EQ(t.x, c.expected.x);
    EXPECT_FLOAT_EQ(t.y, c.expected.y);
    EXPECT_FLOAT_EQ(t.z, c.expected.z);
}

// The rows fit p + k * (p - c), with x and z then clamped. PastTheRightEdge: 5 + 5 * 5 = 30
// becomes 10. PastTheLeftEdgeTruncatedNotFloored: -5 + 3 * -5 = -20 becomes -10.
// HeightIsNotClamped: 1 + 2 * 2 = 5 stays. The row names become test names, so each must be unique
// and a valid identifier part.
INSTANTIATE_TEST_SUITE_P(
    Cases, FleeTarget,
    ::testing::Values(FleeCase{"InsideTheArea", {1, 0, 1}, {0, 0, 0}, 2, {3, 0, 3}},
                      FleeCase{"PastTheRightEdge", {5, 0, 2}, {0, 0, 2}, 5, {10, 0, 2}},
                      FleeCase{"PastTheLeftEdgeTruncatedNotFloored", {-5, 0, 2}, {0, 0, 2}, 3, {-10, 0, 2}},
                      FleeCase{"PastTheNearEdge", {0, 0, -3}, {0, 0, 0}, 5, {0, 0, -5}},
                      FleeCase{"PastTheFarEdge", {0, 0, 18}, {0, 0, 10}, 1, {0, 0, 20}},
                      FleeCase{"CornerBothClamped", {8, 0, 19}, {7, 0, 18}, 5, {10, 0, 20}},
                      FleeCase{"HeightIsNotClamped", {0, 1, 0}, {0, -1, 0}, 2, {0, 5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WalkArea, CornersTheWrongWayRoundStillMakeAnArea) {
    // Both axes are given larger value first. Truncation turns x 5.5 and -3.2 into 5 and -3, and z
    // 9.9 and -1.5 into 9 and -1; flooring would give -4 and -2 for the negative ones.
    const WalkArea a = WalkArea::of({5.5f, 0, 9.9f}, {-3.2f, 0, -1.5f});
    EXPECT_EQ(a.minX, -3);
    EXPECT_EQ(a.maxX, 5);
    EXPECT_EQ(a.minZ, -1);
    EXPECT_EQ(a.maxZ, 9);
}

class WalkerRules : public WalkerFixture {};

TEST_F(WalkerRules, RandomPointsAreWholeAndInsideTheArea) {
    // Truncates to x in [-2, 1] and z in [3, 5], so a point may lie at z 3, just outside the raw
    // corner at 3.9.
    const WalkArea a = WalkArea::of({-2.5f, 0, 3.9f}, {1.9f, 0, 5.1f});
    bool sawMinX = false, sawMaxX = false;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 p = a.randomPoint();
        EXPECT_EQ(p.x, std::trunc(p.x));
        EXPECT_GE(p.x, -2.0f);
        EXPECT_LE(p.x, 1.0f);
        EXPECT_GE(p.z, 3.0f);
        EXPECT_LE(p.z, 5.0f);
        EXPECT_EQ(p.y, 0.0f);
        sawMinX |= p.x == -2.0f;
        sawMaxX |= p.x == 1.0f;
    }
    // Only four whole x values exist, so with even draws 400 tries practically cannot miss an end.
    EXPECT_TRUE(sawMinX && sawMaxX); // both ends inclusive
}

// The effective level is scaleLevel plus one with the buff, and beams says whether it reaches
// ufoLevel.
struct SaucerCase {
    const char* name;
    int scaleLevel;
    bool buff; // item "702" at 0
    int ufoLevel;
    bool beams;
};

// WalkerFixture is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class SaucerLevel : public WalkerFixture, public ::testing::WithParamInterface<SaucerCase> {};

TEST_P(SaucerLevel, BeamsUpOnlyFromTheWalkersLevel) {
    const auto& c = GetParam();
    mgrGame::setHoleRealScaleLevel(c.scaleLevel);
    // The flag is inverted: a count of 0 switches the buff on, and 1 switches it off.
    mItem::Inst->setItem("702", c.buff ? 0 : 1);
    EXPECT_EQ(walkers::saucerLevel(), c.scaleLevel + (c.buff ? 1 : 0));
    EXPECT_EQ(walkers::saucerCanBeam(c.ufoLevel), c.beams);
}

// The limit is inclusive: 4 against 4 beams, 3 against 4 does not. The buff lifts 1 to 2, enough
// for 2, but lifts 2 only to 3, short of 4.
INSTANTIATE_TEST_SUITE_P(Cases, SaucerLevel,
                         ::testing::Values(SaucerCase{"LevelZeroManAlways", 0, false, 0, true},
                                           SaucerCase{"TooHeavy", 1, false, 2, false},
                                           SaucerCase{"BuffMakesUpTheDifference", 1, true, 2, true},
                                           SaucerCase{"ExactlyTheLevel", 4, false, 4, true},
                                           SaucerCase{"OneShort", 3, false, 4, false},
                                           SaucerCase{"BuffNotEnough", 2, true, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A negative expected value marks rows where the exact minimum duration is left open.
struct DurationCase {
    const char* name;
    float distance, speed;
    float expected; // < 0: only "above 0 and finite"
};

class WalkDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(WalkDuration, IsNeverZeroOrNegative) {
    const auto& c = GetParam();
    const float d = walkers::walkDuration(c.distance, c.speed);
    EXPECT_GT(d, 0.0f);
    EXPECT_TRUE(std::isfinite(d));
    if (c.expected >= 0) {
        EXPECT_FLOAT_EQ(d, c.expected);
    }
}

// Plain division would give infinity for 6 / 0, -2.4 for 6 / -2.5 and NaN for 0 / 0. With speeds
// of zero or below counted as 1, the two walks of 6 units last 6 s.
INSTANTIATE_TEST_SUITE_P(Cases, WalkDuration,
                         ::testing::Values(DurationCase{"DistanceOverSpeed", 10, 2.5f, 4},
                                           DurationCase{"ZeroSpeedCountsAsOne", 6, 0, 6},
                                           DurationCase{"NegativeSpeedCountsAsOne", 6, -2.5f, 6},
                                           DurationCase{"NoWayStillTakesAMoment", 0, 2, -1},
                                           DurationCase{"NoWayAtZeroSpeed", 0, 0, -1},
                                           DurationCase{"NotANumberDistance", std::nanf(""), 2, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerRules, LevelRowsAreReadWithTheirSpeedChecked) {
    EXPECT_FLOAT_EQ(walkers::walkerRow(2).speed, 4.0f);
    EXPECT_EQ(walkers::walkerRow(2).exp, 4);
    EXPECT_EQ(walkers::walkerRow(2).score, 20);
    // Level 4 has speed 0, level 5 a negative one: both walk at 1 with a warning.
    EXPECT_FLOAT_EQ(walkers::walkerRow(4).speed, 1.0f);
    EXPECT_FLOAT_EQ(walkers::walkerRow(5).speed, 1.0f);
    // Only the bad speed is replaced; the rest of the row is still used.
    EXPECT_EQ(walkers::walkerRow(5).exp, 10);
    EXPECT_TRUE(log().contains("small_man_db speed of level 5 is -2.5"));
    // A level without a row: defaults and a line naming it.
    const auto none = walkers::walkerRow(9);
    // The table ends at level 5, so 9 must yield a usable row and not fail.
    EXPECT_FLOAT_EQ(none.speed, 1.0f);
    EXPECT_EQ(none.exp, 1);
    EXPECT_TRUE(log().contains("small_man_db has no row 9"));
}

// The dinosaur number starts at 1 and the area index at 0, so the deal is (k - 1) % 3: number 4
// returns to index 0, and number 10 gives 9 % 3 = 0.
TEST(DinosaurDeal, DealsTheDinosaursToAreasOneTwoThreeInTurn) {
    const int expected[] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(DinosaurLevelViewScript::areaIndexOf(k), expected[k - 1]) << k;
}

} // namespace

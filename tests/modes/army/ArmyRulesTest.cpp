// The army fight's arithmetic: the health label's count-up steps, the soldiers' landing
// row, the jump-in's curve and the battle's decision (the soldiers counted first).
#include "modes/army/ArmyRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ArmyRules, TheCountUpStepGrowsWithHealthAndStopsAtIt) {
    struct Case { int health, step; };
    for (const Case& c : {Case{0, 0}, Case{99, 0}, Case{100, 3}, Case{299, 3}, Case{300, 7}, Case{399, 7},
                          Case{400, 16}, Case{599, 16}, Case{600, 32}, Case{5000, 32}})
        EXPECT_EQ(army::countUpStep(c.health), c.step) << c.health;
    // 1, 5, 9, ... (steps of 1 + 3) and 105 shown as the last value for 105 health.
    int v = 1, shown = 0;
    while (v < 105) {
        v = army::nextCountUp(v, 3, 105);
        ++shown;
    }
    EXPECT_EQ(v, 105);
    EXPECT_EQ(shown, 26); // 1 + 4 x 26 = 105 exactly
    EXPECT_EQ(army::nextCountUp(101, 3, 103), 103);
    EXPECT_EQ(army::nextCountUp(1, 0, 0), 0);
}

TEST(ArmyRules, SoldiersLandInARowAndJumpAlongACurveThroughTheRaisedMidpoint) {
    float gap = 0;
    for (float x : {-2.0f, -0.5f, 1.0f, 2.5f}) {
        const glm::vec3 at = army::soldierLanding(gap);
        EXPECT_FLOAT_EQ(at.x, x);
        EXPECT_FLOAT_EQ(at.z, 1.5f);
        gap += army::kSoldierGap;
    }
    const glm::vec3 from{0, 0, -3}, to{-2, 0, 1.5f};
    const auto path = army::jumpPath(from, to);
    ASSERT_EQ(path.size(), size_t(2 * army::kJumpPointsPerSegment + 1));
    EXPECT_EQ(path.front(), from);
    EXPECT_EQ(path.back(), to);
    const glm::vec3 mid = path[size_t(army::kJumpPointsPerSegment)];
    EXPECT_NEAR(mid.x, -1.0f, 1e-5f);
    EXPECT_NEAR(mid.y, 3.0f, 1e-5f);
    EXPECT_NEAR(mid.z, -0.75f, 1e-5f);
    // A curve: between the points it rises above the straight lines, never below the ground.
    for (const auto& p : path) EXPECT_GE(p.y, -1e-5f);
    EXPECT_GT(path[5].y, 1.5f);
}

TEST(ArmyRules, TheBattleIsDecidedOnTheCountsSoldiersFirst) {
    struct Case { int players, enemies; army::Outcome o; };
    for (const Case& c : {Case{0, 3, army::Outcome::Lost}, Case{0, 0, army::Outcome::Lost}, Case{-1, 2, army::Outcome::Lost},
                          Case{1, 0, army::Outcome::Won}, Case{2, -1, army::Outcome::Won},
                          Case{1, 1, army::Outcome::Undecided}})
        EXPECT_EQ(army::decide(c.players, c.enemies), c.o) << c.players << " " << c.enemies;
}

} // namespace

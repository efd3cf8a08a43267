// The walker fields' numbers as tables: where men are spawned (always inside the field,
// replacements always ahead of the hole), the weighted levels of both tables, the
// small-man clock with its revive, and the saucer's top-up (its drain is the
// progression state's, tested there).
#include "modes/smallman/FieldRules.h"

#include "tests/progress/ProgressFixture.h"

#include "framework/config/cop_db.h"

#include <map>

namespace {

using walkers::WalkArea;

// Both tables are loaded before each test. The small-man rows include a weight of 0 and a negative
// one, so the draw can be checked against rows it must skip; the three positive weights add up to
// 100 and read as percentages.
class FieldRules : public progress_test::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        progress_test::loadConfig(R"({
          "small_man_db": {"1": {"id": "1", "weight": 50}, "2": {"id": "2", "weight": 0},
                           "3": {"id": "3", "weight": 30}, "4": {"id": "4", "weight": -5},
                           "5": {"id": "5", "weight": 20}},
          "ufo_small_man_db": {"1": {"id": "1", "weight": 90, "highLevelWeight": 0},
                               "5": {"id": "5", "weight": 10, "highLevelWeight": 100}}})");
    }
};

TEST_F(FieldRules, SpawnPointsKeepTheirRangesAndStayInTheField) {
    const WalkArea area = WalkArea::of({-30.8f, 0, -30.8f}, {30.8f, 0, 30.8f}); // [-30, 30]
    const glm::vec3 hole{2, 0, -1};
    // The points are random, so each range is checked over many draws. The largest offset, 20,
    // reaches x 22 and z 19 from this hole, still inside the field, so clamping at the edge plays
    // no part here.
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 n = field::nearHole(hole);
        EXPECT_LE(std::abs(n.x - 2), 4);
        // The distance along z has a lower bound on either side, which keeps a man from appearing
        // within 3 of the hole's own z.
        EXPECT_GE(std::abs(n.z + 1), 3);
        EXPECT_LE(std::abs(n.z + 1), 8);
        const glm::vec3 f = field::smallManFieldPos(hole, area);
        EXPECT_LE(std::abs(f.x - 2), 10);
        EXPECT_GE(std::abs(f.z + 1), 5);
        EXPECT_LE(std::abs(f.z + 1), 15);
        const glm::vec3 u = field::ufoFieldPos(hole, area);
        EXPECT_LE(std::abs(u.x - 2), 20);
        EXPECT_GE(u.z + 1, 10); // always ahead
        EXPECT_LE(u.z + 1, 20);
        for (const glm::vec3& p : {n, f, u}) EXPECT_EQ(p.y, 0);
    }
}

TEST_F(FieldRules, AReplacementWalksInAheadOfTheHoleButNotPastTheFieldsEnd) {
    const WalkArea area = WalkArea::of({-20, 0, -20}, {20, 0, 20});
    for (int i = 0; i < 200; ++i) {
        // Ahead means larger z: from -10 an offset of 15 to 20 gives 5 to 10.
        const glm::vec3 mid = field::replacementPos({0, 0, -10}, area);
        EXPECT_GE(mid.z, 5);
        EXPECT_LE(mid.z, 10);
        EXPECT_LE(std::abs(mid.x), 15);
        // Near the far edge the point is clamped onto it rather than left outside.
        const glm::vec3 edge = field::replacementPos({18, 0, 12}, area);
        // Even the smallest offset overshoots, 12 + 15 = 27, so every draw lands on exactly 20.
        // Across, 18 - 15 = 3 is the lower end and the upper end is cut to 20.
        EXPECT_EQ(edge.z, 20);
        EXPECT_GE(edge.x, 3);
        EXPECT_LE(edge.x, 20);
    }
}

TEST_F(FieldRules, RingSlotsFollowTheThreeCircles) {
    struct Case { int i; float radius, angle; };
    // The cases are the first and last slots of each circle. The angle runs on the overall index,
    // not one restarted per circle: 7 * -45 = -315, 8 * -22.5 = -180, 24 * -10 = -240.
    for (const Case c : {Case{0, 1.8f, 0}, Case{7, 1.8f, -315}, Case{8, 2.8f, -180}, Case{23, 2.8f, -517.5f},
                         Case{24, 4, -240}, Case{59, 4, -590}}) {
        EXPECT_FLOAT_EQ(field::ringSlot(c.i).radius, c.radius) << c.i;
        EXPECT_FLOAT_EQ(field::ringSlot(c.i).angle, c.angle) << c.i;
    }
    EXPECT_EQ(field::kRingCount + field::kFieldCount + field::kCourtCount, 185);
}

TEST_F(FieldRules, LevelsComeInProportionToTheirWeights) {
    std::map<int, int> seen;
    const auto rows = field::smallManWeights();
    // Rows without a positive weight stay in the list; it is the draw that passes over them.
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 10000; ++i) ++seen[field::drawLevel(rows)];
    // 50 : 30 : 20, and a weight of 0 or below never comes.
    EXPECT_EQ(seen.count(2), 0u);
    EXPECT_EQ(seen.count(4), 0u);
    // Over 10000 draws the share of level 1 has a standard deviation of about 0.005, so a margin
    // of 0.03 hardly ever fails by chance.
    EXPECT_NEAR(seen[1] / 10000.0, 0.5, 0.03);
    EXPECT_NEAR(seen[3] / 10000.0, 0.3, 0.03);
    EXPECT_NEAR(seen[5] / 10000.0, 0.2, 0.03);
    // No positive weight at all: level 1.
    EXPECT_EQ(field::drawLevel({{4, 0}, {5, -1}}), 1);
}

TEST_F(FieldRules, TheSaucersWeightsChangeAtScaleLevelTen) {
    struct Case { int scale; int weight1, weight5; };
    for (const Case c : {Case{0, 90, 10}, Case{9, 90, 10}, Case{10, 0, 100}, Case{15, 0, 100}}) {
        const auto rows = field::ufoWeights(c.scale);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].weight, c.weight1) << c.scale;
        EXPECT_EQ(rows[1].weight, c.weight5) << c.scale;
    }
    // At level 12 only level 5 has a positive weight, so the outcome is certain despite the random
    // draw.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(field::drawLevel(field::ufoWeights(12)), 5);
}

TEST_F(FieldRules, TheClockCountsDownAndARevivesAddsThirtySeconds) {
    field::SmallManClock clock{0, 70};
    // The tick counts first and formats after: 70 - 1 = 69 seconds, shown as 01:09.
    EXPECT_EQ(clock.tick(), std::optional<std::string>("01:09"));
    for (int i = 2; i < 70; ++i) ASSERT_TRUE(clock.tick().has_value()) << i;
    EXPECT_EQ(clock.gone, 69);
    EXPECT_FALSE(clock.tick().has_value()); // the 70th tick: out of time
    clock.revive();
    // The failed tick was counted too, so the revive goes from 70 back to 40, and the next tick
    // shows 70 - 41 = 29.
    EXPECT_EQ(clock.gone, 40);
    EXPECT_EQ(clock.tick(), std::optional<std::string>("00:29"));
    // Fewer than 30 counted seconds: the full length again, never more.
    field::SmallManClock early{12, 70};
    early.revive();
    EXPECT_EQ(early.gone, 0);
}

TEST_F(FieldRules, TheGameLengthComesFromTheRemoteValueUnlessItIsZero) {
    db::cop_db::mode18_game_time = 0;
    EXPECT_EQ(field::smallManGameSeconds(70), 70);
    db::cop_db::mode18_game_time = 45;
    EXPECT_EQ(field::smallManGameSeconds(70), 45);
    // The remote value is static and would otherwise carry over into later tests.
    db::cop_db::resetDefaults();
}

TEST_F(FieldRules, TheTopUpTargetGrowsWithTheScaleLevel) {
    struct Case { int scale, count, target, spawned; };
    // A gap of 8 is filled whole (188 - 180), while a gap of 7 (188 - 181) spawns nobody, and
    // neither does a count already above the target.
    for (const Case c : {Case{0, 90, 90, 0}, Case{4, 90, 108, 18}, Case{6, 100, 116, 16}, Case{20, 150, 180, 30},
                         Case{22, 180, 188, 8}, Case{22, 181, 188, 0}, Case{4, 120, 108, 0}}) {
        EXPECT_EQ(field::ufoTopUpTarget(c.scale), c.target) << c.scale;
        EXPECT_EQ(field::ufoTopUpCount(c.scale, c.count), c.spawned) << c.scale << " " << c.count;
    }
}

} // namespace

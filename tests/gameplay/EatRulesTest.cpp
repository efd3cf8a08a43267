// The swallowing rules by eat type and level, the pull by magnet and mode, and the stop
// test that tells swallowed, resting and still falling apart.
#include "GameplayFixture.h"

#include "gameplay/eat/EatRules.h"

namespace {

using gameplay_test::GameplayFixture;

// Checks the swallowing rules as tables of inputs and expected results. The level test also reads
// shared state, the hole's scale level in mgrGame and the bag count of item "702", so its cases
// run on GameplayFixture and write both before the call. The pull and stop rules take everything
// as arguments and run as plain tests. The fallback for bad divisors runs on the fixture too,
// because its warnings are read back from the log.
struct LevelCase {
    int tornadoLevel;
    int iEatType;
    int scaleLevel;
    bool buff; // item "702" at 0
    bool passes;
};

class TornadoLevel : public GameplayFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TornadoLevel, NeedAgainstHoleLevel) {
    const auto& c = GetParam();
    mgrGame::setHoleRealScaleLevel(c.scaleLevel);
    // The buff is on at count 0, so the flag is turned round here. Both states are written each
    // time, so that no case leans on the count the configuration starts with.
    mItem::Inst->setItem("702", c.buff ? 0 : 1);
    // A nonzero tornadoLevel replaces the level derived from iEatType: with 4, type 3 passes at
    // scale level 4 although the type alone needs 6. In the last case the buff makes 1 + 1 = 2,
    // which just meets the template level 2.
    EXPECT_EQ(eat::passesLevelTest(c.tornadoLevel, c.iEatType), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TornadoLevel,
                         ::testing::Values(LevelCase{0, 1, 0, false, true},  // type 1 needs level 0
                                           LevelCase{0, 3, 5, false, false}, // type 3 needs 6
                                           LevelCase{0, 3, 6, false, true},
                                           LevelCase{0, 3, 5, true, true},   // buff adds one level
                                           LevelCase{0, 3, 4, true, false},
                                           LevelCase{4, 3, 4, false, true},  // template level wins
                                           LevelCase{4, 1, 3, false, false},
                                           LevelCase{2, 5, 1, true, true}));

TEST(EatRules, PullByMagnetModeAndType) {
    struct Case { bool magnet; int mode; int type; float force; };
    // Mode 22 takes the pull away only together with the magnet: type 1 gets 0 with it and still
    // 15 without it. Without the magnet the type counts as well, as type 2 gets 0.
    for (const Case& c : {Case{true, 0, 1, 120}, Case{true, 0, 4, 120}, Case{true, 22, 1, 0},
                          Case{false, 0, 1, 15}, Case{false, 0, 2, 0}, Case{false, 22, 1, 15}})
        EXPECT_FLOAT_EQ(eat::pullForce(c.magnet, c.mode, c.type), c.force)
            << c.magnet << " mode " << c.mode << " type " << c.type;
    // Towards the point 0.5 below the hole; zero when already there.
    glm::vec3 u = eat::pullDirection({3, -0.5f, 4}, {0, 0, 0});
    // The target is (0, -0.5, 0), so the way there is (-3, 0, -4) with length 5, which gives -0.6
    // and -0.8.
    EXPECT_NEAR(u.x, -0.6f, 1e-6f);
    EXPECT_NEAR(u.z, -0.8f, 1e-6f);
    // The target (1, 0.5, 1) is the position itself. Normalising that zero vector would give NaN,
    // so the result must be exactly zero.
    EXPECT_EQ(eat::pullDirection({1, 0.5f, 1}, {1, 1, 1}), glm::vec3(0.0f));
}

TEST(EatRules, StopTestTellsSwallowedRestingAndFalling) {
    using eat::StopResult;
    const glm::vec3 hole{0, 0, 0};
    const glm::vec3 moving{0, -1, 0};
    struct Case { glm::vec3 pos; glm::vec3 vel; StopResult want; const char* what; };
    // Depth is judged before speed, so an object at -3.5 is swallowed even when it has stopped.
    // The limits -3 and 5 are both strict. A speed of 1e-6 squares to 1e-12, under the 1e-10
    // limit, and counts as stopped.
    for (const Case& c : {Case{{0, -3.0f, 0}, moving, StopResult::Again, "exactly -3 is not yet swallowed"},
                          Case{{0, -3.01f, 0}, moving, StopResult::Swallowed, "below -3"},
                          Case{{0, -3.5f, 0}, {0, 0, 0}, StopResult::Swallowed, "below -3 even at rest"},
                          Case{{1, -1, 0}, {0, 0, 0}, StopResult::Rest, "stopped beside the hole"},
                          Case{{6, 0.2f, 0}, moving, StopResult::Rest, "far and above ground"},
                          Case{{6, -0.2f, 0}, moving, StopResult::Again, "far but under ground"},
                          Case{{5, 0, 0}, moving, StopResult::Again, "exactly 5 away"},
                          Case{{1, -1, 0}, {0, 1e-6f, 0}, StopResult::Rest, "velocity below 1e-10 squared"}})
        EXPECT_EQ(eat::stopTest(c.pos, c.vel, hole), c.want) << c.what;
    // Letters rest when stopped, whatever their height.
    EXPECT_EQ(eat::letterStopTest({0, -4, 0}, {0, 0, 0}), StopResult::Rest);
    // Same height as above, but moving: for letters the speed decides first, the reverse of
    // stopTest.
    EXPECT_EQ(eat::letterStopTest({0, -4, 0}, moving), StopResult::Swallowed);
    EXPECT_EQ(eat::letterStopTest({0, -3, 0}, moving), StopResult::Again);
}

TEST_F(GameplayFixture, RemoteDivisorsFallBackWhenNotPositive) {
    EXPECT_FLOAT_EQ(eat::positiveOr(2.5f, 1.0f, "speed"), 2.5f);
    EXPECT_FLOAT_EQ(eat::positiveOr(0.0f, 1.0f, "concertMoveSpeed"), 1.0f);
    EXPECT_FLOAT_EQ(eat::positiveOr(-3.0f, 1.0f, "concertMoveSpeed"), 1.0f);
    EXPECT_EQ(eat::positiveOr(0, 1, "iEatType"), 1);
    // The same name was reported with 0 just before, so the second bad value must get a log line
    // of its own.
    EXPECT_TRUE(log().contains("concertMoveSpeed is -3"));
    EXPECT_TRUE(log().contains("iEatType is 0"));
}

} // namespace

// Energy (best per stage, the infinite period, the saucer's energy and its drain) and
// the scores.
#include "SkinsFixture.h"

#include "framework/event/BASE_MSG.h"

namespace {

using progress_test::MessageLog;
using skins_test::SkinsFixture;

// Checks the energy and score state that mgrGame holds in static members. Stage bests, the
// infinite period and the scores go through the save, which reload reads back, while the saucer's
// values are set directly as fields before each calculation. The start of infinite energy is
// announced within the call, but saucer energy changes wait for the event pump.
class EnergyScores : public SkinsFixture {};

TEST_F(EnergyScores, StageBestsRiseIndependentlyAndPersist) {
    EXPECT_EQ(mgrGame::getStageMaxEnergy(7), 0);
    mgrGame::setStageMaxEnergy(7, 50, 0.5f);
    // Energy and ratio are two separate bests: energy goes 50, 50, 60 and the ratio 0.5, 0.8, 0.8,
    // so the saved pair may come from different runs.
    mgrGame::setStageMaxEnergy(7, 40, 0.8f); // only the ratio is better
    mgrGame::setStageMaxEnergy(7, 60, 0.1f); // only the energy is better
    reload();
    EXPECT_EQ(mgrGame::getStageMaxEnergy(7), 60);
    EXPECT_FLOAT_EQ(mgrGame::getStageMaxEnergyRatio(7), 0.8f);
    EXPECT_FLOAT_EQ(mgrGame::getStageMaxEnergyRatio(8), 0.0f);
}

TEST_F(EnergyScores, InfiniteEnergyLastsOneDayFromItsStart) {
    MessageLog msgs({BASE_MSG::START_ENERGY_INFINITE});
    EXPECT_FALSE(mgrGame::isEnergyInfiniteValiding());
    mgrGame::addEnergyInfiniteAdLookedCount(2);
    EXPECT_EQ(mgrGame::getEnergyInfiniteAdLookedCount(), 2);
    EXPECT_EQ(mgrGame::getEnergyInfiniteCopCount(), 3);

    mgrGame::markStartEnergyInfinite();
    EXPECT_EQ(msgs.count(BASE_MSG::START_ENERGY_INFINITE), 1u); // at once
    EXPECT_EQ(mgrGame::getEnergyInfiniteAdLookedCount(), 0);
    EXPECT_EQ(mgrGame::getEnergyInfiniteStartTime(), now());
    EXPECT_TRUE(mgrGame::isEnergyInfiniteValiding());

    reload();
    // The period is 86400 seconds with its end excluded: still valid at 86399, over one second
    // later.
    advance(86399);
    EXPECT_TRUE(mgrGame::isEnergyInfiniteValiding());
    advance(1);
    EXPECT_FALSE(mgrGame::isEnergyInfiniteValiding());
}

TEST_F(EnergyScores, SaucerDrainGrowsWithRunTimeAndScaleLevel) {
    mgrGame::usingModeId = 19; // run levels of the saucer; "707" held: no buff bonus
    // At level 0 the drain is 1 plus 1 for each full 15 of run time: 14 gives 1 and 15 gives 2.
    // The level 12 rows fit 1.5 per step with halves rounded up: 15 gives 2.5, so 3, and 45 gives
    // 5.5, so 6.
    struct Case {
        int runTime, scaleLevel, drain;
    } cases[] = {{0, 0, 1}, {14, 0, 1}, {15, 0, 2}, {29, 0, 2}, {30, 0, 3},
                 {0, 12, 1}, {15, 12, 3}, {30, 12, 4}, {45, 12, 6}};
    for (const auto& c : cases) {
        mgrGame::iRunTimeUFO = c.runTime;
        mgrGame::holeScaleLevelUFO = c.scaleLevel;
        EXPECT_EQ(mgrGame::getCurUFOEnergyReduceSpeed(), c.drain) << "run " << c.runTime << " level " << c.scaleLevel;
    }
}

TEST_F(EnergyScores, SaucerEnergyStaysBetweenZeroAndHundred) {
    MessageLog msgs({BASE_MSG::MSG_UFO_ENERGY_CHANGE});
    EXPECT_EQ(mgrGame::iEnergyUFO, 100);
    struct Case {
        int before, add, after;
    } cases[] = {{90, 30, 100}, {50, -20, 30}, {3, -5, 0}, {0, -1, 0}, {0, 7, 7}};
    for (const auto& c : cases) {
        mgrGame::iEnergyUFO = c.before;
        mgrGame::addUFOEnergy(c.add);
        EXPECT_EQ(mgrGame::iEnergyUFO, c.after) << c.before << " + " << c.add;
    }
    QKEventDispatcher::Update();
    // One message per call, not merged, and sent even when 0 - 1 leaves the energy at 0.
    EXPECT_EQ(msgs.count(BASE_MSG::MSG_UFO_ENERGY_CHANGE), 5u);
}

TEST_F(EnergyScores, ScoresPersist) {
    mgrGame::addSumScore(30);
    mgrGame::addSumScore(12);
    // Differs only in letter case from setCurrscore, which writes the per-mode list in the next
    // test; this one keeps a single value.
    mgrGame::setCurrScore(2.5f);
    reload();
    EXPECT_EQ(mgrGame::getSumScore(), 42);
    EXPECT_FLOAT_EQ(mgrGame::getCurrScore(), 2.5f);
}

TEST_F(EnergyScores, PerModeScoreListAppendsThenKeepsTheBest) {
    mgrGame::setUsingModeId(0);
    // The stage id is also the list index that a score is compared at. While the list is too short
    // for it, scores are appended, so the first two land at 0 and 1.
    mgrGame::currSaveInfo.stageId = 2; // mode 0 reads the old stage id
    EXPECT_EQ(mgrGame::getCurrStageId(), 2);
    EXPECT_EQ(mgrGame::getSumOfCurrscore(), "0");
    mgrGame::setCurrscore(1.2f); // [1.2]
    mgrGame::setCurrscore(3.0f); // [1.2, 3]: a list of 2 entries has no index 2 yet
    mgrGame::setCurrscore(0.5f); // [1.2, 3, 0.5]
    mgrGame::setCurrscore(0.4f); // index 2 keeps the better 0.5
    mgrGame::setCurrscore(2.0f); // index 2 becomes 2
    auto* list = mgrGame::currSaveInfo.modeToScoreDict->find("0");
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<float>{1.2f, 3.0f, 2.0f}));
    EXPECT_EQ(mgrGame::getSumOfCurrscore(), "7"); // 6.2 rounded up
}

TEST_F(EnergyScores, VerrinPowerByEatenType) {
    for (int type : {1, 2, 3, 3}) mgrGame::addVerrinPower(type);
    // The sum is 576, the figure that must still stand after the refused type below.
    EXPECT_EQ(mgrGame::iVerrinPower, 79 + 99 + 199 + 199);
    EXPECT_EQ(mgrGame::getVerrinPowerByType(2), 99);
    // Outside 1..3: refused with a log line, nothing added.
    mgrGame::addVerrinPower(4);
    EXPECT_EQ(mgrGame::getVerrinPowerByType(0), 0);
    EXPECT_EQ(mgrGame::iVerrinPower, 576);
    EXPECT_TRUE(log().contains("eat type 4"));
    mgrGame::cleanVerrinAttr();
    EXPECT_EQ(mgrGame::iVerrinPower, 0);
}

} // namespace

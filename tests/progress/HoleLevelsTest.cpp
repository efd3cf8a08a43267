// Hole levels per mode family, buffs, staging bonuses, upgrades, modes 18/19, shooter.
#include "ProgressFixture.h"

#include "progress/ProgressStatistics.h"

namespace {

using progress_test::MessageLog;
using progress_test::ProgressFixture;

// Turns each statistics call into one text line, in order of arrival, so that a test can compare
// the whole sequence and notice extra calls as well as missing ones.
class RecordingStatistics : public IProgressStatisticsSink {
public:
    std::vector<std::string> lines;
    void statisOnStageEnd(const std::string& n, const std::string& r, const std::string& why) override {
        lines.push_back("stageEnd " + n + " " + r + " " + why);
    }
    void statisCommonEvent(const std::string& id, const std::string& a, const std::string& b) override {
        lines.push_back("common " + id + " " + a + " " + b);
    }
    void statisOnAddItemAmount(const std::string& id, int c, const std::string& r) override {
        lines.push_back("add " + id + " " + std::to_string(c) + " " + r);
    }
    void statisOnSubItemAmount(const std::string& id, int c, const std::string& r) override {
        lines.push_back("sub " + id + " " + std::to_string(c) + " " + r);
    }
};

class HoleLevels : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        stats = std::make_shared<RecordingStatistics>();
        // The sink is in place before the game starts, so anything sent during startup is recorded
        // too. A test that compares all lines therefore also checks that startup sent nothing.
        ProgressStatistics::setSink(stats);
        startBagAndTimers();
        startGame();
    }
    void TearDown() override {
        // The sink is static and would outlive the fixture, so it is removed before the base class
        // tears down the rest.
        ProgressStatistics::setSink(nullptr);
        ProgressFixture::TearDown();
    }
    std::shared_ptr<RecordingStatistics> stats;
};

TEST_F(HoleLevels, FreshModeReadsEntryZeroUntilItsFirstUpgrade) {
    mgrGame::setUsingModeId(5);
    // Mode 5 has no entry yet, so this value comes from the entry of mode "0".
    EXPECT_EQ(mgrGame::getHoleSpeedLevel(), 0);
    EXPECT_EQ(mgrGame::getHoleRealCapatictyLevel(), 0);
    mgrGame::upgradeHoleSpeedLevel(1);
    const auto& s = mgrGame::currSaveInfo;
    // The first upgrade creates the mode's own entries, in the stored map and in the in-stage
    // "real" map. Entry "0", which served the reads until now, must stay as it was.
    EXPECT_EQ(*s.holeSpeedLevelModeDict->find("5"), 1);
    EXPECT_EQ(*s.holeRealSpeedLevelModeDict->find("5"), 1);
    EXPECT_EQ(*s.holeSpeedLevelModeDict->find("0"), 0);
    EXPECT_EQ(stats->lines, (std::vector<std::string>{"common 1001 0 0"}));
    EXPECT_FLOAT_EQ(mgrGame::getHoleSpeed(), 11.0f);
    // Beyond the last row nothing changes and nothing is sent.
    QKEventDispatcher::Update();
    // The Update just before delivers the message queued by the successful upgrade, so this log
    // starts empty.
    MessageLog log({"MSG_HOLE_SPEED_LEVEL_UPGRADE_SUC"});
    // Level 1 + 6 = 7 has no row. The step is refused as a whole rather than cut down to the last
    // row, so the level stays 1.
    mgrGame::upgradeHoleSpeedLevel(6);
    QKEventDispatcher::Update();
    EXPECT_EQ(mgrGame::getHoleSpeedLevel(), 1);
    EXPECT_EQ(log.names.size(), 0u);
}

TEST_F(HoleLevels, StagingBonusIsReadButNeverStored) {
    mgrGame::setUsingModeId(14);
    mgrGame::upgradeHoleScaleLevel(false, 3);
    mgrGame::addFishBossStagingAppendHoleScaleLevel(2);
    // The stored in-stage level 3 plus the staging bonus 2.
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 5);
    // An upgrade during the bonus raises the stored level by one, not by one plus bonus.
    mgrGame::upgradeHoleScaleLevel(false, 1);
    EXPECT_EQ(*mgrGame::currSaveInfo.holeRealScaleLevelModeDict->find("14"), 4);
    EXPECT_EQ(*mgrGame::currSaveInfo.holeScaleLevelModeDict->find("14"), 4);
    // Stored level 4 plus the unchanged bonus 2. Had the upgrade started from the value with the
    // bonus, 5 + 1 = 6 would have been stored and this would read 8.
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 6);
    EXPECT_EQ(stats->lines.back(), "common 2004 0 0");
    // Mode changes keep the boss-fight in-stage level but drop the bonus.
    mgrGame::setUsingModeId(0);
    mgrGame::setUsingModeId(14);
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 4);
    mgrGame::finishStage(70001);
    // Finishing the stage resets the in-stage level only; the level kept between stages is still
    // 4.
    EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), 0);
    EXPECT_EQ(mgrGame::getHoleScaleLevel(), 4);
}

TEST_F(HoleLevels, FirstReadInBossModeCreatesZeroEntryWithoutBonus) {
    mgrGame::setUsingModeId(20);
    mgrGame::addFishBossStagingAppendHoleSpeedLevel(2);
    // The read that adds the mode's entry answers that entry alone...
    EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), 0);
    EXPECT_EQ(*mgrGame::currSaveInfo.holeRealSpeedLevelModeDict->find("20"), 0);
    // ...and every later read adds the bonus.
    EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), 2);
}

TEST_F(HoleLevels, ReadsPerFamilyWithBuffsAndBonuses) {
    // setup runs once the mode is selected; the numbers are what the getters must then return.
    struct Case {
        const char* name;
        int mode;
        std::function<void()> setup;
        int speedLevel, scaleLevel;
        float speed, capacity, scale;
    };
    // For small man, level 1 gives speed 11, slowed to 11 * 0.7 = 7.7, while an active buff makes
    // level 3 give 13 * 1.5 = 19.5. For the saucer, the active buff lifts speed level 3 + 5 = 8 to
    // the cap of 7 and scale level 1 + 5 = 6 to the cap of 4, while the speed value stays at 13.
    // In these rows, setting a buff item to amount 0 is what makes it active.
    const Case cases[] = {
        {"common mode, no buffs", 0, [] {}, 0, 0, 10, 100, 1.0f},
        {"common mode, capacity +20", 0, [] { mItem::Inst->setItem("701", 0); }, 0, 0, 10, 120, 1.0f},
        {"infinite capacity beats +20", 0,
         [] { mItem::Inst->setItem("701", 0); mItem::Inst->setItem("704", 0); }, 0, 0, 10, 9999, 1.0f},
        {"boss family with bonuses", 26,
         [] {
             // Speed level 4 + 1 = 5 and scale level 1 + 1 = 2. The upgrades also create the
             // entries of mode 26, so the first read below already includes the bonuses. The
             // capped speed row 6 gives 10 + 6 = 16.
             mgrGame::upgradeHoleSpeedLevel(4);
             mgrGame::upgradeHoleScaleLevel(false, 1);
             mgrGame::addFishBossStagingAppendHoleSpeedLevel(1);
             mgrGame::addFishBossStagingAppendHoleScaleLevel(1);
         },
         // speed 5 + scale row 2's append 2 = 7, capped at 6; plus no owned speed skins
         5, 2, 16, 100, 2.0f},
        {"boss family, owned speed skin adds in 26", 26,
         [] {
             // The two skins are marked as owned in different places, one in unlockedSkinIdDict
             // and one through bUnlocked in its own record. This setup adds 12 to the base speed
             // of 10.
             mgrGame::currSaveInfo.unlockedSkinIdDict->set("602", true);
             mgrGame::currSaveInfo.skinInfoDict->find("603")->bUnlocked = true;
         },
         0, 0, 10 + 12, 100, 1.0f},
        {"skin bonus does not count in 14", 14,
         [] { mgrGame::currSaveInfo.unlockedSkinIdDict->set("602", true); }, 0, 0, 10, 100, 1.0f},
        {"small man, buff 706 armed", 18, [] { mgrGame::holeSpeedLevelSmallMan = 1; mgrGame::holeScaleLevelSmallMan = 2; },
         1, 2, 11 * 0.7f, 100, 2.0f},
        {"small man, buff 706 active", 18,
         [] { mgrGame::holeSpeedLevelSmallMan = 3; mItem::Inst->setItem("706", 0); }, 3, 0, 13 * 1.5f, 100, 1.0f},
        {"saucer, buff 707 armed", 19, [] { mgrGame::holeSpeedLevelUFO = 3; mgrGame::holeScaleLevelUFO = 1; },
         3, 1, 13, 100, 1.5f},
        {"saucer, buff 707 active: levels +5 capped", 19,
         [] { mgrGame::holeSpeedLevelUFO = 3; mgrGame::holeScaleLevelUFO = 1; mItem::Inst->setItem("707", 0); },
         // speed cap: 7 rows; scale cap: 4 donut rows; the speed value ignores the bonus
         7, 4, 13, 100, 1.5f},
        {"shooter mode follows the common rule", 31, [] { mgrGame::upgradeHoleCapacityLevel(); }, 0, 0, 10, 110, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from an empty save and reset statics; otherwise buffs, skins and levels
        // from one row would change the numbers of the next.
        mgrGame::resetStatics();
        progress_test::clearSave();
        startBagAndTimers();
        startGame();
        // The mode comes before setup because upgrades write to the entry of the current mode, and
        // a mode change would drop the staging bonuses.
        mgrGame::setUsingModeId(c.mode);
        c.setup();
        EXPECT_EQ(mgrGame::getHoleRealSpeedLevel(), c.speedLevel);
        EXPECT_EQ(mgrGame::getHoleRealScaleLevel(), c.scaleLevel);
        EXPECT_FLOAT_EQ(mgrGame::getHoleSpeed(), c.speed);
        EXPECT_FLOAT_EQ(mgrGame::getHoleCapaticty(), c.capacity);
        EXPECT_FLOAT_EQ(mgrGame::getHoleScale(), c.scale);
    }
}

TEST_F(HoleLevels, BossFamilyAddsMissingEntriesOthersReadModeZero) {
    // Mode 0 gets 2 so that a fallback to it can be told from a new entry, which is 0.
    mgrGame::currSaveInfo.holeTimeLevelModeDict->set("0", 2);
    mgrGame::setUsingModeId(20);
    EXPECT_EQ(mgrGame::getHoleTimerLevel(), 0);
    EXPECT_TRUE(mgrGame::currSaveInfo.holeTimeLevelModeDict->contains("20"));
    // The capacity level differs from the timer level: even in the boss family, reading it adds no
    // entry.
    EXPECT_EQ(mgrGame::getHoleCapatictyLevel(), 0);
    EXPECT_FALSE(mgrGame::currSaveInfo.holeCapatictyLevelModeDict->contains("20"));
    mgrGame::setUsingModeId(6);
    // Mode 6 falls back to the 2 of mode 0, and the read leaves the map unchanged.
    EXPECT_EQ(mgrGame::getHoleTimerLevel(), 2);
    EXPECT_FALSE(mgrGame::currSaveInfo.holeTimeLevelModeDict->contains("6"));
    // A map with neither entry reads 0.
    mgrGame::currSaveInfo.holeTimeLevelModeDict->clear();
    EXPECT_EQ(mgrGame::getHoleTimerLevel(), 0);
    EXPECT_FLOAT_EQ(mgrGame::getHoleScaleTornadoRot(), 200.0f);
    mgrGame::setHoleRealScaleLevel(40);
    EXPECT_FLOAT_EQ(mgrGame::getHoleScaleTornadoRot(), 300.0f);
}

TEST_F(HoleLevels, RunExperienceRaisesOneLevelPerCall) {
    mgrGame::setUsingModeId(18);
    MessageLog log({"MSG_SMALL_MAN_EXP_CHANGED", "MSG_HOLE_SCALE_LEVEL_UPGRADE_SUC", "UI_SHOW_TIP"});
    mgrGame::addMode18Exp(35); // passes both 10 and 30, raises one level
    EXPECT_EQ(mgrGame::holeScaleLevelSmallMan, 1);
    EXPECT_EQ(mgrGame::holeSpeedLevelSmallMan, 2);
    // Adding 0 still runs the level check. The 35 points from before already pass 30, so the
    // second level comes now. Each scale level here brings two speed levels: 2, then 4.
    mgrGame::addMode18Exp(0);
    EXPECT_EQ(mgrGame::holeScaleLevelSmallMan, 2);
    EXPECT_EQ(mgrGame::holeSpeedLevelSmallMan, 4);
    EXPECT_EQ(log.count("UI_SHOW_TIP"), 2u); // the toast goes out at once
    EXPECT_EQ(std::any_cast<std::string>(log.payloads[0]), "变更强了~");
    // No next row: experience is added silently.
    mgrGame::holeScaleLevelSmallMan = 6;
    // Delivers the messages still queued from the two level-ups; otherwise they would arrive after
    // the count below and look like the result of the last call.
    QKEventDispatcher::Update();
    size_t before = log.names.size();
    mgrGame::addMode18Exp(5);
    QKEventDispatcher::Update();
    // The points are kept even without a next row: 35 + 0 + 5 = 40.
    EXPECT_EQ(mgrGame::iExpSmallMan, 40);
    EXPECT_EQ(log.names.size(), before);

    // The saucer's points are separate from the small man's, and the current mode is still 18. One
    // level here brings three speed levels.
    mgrGame::addMode19Exp(20);
    EXPECT_EQ(mgrGame::holeScaleLevelUFO, 1);
    EXPECT_EQ(mgrGame::holeSpeedLevelUFO, 3);
    mgrGame::iEnergyUFO = 7;
    mgrGame::cleanMode19Attr();
    // Cleaning refills the energy to 100, while the level goes back to 0.
    EXPECT_EQ(mgrGame::iEnergyUFO, 100);
    EXPECT_EQ(mgrGame::holeScaleLevelUFO, 0);
}

TEST_F(HoleLevels, CleanMode18ArmsBuffsAndEmptiesItsWallet) {
    mgrGame::setUsingModeId(18);
    mgrGame::addPlayerMoney(ItemMoney{7, "K"});
    mItem::Inst->setItem("705", 0);
    mItem::Inst->setItem("706", 0);
    mgrGame::holeScaleLevelSmallMan = 2;
    mgrGame::cleanMode18Attr();
    // The buff items go from amount 0, the active state, back to 1, which makes them ready for the
    // next run.
    EXPECT_EQ(mItem::Inst->getItemAmount("705"), 1);
    EXPECT_EQ(mItem::Inst->getItemAmount("706"), 1);
    EXPECT_EQ(mgrGame::holeScaleLevelSmallMan, 0);
    EXPECT_EQ(*mgrGame::currSaveInfo.modeToPlayerItemMoneyDict->find("18"), ItemMoney{});
    // The mode's entry in the saved map and the current wallet are separate values: the first is
    // emptied and the second keeps its 7 K.
    EXPECT_EQ(mgrGame::getPlayerItemMoney(), (ItemMoney{7, "K"})); // not touched
}

TEST_F(HoleLevels, RunModeUpgradeBeforeAnyLoadIsSafe) {
    mgrGame::resetStatics(); // all-zero record: no level maps at all
    // The field is assigned directly, so nothing that setUsingModeId does can prepare the level
    // maps before the upgrade.
    mgrGame::usingModeId = 18;
    mgrGame::holeSpeedLevelSmallMan = 1;
    mgrGame::upgradeHoleSpeedLevel(1);
    // The upgrade starts from the run level, 1 + 1 = 2, and writes the result to the saved map,
    // which it has to create first. The run level itself stays 1, as the next read shows.
    EXPECT_EQ(*mgrGame::currSaveInfo.holeSpeedLevelModeDict->find("18"), 2);
    EXPECT_EQ(mgrGame::getHoleSpeedLevel(), 1); // mode 18 reads its run level
}

TEST_F(HoleLevels, ShooterUnitLevels) {
    mgrGame::setUsingModeId(31);
    mgrGame::upgradeShootBiggerUnitLevel(false, 2);
    EXPECT_EQ(mgrGame::getShootScaleLevel(), 2);
    // 2 + 1 = 3 has no row, so the call leaves the level at 2.
    mgrGame::upgradeShootBiggerUnitLevel(false, 1); // no row 3
    EXPECT_EQ(mgrGame::getShootScaleLevel(), 2);
    mgrGame::upgradeShooFasterUnitLevel(false, 1);
    EXPECT_EQ(mgrGame::getShootSpeedLevel(), 1);
    // One call clears both shooter levels, the scale level of 2 and the speed level of 1.
    mgrGame::cleanShootSavedLevelInfo();
    EXPECT_EQ(mgrGame::getShootScaleLevel(), 0);
    EXPECT_EQ(mgrGame::getShootSpeedLevel(), 0);
}

} // namespace

/*
 * Builds a repeatable world for each progress test and takes it down again: a decoded
 * configuration, an empty save, a fixed clock and, on request, a bag with its timers or a loaded
 * game record. Much of the tested state is static and would leak from one test into the next, so
 * both SetUp and TearDown reset it. A test that needs an existing save writes it with setSaved
 * before it calls startBagAndTimers or startGame, because those calls read it. Results are read
 * back through saved, which first flushes writes that are still pending.
 */
#include "ProgressFixture.h"

#include "framework/config/cop_db.h"
#include "framework/pool/Pool.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/Log.h"
#include "qksdk/Tools/QKFrameSaver.h"

#include <algorithm>

namespace progress_test {

// Many expected numbers in the tests come from these rows, so a changed value can break tests far
// away. The highest hole_speed_db row makes the maximum speed level 6, the five stage views are
// what a stageId of 80 is clamped to, and item "1" starts at 10.
const char* defaultConfig() {
    return R"({
  "stage_view_db": {
    "1": {"id": "1", "mode": 0, "currModeStageRealId": "1", "openYear": 2020, "openMonth": 1, "openDay": 1},
    "2": {"id": "2", "mode": 0, "currModeStageRealId": "2", "openYear": 2020, "openMonth": 1, "openDay": 1},
    "3": {"id": "3", "mode": 0, "currModeStageRealId": "3", "openYear": 2020, "openMonth": 1, "openDay": 1},
    "65001": {"id": "65001", "mode": 13, "currModeStageRealId": "1", "openYear": 2020, "openMonth": 1, "openDay": 1},
    "65003": {"id": "65003", "mode": 13, "currModeStageRealId": "3", "openYear": 2020, "openMonth": 1, "openDay": 1}
  },
  "stage_view_id_rule_config_db": {"1": {"id": "1", "pointId": 100000}},
  "skin_template_db": {
    "601": {"id": "601", "bDefaultOwn": true},
    "602": {"id": "602", "addType": 2, "addCount": 5},
    "603": {"id": "603", "addType": 2, "addCount": 7}
  },
  "hole_speed_db": {
    "0": {"id": "0", "speed": 10}, "1": {"id": "1", "speed": 11}, "2": {"id": "2", "speed": 12},
    "3": {"id": "3", "speed": 13}, "4": {"id": "4", "speed": 14}, "5": {"id": "5", "speed": 15},
    "6": {"id": "6", "speed": 16}
  },
  "hole_capacity_db": {
    "0": {"id": "0", "capacity": 100}, "1": {"id": "1", "capacity": 110}, "2": {"id": "2", "capacity": 120}
  },
  "hole_scale_db": {
    "0": {"id": "0", "scale": 1.0, "tornadoRot": 200, "fishBossAppendSpeedLv": 0},
    "1": {"id": "1", "scale": 1.5, "tornadoRot": 210, "upgradeNeedExp": 10, "mode18SpeedLevel": 2, "mode19UpgradeNeedExp": 20, "mode19SpeedLevel": 3, "fishBossAppendSpeedLv": 1},
    "2": {"id": "2", "scale": 2.0, "tornadoRot": 220, "upgradeNeedExp": 30, "mode18SpeedLevel": 4, "mode19UpgradeNeedExp": 50, "mode19SpeedLevel": 5, "fishBossAppendSpeedLv": 2},
    "3": {"id": "3", "scale": 2.5, "tornadoRot": 230, "fishBossAppendSpeedLv": 3},
    "4": {"id": "4", "scale": 3.0, "tornadoRot": 240, "fishBossAppendSpeedLv": 3},
    "5": {"id": "5", "scale": 3.5, "tornadoRot": 250, "fishBossAppendSpeedLv": 3},
    "6": {"id": "6", "scale": 4.0, "tornadoRot": 260, "fishBossAppendSpeedLv": 3}
  },
  "hole_time_db": {"0": {"id": "0", "timer": 0}, "1": {"id": "1", "timer": 5}, "2": {"id": "2", "timer": 10}},
  "hole_power_db": {"0": {"id": "0", "Power": 1}, "1": {"id": "1", "Power": 2}},
  "donut_hole_scale_db": {"0": {"id": "0"}, "1": {"id": "1"}, "2": {"id": "2"}, "3": {"id": "3"}},
  "hole_level_up_point_config_db": {"1": {"id": "1", "holeSpeedStartPointId": 1000, "holeScaleStartPointId": 2000,
      "holeCapacityStartPointId": 3000, "holeTimeStartPointId": 4000, "holePowerStarPointId": 5000}},
  "shoot_scale_db": {"0": {"id": "0"}, "1": {"id": "1"}, "2": {"id": "2"}},
  "shoot_gap_db": {"0": {"id": "0"}, "1": {"id": "1"}},
  "item_db": {
    "1": {"id": "1", "initCount": 10, "type": 1},
    "2": {"id": "2", "initCount": 0, "type": 1},
    "3": {"id": "3", "initCount": 2, "type": 2},
    "9": {"id": "9", "initCount": 0, "type": 2, "sellItemId": "1", "sellPrice": 3},
    "50": {"id": "50", "initCount": 1, "type": 2},
    "51": {"id": "51", "initCount": 0, "type": 2},
    "701": {"id": "701", "initCount": 1}, "704": {"id": "704", "initCount": 1},
    "705": {"id": "705", "initCount": 1}, "706": {"id": "706", "initCount": 1},
    "707": {"id": "707", "initCount": 1},
    "803": {"id": "803"}, "804": {"id": "804"}, "805": {"id": "805"},
    "820": {"id": "820", "initCount": 1}
  },
  "item_add_sub_statis_db": [
    {"index": 0, "bAddItem": false}, {"index": 1, "bAddItem": false}, {"index": 2, "bAddItem": false},
    {"index": 3, "bAddItem": true}, {"index": 4, "bAddItem": false}, {"index": 5, "bAddItem": true}
  ],
  "auto_increase_db": {
    "3": {"itemId": "3", "maxAmount": 5, "increaseCount": 1, "increaseDelta": 300, "increaseDeltaCop": 60,
          "dayUpdate": true, "bAdPause": true},
    "50": {"itemId": "50", "maxCheckItemId": "1", "increaseCount": 2, "increaseDelta": 100, "bModeItem": true},
    "51": {"itemId": "51", "increaseCount": 1, "increaseDelta": 10}
  }
})";
}

void loadConfig(const std::string& text) {
    // Has to exist before decode runs, or the error lines checked below would not be captured.
    kestle::LogCapture log;
    auto result = CfgLoader::decode(text);
    // ASSERT leaves this function and not the calling test, which then goes on with the tables
    // loaded before.
    ASSERT_TRUE(result.tables);
    // Tables the fixture leaves out are reported as missing; anything else is a typo.
    for (const auto& line : log.lines())
        if (line.level == kestle::LogLevel::Error) {
            EXPECT_NE(line.text.find("missing"), std::string::npos) << line.text;
        }
    // Replaces the whole set, so a test that loads its own document no longer sees the default
    // tables.
    db::_allDbs = result.tables;
}

// Also used between the cases of one test, so that the text saved by one case cannot be loaded by
// the next.
void clearSave() {
    FileRecord::reset();
    FileRecord::resetRecord();
}

MessageLog::MessageLog(std::vector<std::string> wanted) {
    for (const auto& n : wanted)
        QKEventDispatcher::RegisterEvent(n, this, [this, n](const std::any& data) {
            // Both lists grow together, so names[i] and payloads[i] describe the same delivery.
            names.push_back(n);
            payloads.push_back(data);
        });
}

size_t MessageLog::count(const std::string& name) const {
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

void ProgressFixture::SetUp() {
    EngineTest::SetUp();
    // With offset 0 the local date equals the UTC date, which the open dates of the stage views
    // are compared with: 2026-03-10 is already open, 2026-03-11 is not.
    kestle::Clock::setUtcOffset(0);
    kestle::Clock::setFixedUnixSeconds(kStartUnix);
    QKEventDispatcher::reset();
    Pool::reset();
    clearSave();
    db::cop_db::resetDefaults();
    loadConfig(defaultConfig());
    mgrGame::resetStatics();
    // A static flag that would otherwise keep the value left by an earlier test.
    mAutoIncreaseItem::lock_tag = false;
}

void ProgressFixture::TearDown() {
    // The timers and the bag are destroyed first, while the tables and the event bus they work
    // with are still in place.
    regen.reset();
    bag.reset();
    db::reset();
    QKEventDispatcher::reset();
    FileRecord::reset();
    mgrGame::resetStatics();
    EngineTest::TearDown();
}

// The bag comes before the timers in both start-up steps, and both objects exist before either one
// begins.
void ProgressFixture::startBagAndTimers() {
    // Without these resets the assignments below would construct the new objects while the old
    // ones were still alive.
    regen.reset();
    bag.reset();
    bag = std::make_unique<mItem>();
    regen = std::make_unique<mAutoIncreaseItem>();
    bag->onCreated();
    regen->onCreated();
    bag->onBegin();
    regen->onBegin();
}

void ProgressFixture::startGame() {
    // A new run comes after the last one quit, which wrote what was marked for saving.
    QKSDK::Tools::QKFrameSaver::flushAll();
    // Clears what the last run left in memory, so whatever the game holds afterwards comes from
    // the saved text or from defaults. The flush has to come first, while the old values are still
    // there to be written.
    mgrGame::currSaveInfo = mgrGame::SaveInfo{};
    mgrGame::loadRecord();
}

std::string ProgressFixture::saved(const std::string& key) const {
    QKSDK::Tools::QKFrameSaver::flushRecordData(); // what the record's next write takes
    // A missing key also reads as an empty string, so a test cannot tell the two apart here.
    return progress::support::readSave(key).value_or("");
}

void ProgressFixture::setSaved(const std::string& key, const std::string& value) {
    progress::support::writeSave(key, value);
}

// Moves the wall clock and runs no frames; work driven by frames needs runFrames.
void ProgressFixture::advance(int64_t seconds) { kestle::Clock::advance(std::chrono::seconds(seconds)); }

int64_t ProgressFixture::now() const { return progress::support::nowSecond(); }

} // namespace progress_test

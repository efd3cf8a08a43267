// mgrGame: hole levels per mode (permanent and in-stage), their values, upgrades,
// the staging bonuses of the boss-fight family, modes 18 and 19, the shooter levels.
#include "progress/mgrGame.h"

#include "progress/ItemAmount.h"
#include "progress/ProgressStatistics.h"
#include "progress/ProgressSupport.h"
#include "progress/ProgressTables.h"
#include "progress/mItem.h"

#include "framework/event/BASE_MSG.h"
#include "platform/kestle/Log.h"

#include <algorithm>
#include <limits>

namespace sup = progress::support;
namespace tbl = progress::tables;
using Attr = tbl::Attr;

namespace {

using LevelDict = mgrGame::SaveInfo::LevelDict;

// The sum is formed in 64 bits and then cut to the int32 range, so levels, experience and scores
// stop at the limit instead of wrapping: 2147483647 + 5 stays 2147483647.
int32_t addClamped32(int32_t a, int64_t b) {
    int64_t v = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Hands out a reference into currSaveInfo, so what a caller sets lands in the save data. The
// dictionary may still be empty; storedEntry and upgrade create it before use. Power leaves the
// switch and takes the return below it.
LevelDict& permanentDict(Attr a) {
    auto& s = mgrGame::currSaveInfo;
    switch (a) {
    case Attr::Speed: return s.holeSpeedLevelModeDict;
    case Attr::Capacity: return s.holeCapatictyLevelModeDict;
    case Attr::Scale: return s.holeScaleLevelModeDict;
    case Attr::Time: return s.holeTimeLevelModeDict;
    case Attr::Power: break;
    }
    return s.holePowerLevelModeDict;
}

// Must stay parallel to permanentDict: readLevel gets the dictionary and the attribute separately,
// and nothing checks that the two belong together.
LevelDict& realDict(Attr a) {
    auto& s = mgrGame::currSaveInfo;
    switch (a) {
    case Attr::Speed: return s.holeRealSpeedLevelModeDict;
    case Attr::Capacity: return s.holeRealCapatictyLevelModeDict;
    case Attr::Scale: return s.holeRealScaleLevelModeDict;
    case Attr::Time: return s.holeRealTimeLevelModeDict;
    case Attr::Power: break;
    }
    return s.holeRealPowerLevelModeDict;
}

// Attributes without a staging bonus answer 0, so readLevel and upgrade can ask for any attribute
// without a special case.
int32_t stagingBonus(Attr a) {
    if (a == Attr::Speed) return mgrGame::fishBossStagingAppendHoleSpeedLevel;
    if (a == Attr::Scale) return mgrGame::fishBossStagingAppendHoleScaleLevel;
    return 0;
}

// The stored entry of the mode in use, by the family rule: the boss-fight family adds
// a 0 entry when it has none (except for capacity; `created` tells); other modes read
// the entry "0".
int32_t storedEntry(LevelDict& dict, Attr a, bool* created = nullptr) {
    std::string key = std::to_string(mgrGame::usingModeId);
    // Even a plain level read can therefore change currSaveInfo, but nothing is saved from here;
    // the new dictionary reaches the record with the next saveRecord.
    if (!dict) dict.emplace();
    if (const int32_t* v = dict->find(key)) return *v;
    if (a != Attr::Capacity && mgrGame::isFishBossFamilyMode(mgrGame::usingModeId)) {
        dict->set(key, 0);
        if (created) *created = true;
        return 0;
    }
    // Modes outside the family share this entry until they have their own. With "0" at 3, mode 5
    // reads 3; an upgrade by 1 then stores 4 under "5" and leaves "0" at 3. Capacity in the
    // boss-fight family takes this path too.
    if (const int32_t* v = dict->find("0")) return *v;
    return 0;
}

// The level in force: run levels in modes 18 and 19 (speed, scale), the staging bonus
// in the boss-fight family (speed, scale), else the stored entry.
int32_t readLevel(LevelDict& dict, Attr a) {
    int mode = mgrGame::usingModeId;
    if (a == Attr::Speed || a == Attr::Scale) {
        // The dictionary is ignored for these two attributes in modes 18 and 19, so the permanent
        // and the in-stage getter give the same number.
        if (mode == 18) return a == Attr::Speed ? mgrGame::holeSpeedLevelSmallMan : mgrGame::holeScaleLevelSmallMan;
        if (mode == 19) {
            int32_t level = a == Attr::Speed ? mgrGame::holeSpeedLevelUFO : mgrGame::holeScaleLevelUFO;
            // With none of item 707 the level counts five higher, up to the cap: run level 2 reads
            // as 7, and with a cap of 12 run level 10 reads as 12.
            if (progress::itemAmount("707") != 0) return level;
            int cap = a == Attr::Speed ? tbl::levelRowCount(Attr::Speed) : tbl::donutHoleScaleCount();
            return std::min<int32_t>(level + 5, cap);
        }
    }
    bool created = false;
    int32_t stored = storedEntry(dict, a, &created);
    // The read that creates a boss-fight entry answers that 0 entry alone, without the
    // staging bonus; later reads add it.
    if (mgrGame::isFishBossFamilyMode(mode) && !created) return addClamped32(stored, stagingBonus(a));
    return stored;
}

// Power has no message of its own; the null return makes upgrade skip the post.
const char* upgradeMessage(Attr a) {
    switch (a) {
    case Attr::Speed: return BASE_MSG::MSG_HOLE_SPEED_LEVEL_UPGRADE_SUC;
    case Attr::Capacity: return BASE_MSG::MSG_HOLE_CAPACITY_LEVEL_UPGRADE_SUC;
    case Attr::Scale: return BASE_MSG::MSG_HOLE_SCALE_LEVEL_UPGRADE_SUC;
    case Attr::Time: return BASE_MSG::MSG_HOLE_TIME_LEVEL_UPGRADE_SUC;
    case Attr::Power: break;
    }
    return nullptr;
}

// Raises the in-stage and the permanent entry by the same step, but only if the table has a row
// for the in-stage level after it. In an ordinary mode with in-stage 4, permanent 2 and addLv 1,
// row 5 is looked up, then 5 and 3 are stored. Without the row it returns before the writes, the
// message, the statistics and the save.
void upgrade(Attr a, int addLv) {
    int32_t r = readLevel(realDict(a), a);
    if (!tbl::hasLevelRow(a, r + addLv)) return;
    int32_t p = readLevel(permanentDict(a), a);
    // The staging bonus belongs to the running stage only. The reads above include it,
    // so it is taken out again before the levels are stored; otherwise the bonus would
    // become permanent and then be counted a second time by every later read.
    int32_t bonus = mgrGame::isFishBossFamilyMode(mgrGame::usingModeId) ? stagingBonus(a) : 0;
    // The result goes under the mode's own key even if the level was read from "0", which is how a
    // mode parts from the shared entry.
    std::string key = std::to_string(mgrGame::usingModeId);
    // Modes 18 and 19 read their run levels, so their maps may not exist yet.
    if (!permanentDict(a)) permanentDict(a).emplace();
    if (!realDict(a)) realDict(a).emplace();
    permanentDict(a)->set(key, addClamped32(p - bonus, addLv));
    realDict(a)->set(key, addClamped32(r - bonus, addLv));
    // Posted after both dictionaries are written, so a handler that reads the stored levels finds
    // the new ones.
    if (const char* msg = upgradeMessage(a)) sup::post(msg);
    // The id follows the permanent level, not the in-stage one: a start id of 100 and a new
    // permanent level of 3 give 103.
    int64_t pointId = static_cast<int64_t>(p - bonus) + addLv + tbl::levelUpStartPointId(a);
    ProgressStatistics::statisCommonEvent(std::to_string(pointId), "0", "0");
    mgrGame::saveRecord();
}

// A level without a row yields speed 0 and a log line; the factors applied in getHoleSpeed leave
// that 0 unchanged.
float speedOf(int level) {
    if (auto v = tbl::holeSpeed(level)) return *v;
    kestle::Log::warning("mgrGame: hole_speed_db has no row " + std::to_string(level));
    return 0.0f;
}

// The empty result is passed on so that each caller picks its own fallback. Pass warn = false
// where a missing row is an expected case.
std::optional<tbl::ScaleRow> scaleRowOf(int level, bool warn = true) {
    auto row = tbl::holeScaleRow(level);
    if (!row && warn) kestle::Log::warning("mgrGame: hole_scale_db has no row " + std::to_string(level));
    return row;
}

} // namespace

// Membership decides three things in the level code: missing entries are created as 0, the staging
// bonus is added, and the scale row contributes speed levels. A mode added here gets all three.
bool mgrGame::isFishBossFamilyMode(int modeId) {
    switch (modeId) {
    case 14: case 20: case 22: case 24: case 26: case 28: return true;
    default: return false;
    }
}

// --- level reads ------------------------------------------------------------------------

int mgrGame::getHoleRealSpeedLevel() { return readLevel(realDict(Attr::Speed), Attr::Speed); }
int mgrGame::getHoleSpeedLevel() { return readLevel(permanentDict(Attr::Speed), Attr::Speed); }
int mgrGame::getHoleRealScaleLevel() { return readLevel(realDict(Attr::Scale), Attr::Scale); }
int mgrGame::getHoleScaleLevel() { return readLevel(permanentDict(Attr::Scale), Attr::Scale); }
// Capacity never gets a staging bonus or a run level; it is the stored entry in every mode.
int mgrGame::getHoleRealCapatictyLevel() { return readLevel(realDict(Attr::Capacity), Attr::Capacity); }
int mgrGame::getHoleCapatictyLevel() { return readLevel(permanentDict(Attr::Capacity), Attr::Capacity); }
int mgrGame::getHoleRealTimerLevel() { return readLevel(realDict(Attr::Time), Attr::Time); }
int mgrGame::getHoleTimerLevel() { return readLevel(permanentDict(Attr::Time), Attr::Time); }
int mgrGame::getHoleRealPowerLevel() { return readLevel(realDict(Attr::Power), Attr::Power); }
int mgrGame::getHolePowerLevel() { return readLevel(permanentDict(Attr::Power), Attr::Power); }

// --- values -----------------------------------------------------------------------------

float mgrGame::getHoleSpeed() {
    int level = getHoleRealSpeedLevel();
    if (usingModeId == 18) {
        float speed = speedOf(holeSpeedLevelSmallMan);
        // Without item 706 the speed is raised by half and the slow start is skipped. For a table
        // speed of 4 that is 6 at any level; with the item, levels 0 and 1 give 2.8 and level 2
        // onwards gives 4.
        if (progress::itemAmount("706") <= 0) return speed * 1.5f;
        return holeSpeedLevelSmallMan < 2 ? speed * 0.7f : speed;
    }
    if (usingModeId == 19) {
        // Works on the raw run level, so the five extra levels of readLevel do not enter here.
        float speed = speedOf(holeSpeedLevelUFO);
        return holeSpeedLevelUFO < 2 ? speed * 0.7f : speed;
    }
    if (isFishBossFamilyMode(usingModeId)) {
        // In this family a bigger hole is also faster: the row of the current scale level adds
        // speed levels, and the sum is capped before the table is read. Speed level 8 with 3
        // appended and a maximum of 10 uses row 10. A missing scale row adds nothing.
        auto scaleRow = scaleRowOf(getHoleRealScaleLevel());
        int append = scaleRow ? scaleRow->fishBossAppendSpeedLv : 0;
        int level2 = std::min(maxSpeedLevelInConfig, level + append);
        float speed = speedOf(level2);
        // This is added to the speed, not to the level, so the level cap above does not limit it.
        if (usingModeId == 26 || usingModeId == 28) speed += getSkinForeverAddSpeed();
        return speed;
    }
    return speedOf(level);
}

float mgrGame::getHoleCapaticty() {
    int level = getHoleRealCapatictyLevel();
    // Decided before the table is read, so the level does not matter here and a missing row is not
    // logged.
    if (progress::itemAmount("704") == 0) return 9999.0f;
    auto capacity = tbl::holeCapacity(level);
    if (!capacity) kestle::Log::warning("mgrGame: hole_capacity_db has no row " + std::to_string(level));
    float value = capacity.value_or(0.0f);
    // Added on top of whatever the table gave: 30 becomes 50, and a missing row still yields 20.
    if (progress::itemAmount("701") == 0) value += 20.0f;
    return value;
}

float mgrGame::getHoleScale() {
    // Run levels are read directly here, which bypasses the item 707 rule of readLevel.
    int level = usingModeId == 18 ? holeScaleLevelSmallMan
              : usingModeId == 19 ? holeScaleLevelUFO
                                  : getHoleRealScaleLevel();
    auto row = scaleRowOf(level);
    return row ? row->scale : 0.0f;
}

// A missing row is normal for this value, so it falls back to 300 without a warning.
float mgrGame::getHoleScaleTornadoRot() {
    auto row = scaleRowOf(getHoleRealScaleLevel(), false);
    return row ? row->tornadoRot : 300.0f;
}

// --- upgrades ---------------------------------------------------------------------------

void mgrGame::upgradeHoleSpeedLevel(int addLv) { upgrade(Attr::Speed, addLv); }
// Capacity rises one level per call. The unnamed bool in this and the next upgrades has no effect.
void mgrGame::upgradeHoleCapacityLevel(bool) { upgrade(Attr::Capacity, 1); }
void mgrGame::upgradeHoleScaleLevel(bool, int addLv) { upgrade(Attr::Scale, addLv); }
void mgrGame::upgradeHoleTimeLevel(bool, int addLv) { upgrade(Attr::Time, addLv); }
void mgrGame::upgradeHolePowerLevel(bool, int addLv) { upgrade(Attr::Power, addLv); }

// Stores the level as given, with no table check and no message, and leaves the permanent level
// alone. In the boss-fight family pass the level without the staging bonus, since reads add it: 3
// stored with a bonus of 2 reads as 5.
void mgrGame::setHoleRealScaleLevel(int level) {
    auto& dict = realDict(Attr::Scale);
    if (!dict) dict.emplace();
    dict->set(std::to_string(usingModeId), level);
    saveRecord();
}

void mgrGame::addFishBossStagingAppendHoleScaleLevel(int addLv) {
    sup::playSound("10209");
    // Calls add up until the reset. The bonus is kept apart from the stored levels, and no save is
    // made here.
    fishBossStagingAppendHoleScaleLevel = addClamped32(fishBossStagingAppendHoleScaleLevel, addLv);
    sup::post(BASE_MSG::MSG_HOLE_SCALE_LEVEL_UPGRADE_SUC);
}

void mgrGame::resetFishBossStagingAppendHoleScaleLevel() {
    fishBossStagingAppendHoleScaleLevel = 0;
    // A drop is announced with the upgrade message too, so a handler should read the level again
    // and not assume a gain.
    sup::post(BASE_MSG::MSG_HOLE_SCALE_LEVEL_UPGRADE_SUC);
}

void mgrGame::addFishBossStagingAppendHoleSpeedLevel(int addLv) {
    fishBossStagingAppendHoleSpeedLevel = addClamped32(fishBossStagingAppendHoleSpeedLevel, addLv);
    sup::post(BASE_MSG::MSG_HOLE_SPEED_LEVEL_UPGRADE_SUC);
}

void mgrGame::resetFishBossStagingAppendHoleSpeedLevel() {
    fishBossStagingAppendHoleSpeedLevel = 0;
    sup::post(BASE_MSG::MSG_HOLE_SPEED_LEVEL_UPGRADE_SUC);
}

// --- shooter ------------------------------------------------------------------------------

void mgrGame::cleanShootSavedLevelInfo() {
    // Drops the shooter levels of all modes, not just the one in use, and does not save by itself.
    shootScaleLevelModeDict.clear();
    shootSpeedLevelModeDict.clear();
}

// Unlike the hole levels, a mode without an entry gets 0 at once: there is no shared "0" entry,
// and the read creates nothing.
int mgrGame::getShootScaleLevel() {
    const int32_t* v = shootScaleLevelModeDict.find(std::to_string(usingModeId));
    return v ? *v : 0;
}

int mgrGame::getShootSpeedLevel() {
    const int32_t* v = shootSpeedLevelModeDict.find(std::to_string(usingModeId));
    return v ? *v : 0;
}

void mgrGame::upgradeShootBiggerUnitLevel(bool, int addLv) {
    int target = getShootScaleLevel() + addLv;
    // The target level itself needs a row: from level 3 with addLv 1, row 4 must exist. Otherwise
    // the level stays, with no message and no save.
    if (!tbl::hasShootScaleRow(target)) return;
    shootScaleLevelModeDict.set(std::to_string(usingModeId), target);
    sup::post(BASE_MSG::MSG_SHOOTER_SCALE_LEVEL_UPGRADE_SUC);
    saveRecord();
}

void mgrGame::upgradeShooFasterUnitLevel(bool, int addLv) {
    int target = getShootSpeedLevel() + addLv;
    // Shooter speed is bounded by the shoot gap table, not by the hole speed table.
    if (!tbl::hasShootGapRow(target)) return;
    shootSpeedLevelModeDict.set(std::to_string(usingModeId), target);
    sup::post(BASE_MSG::MSG_SHOOTER_SPEED_LEVEL_UPGRADE_SUC);
    saveRecord();
}

// --- modes 18 and 19 ----------------------------------------------------------------------

void mgrGame::cleanMode18Attr() {
    // Levels are zeroed before the calls below post their messages, so handlers do not meet old
    // levels beside cleared experience. The message for the whole reset comes last.
    alertedAddTimeSmallManCount = 0;
    holeScaleLevelSmallMan = 0;
    holeSpeedLevelSmallMan = 0;
    cleanMode18Exp();
    cleanGameMode18Coin();
    // If there is no item manager yet, only the two items are skipped. Setting 706 to 1 takes
    // getHoleSpeed out of its faster branch.
    if (mItem::Inst) {
        mItem::Inst->setItem("705", 1);
        mItem::Inst->setItem("706", 1);
    }
    sup::post(BASE_MSG::MSG_SMALL_MAN_CLEAN_ATTR);
}

// Clears experience and score only; the run levels stay, so a full restart goes through
// cleanMode18Attr.
void mgrGame::cleanMode18Exp() {
    iExpSmallMan = 0;
    iScoreSmallMan = 0;
    sup::post(BASE_MSG::MSG_SMALL_MAN_EXP_CHANGED);
}

namespace {
// One call raises at most one level; the experience is a running total.
void addRunExp(int32_t& exp, int32_t& scaleLevel, int32_t& speedLevel, int addCount, bool ufo, const char* changedMsg) {
    // Thresholds are compared with the total, and levelling subtracts nothing. If the next levels
    // need 100 and 300, a gain of 500 from 90 gives a total of 590 and level 1; the following call
    // reaches level 2 even with a gain of 0.
    exp = addClamped32(exp, addCount);
    auto row = tbl::holeScaleRow(scaleLevel + 1);
    if (!row) return;
    if (exp >= (ufo ? row->mode19UpgradeNeedExp : row->upgradeNeedExp)) {
        sup::playSound("10002");
        scaleLevel += 1;
        // The speed level is taken from the new scale row, not counted up, so the table alone ties
        // speed to scale.
        speedLevel = ufo ? row->mode19SpeedLevel : row->mode18SpeedLevel;
        sup::post(BASE_MSG::MSG_HOLE_SPEED_LEVEL_UPGRADE_SUC);
        sup::post(BASE_MSG::MSG_HOLE_SCALE_LEVEL_UPGRADE_SUC);
        sup::toast("变更强了~");
    }
    sup::post(changedMsg);
}
} // namespace

void mgrGame::addMode18Exp(int addCount) {
    addRunExp(iExpSmallMan, holeScaleLevelSmallMan, holeSpeedLevelSmallMan, addCount, false,
              BASE_MSG::MSG_SMALL_MAN_EXP_CHANGED);
}

void mgrGame::addMode18Score(int addCount) {
    // Score has no influence on levels. It shares the experience message, so a handler has to
    // refresh both.
    iScoreSmallMan = addClamped32(iScoreSmallMan, addCount);
    sup::post(BASE_MSG::MSG_SMALL_MAN_EXP_CHANGED);
}

void mgrGame::cleanMode19Attr() {
    holeSpeedLevelUFO = 0;
    holeScaleLevelUFO = 0;
    // Also refills the energy, so a restarted run begins with 100.
    cleanMode19Exp();
    cleanGameMode19Coin();
    sup::post(BASE_MSG::MSG_UFO_CLEAN_ATTR);
}

void mgrGame::cleanMode19Exp() {
    iScoreUFO = 0;
    iExpUFO = 0;
    iEnergyUFO = 100;
    iRunTimeUFO = 0;
    sup::post(BASE_MSG::MSG_UFO_EXP_CHANGED);
}

void mgrGame::addMode19Exp(int addCount) {
    addRunExp(iExpUFO, holeScaleLevelUFO, holeSpeedLevelUFO, addCount, true, BASE_MSG::MSG_UFO_EXP_CHANGED);
}

void mgrGame::addMode19Score(int addCount) {
    iScoreUFO = addClamped32(iScoreUFO, addCount);
    sup::post(BASE_MSG::MSG_UFO_EXP_CHANGED);
}

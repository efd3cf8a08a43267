// mgrGame: the record, its repair on load, the one-second tick, modes and stages.
#include "progress/mgrGame.h"

#include "progress/ProgressServiceHooks.h"
#include "progress/ProgressStatistics.h"
#include "progress/ProgressSupport.h"
#include "progress/ProgressTables.h"
#include "progress/mItem.h"

#include "framework/event/BASE_MSG.h"
#include "framework/timer/Timer.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "qksdk/Tools/QKFrameSaver.h"

#include <algorithm>
#include <charconv>

namespace sup = progress::support;

namespace {

// The progression changes on every swallow: its text is made and put into the save
// record only when the record is written (its tick, a pause, the quit).
QKSDK::Tools::QKFrameSaver::Id recordSaver() {
    // Registered on the first call and kept, so marking, flushing and discarding all use the same
    // id. The function given here reads currSaveInfo when it runs, not when the change was marked,
    // so many changes between two writes cost one serialisation.
    static const auto id = QKSDK::Tools::QKFrameSaver::add("mgrGame", QKSDK::Tools::QKFrameSaver::ORDER_RECORD_DATA, [] {
        sup::writeSave(mgrGame::SAVE_KEY, mgrGame::currSaveInfo.toJson().dump());
        return true;
    });
    return id;
}
} // namespace

namespace tbl = progress::tables;

// --- static state ---------------------------------------------------------------------

mgrGame::SaveInfo mgrGame::currSaveInfo;
// Negative means no mode has been chosen yet; getCurrStageId then answers 1.
int32_t mgrGame::usingModeId = -1;
// Makes refreshTimer return at once, so the chest countdowns stand still without losing time.
bool mgrGame::bPauseTimer = false;
// These stamps hold wall-clock seconds set by the mark functions further down, and 0 before the
// first one. They are not part of SaveInfo, so they do not outlast the process.
int64_t mgrGame::lastShowUpgradeUiTime = 0;
int64_t mgrGame::lastShowOutputMoneyExtralUiTime = 0;
int64_t mgrGame::lastHitStageAdScaleAreaTime = 0;
int64_t mgrGame::lastHitStageAdCapacityAreaTime = 0;
int64_t mgrGame::lastHitStageAdSpeedAreaTime = 0;
int64_t mgrGame::lastHitStageAdAddTimeAreaTime = 0;
int64_t mgrGame::lastHitStageAdPrizeAreaTime = 0;
int32_t mgrGame::alertedChestCount = 0;
float mgrGame::fChestAlertTime = 0.0f;
std::array<int32_t, 3> mgrGame::chestDialgList{0, 0, 0};
float mgrGame::fEggAlertTime = 0.0f;
int32_t mgrGame::freeSkinAlertCount = 0;
float mgrGame::fResultSucBtnRecoverTime = 0.0f;
int32_t mgrGame::donutCameraStep = 0;
std::map<int32_t, bool> mgrGame::donutAdTipLookFlagDict;
bool mgrGame::bStartSmallManMode = false;
bool mgrGame::bStartUFO = false;
bool mgrGame::bShootCoinStartedCurrStage = false;
bool mgrGame::bMainGameEatedPrizeBox = false;
int32_t mgrGame::fishBossStagingAppendHoleScaleLevel = 0;
int32_t mgrGame::fishBossStagingAppendHoleSpeedLevel = 0;
// Replaced by loadRecord with the highest speed level id in the tables.
int32_t mgrGame::maxSpeedLevelInConfig = 1;
int32_t mgrGame::holeScaleLevelSmallMan = 0;
int32_t mgrGame::holeSpeedLevelSmallMan = 0;
int32_t mgrGame::iExpSmallMan = 0;
int32_t mgrGame::iScoreSmallMan = 0;
int32_t mgrGame::alertedAddTimeSmallManCount = 0;
int32_t mgrGame::holeScaleLevelUFO = 0;
int32_t mgrGame::holeSpeedLevelUFO = 0;
int32_t mgrGame::iExpUFO = 0;
int32_t mgrGame::iScoreUFO = 0;
// This starting value and the others in this block are repeated in resetStatics, so a changed
// default has to be changed in both places.
int32_t mgrGame::iEnergyUFO = 100;
int32_t mgrGame::iRunTimeUFO = 0;
progress::OrderedDict<std::string, int32_t> mgrGame::shootScaleLevelModeDict;
progress::OrderedDict<std::string, int32_t> mgrGame::shootSpeedLevelModeDict;

void mgrGame::resetStatics() {
    // Comes before the record is emptied: a write still pending would serialise the blank
    // currSaveInfo over the player's save.
    QKSDK::Tools::QKFrameSaver::discard(recordSaver());
    currSaveInfo = SaveInfo{};
    usingModeId = -1;
    bPauseTimer = false;
    lastShowUpgradeUiTime = lastShowOutputMoneyExtralUiTime = lastHitStageAdScaleAreaTime =
        lastHitStageAdCapacityAreaTime = lastHitStageAdSpeedAreaTime = lastHitStageAdAddTimeAreaTime =
            lastHitStageAdPrizeAreaTime = 0;
    alertedChestCount = 0;
    fChestAlertTime = 0.0f;
    chestDialgList = {0, 0, 0};
    fEggAlertTime = 0.0f;
    freeSkinAlertCount = 0;
    fResultSucBtnRecoverTime = 0.0f;
    donutCameraStep = 0;
    donutAdTipLookFlagDict.clear();
    bStartSmallManMode = bStartUFO = bShootCoinStartedCurrStage = false;
    bMainGameEatedPrizeBox = false;
    fishBossStagingAppendHoleScaleLevel = fishBossStagingAppendHoleSpeedLevel = 0;
    maxSpeedLevelInConfig = 1;
    holeScaleLevelSmallMan = holeSpeedLevelSmallMan = iExpSmallMan = iScoreSmallMan = alertedAddTimeSmallManCount = 0;
    holeScaleLevelUFO = holeSpeedLevelUFO = iExpUFO = iScoreUFO = 0;
    iEnergyUFO = 100;
    iRunTimeUFO = 0;
    shootScaleLevelModeDict.clear();
    shootSpeedLevelModeDict.clear();
    iVerrinPower = 0;
    lastPlayEatedSoundTime2 = lastPlayEatedSoundTime = lastPlayDropSoundTime = lastPlayGetMoneySoundTime = 0;
}

namespace {

// The per-mode dictionaries are keyed by the mode number as decimal text, so mode 13 is found
// under "13".
std::string modeKey(int mode) { return std::to_string(mode); }

// Accepts only a text that is a number from end to end: "12" gives 12, while an empty text, "12a",
// " 12" and a value beyond 64 bits give nothing.
std::optional<int64_t> parseInteger(const std::string& text) {
    int64_t v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

template <class V>
mgrGame::SaveInfo::Dict<V>& ensure(std::optional<mgrGame::SaveInfo::Dict<V>>& d) {
    // A dictionary can be absent from the record. Creating it on demand lets callers write through
    // the returned reference without testing for that first.
    if (!d) d.emplace();
    return *d;
}

// An old per-mode stage id (before ids carried the mode) moved into the mode's range.
// Old ids counted the stages of a cycle from 1, so the cycle's last stage (200, 400)
// maps to n = cycle rather than 0, which would be no stage at all.
std::string migrateOldStageId(int64_t oldId, int cycle, int mode) {
    // With a cycle of 200, id 1 stays 1, 200 stays 200 and 201 wraps to 1; ids below 1 also become
    // 1. For mode 2 with a cycle of 400, id 401 becomes 2 * modeStageIdGap + 1.
    int64_t n = oldId >= 1 ? (oldId - 1) % cycle + 1 : 1;
    return std::to_string(static_cast<int64_t>(mode) * mgrGame::modeStageIdGap + n);
}

void addSkinInfo(mgrGame::SaveInfo::Dict<SkinInfo>& dict, int skinId, bool unlocked) {
    SkinInfo info;
    info.skinId = skinId;
    info.bUnlocked = unlocked;
    dict.set(std::to_string(skinId), info);
}

} // namespace

KESTLE_COMPONENT(mgrGame) {}

void mgrGame::onBegin() {
    ProgressServiceHooks::install();
    // A change marked before the start is part of what the record holds.
    QKSDK::Tools::QKFrameSaver::flush(recordSaver());
    // Emptied only after the flush, which serialises whatever this record holds at that moment.
    currSaveInfo = SaveInfo{};
    loadRecord();
    // Started after loading, so the first tick already counts down the loaded chest times.
    Timer::callLoop(1.0f, [] { refreshTimer(); }, Timer::Owner(static_cast<kestle::Object*>(this)));
}

// --- record ---------------------------------------------------------------------------

void mgrGame::loadRecord() {
    std::string text = sup::readSave(SAVE_KEY).value_or("");
    // The text is parsed into a local record that replaces currSaveInfo only once parsing has
    // succeeded or been given up. The repairs after that work on the live record.
    SaveInfo loaded;
    if (!text.empty()) {
        try {
            std::vector<std::string> bad;
            // Members that could not be read are listed in bad while the rest of the record is
            // kept; an exception means that nothing of it is used.
            loaded = SaveInfo::fromJson(text, &bad);
            if (!bad.empty()) {
                std::string names;
                for (const auto& b : bad) names += (names.empty() ? "" : ", ") + b;
                kestle::Log::warning("mgrGame.loadRecord: unreadable members reset: " + names);
                // The repaired record will be saved over the original; keep the original.
                sup::writeSave(UNREADABLE_SAVE_KEY, text);
            }
        } catch (const std::exception& e) {
            kestle::Log::error(std::string("mgrGame.loadRecord error ") + e.what());
            // Kept aside so the player's progress can still be recovered by hand once
            // the fresh record below has been saved over it.
            sup::writeSave(UNREADABLE_SAVE_KEY, text);
            loaded = SaveInfo{};
        }
    }
    currSaveInfo = std::move(loaded);
    SaveInfo& s = currSaveInfo;
    // Only the skin repairs ask for a save. The other corrections are made again on each load
    // until some other change saves the record.
    bool needSave = false;

    // Stage clamp (kept when the stage views are not configured, so nothing is lost).
    int viewCount = tbl::stageViewCount();
    // With 100 configured views a stage of 120 becomes 100, and a stage of -3 becomes 1. With no
    // views configured only the lower limit applies.
    if (viewCount > 0 && s.stageId > viewCount) s.stageId = viewCount;
    else if (s.stageId < 1) s.stageId = 1;

    // Off after each load, whatever was saved.
    s.bBigScaleView = false;
    ensure(s.chestIdToAlertCountsDict);

    // Skins.
    auto skinRows = tbl::skinRows();
    // When only the unlock flags were saved, a SkinInfo is built from each of them. A key that is
    // not a number is skipped with a warning, and the others are still taken over.
    if (s.unlockedSkinIdDict) {
        if (!s.skinInfoDict) {
            auto& infos = ensure(s.skinInfoDict);
            for (const auto& [key, unlocked] : *s.unlockedSkinIdDict) {
                auto id = parseInteger(key);
                if (!id) {
                    kestle::Log::warning("mgrGame.loadRecord: skipped unlocked skin id \"" + key + "\"");
                    continue;
                }
                SkinInfo info;
                info.skinId = static_cast<int32_t>(*id);
                info.bUnlocked = unlocked;
                infos.set(key, info);
            }
        }
        // The dictionary exists by now in either case. Only skins without an entry are added, so
        // an unlock the player already has is not overwritten by the configured default.
        for (const auto& row : skinRows)
            if (!s.skinInfoDict->contains(std::to_string(row.id))) addSkinInfo(*s.skinInfoDict, row.id, row.bDefaultOwn);
        needSave = true;
    } else {
        // Leaves an empty dictionary behind; a missing skinInfoDict is then filled from the
        // configured rows further down.
        s.unlockedSkinIdDict.emplace();
    }

    // Old stage ids of modes 1 and 2.
    if (s.modeToStageIdDict) {
        struct { const char* key; int cycle; int mode; } old[] = {{"1", 200, 1}, {"2", 400, 2}};
        for (const auto& o : old) {
            std::string* entry = s.modeToStageIdDict->find(o.key);
            if (!entry) continue;
            auto id = parseInteger(*entry);
            // Ids up to 499 are treated as old ones without a mode; larger ones stay as they are.
            // An entry that is not a number is left for getCurrStageId to replace.
            if (id && *id <= 499) *entry = migrateOldStageId(*id, o.cycle, o.mode);
        }
    } else {
        s.modeToStageIdDict.emplace();
    }

    auto& wallets = ensure(s.modeToPlayerItemMoneyDict);
    // Vibration is switched on only when there was no saved text at all, so a player who turned it
    // off keeps it off.
    if (!s.bVibrate && text.empty()) s.bVibrate = true;

    // A missing wallet, or one whose pirce is 0 or less, is replaced by the default one.
    if (!s.playerItemMoney || s.playerItemMoney->pirce <= 0.0f) s.playerItemMoney = ItemMoney{};
    // Modes 18 and 19 begin each session with a default wallet; one that does not exist is not
    // created.
    for (const char* mode : {"18", "19"})
        if (ItemMoney* w = wallets.find(mode)) *w = ItemMoney{};

    // Cleared before tryInitModeLvData, which copies these single values into the per-mode
    // dictionaries when those are missing.
    s.holeRealSpeedLevel = 0;
    s.holeRealCapatictyLevel = 0;
    s.holeRealScaleLevel = 0;
    // A selected skin that is no longer configured falls back to none (only judged
    // when the skin table is there).
    if (s.usingSkinId != 0 && !skinRows.empty() && !tbl::hasSkinRow(s.usingSkinId)) s.usingSkinId = 0;

    // Reached when the record held no skinInfoDict and no unlock flags to build it from, as on a
    // first start: each configured skin gets its default ownership.
    if (!s.skinInfoDict) {
        auto& infos = ensure(s.skinInfoDict);
        for (const auto& row : skinRows) addSkinInfo(infos, row.id, row.bDefaultOwn);
        needSave = true;
    }

    ensure(s.stageAttemptDict);
    ensure(s.stageMaxEnergyDict);

    maxSpeedLevelInConfig = tbl::maxSpeedLevelId();

    // The order matters: the first call creates missing dictionaries from the single levels, and
    // the second clears the real levels in them. The other way round, a freshly created dictionary
    // would keep its copied real levels.
    tryInitModeLvData();
    tryResetModeRealLv(false);

    if (needSave) saveRecord();
}

// Only marks the record as changed, which is cheap enough to do on each change. The text is made
// later from currSaveInfo as it stands then, so changes made after this call are included as well.
void mgrGame::saveRecord() { QKSDK::Tools::QKFrameSaver::markDirty(recordSaver()); }

// Run once a second by the loop from onBegin, so the chest times are counted in ticks and not
// compared with the clock.
void mgrGame::refreshTimer() {
    if (bPauseTimer) return;
    // Chest countdowns: a chest counts down only while its ready item is not there.
    struct { int64_t* openTime; const char* readyItem; } chests[] = {
        {&currSaveInfo.chest1OpenTime, "803"}, {&currSaveInfo.chest2OpenTime, "804"},
        {&currSaveInfo.chest3OpenTime, "805"}};
    for (auto& c : chests) {
        if (mItem::Inst && mItem::Inst->getItemAmount(c.readyItem) > 0) continue;
        // A time of 0 or less means that no countdown is running.
        if (*c.openTime <= 0) continue;
        *c.openTime -= 1;
        // The step from 1 to 0 grants the item, and the test above skips the chest from then on,
        // so one countdown grants one item.
        if (*c.openTime == 0 && mItem::Inst) mItem::Inst->addItem(c.readyItem, 1, -1);
        saveRecord();
    }
}

void mgrGame::tryInitModeLvData() {
    SaveInfo& s = currSaveInfo;
    struct { SaveInfo::LevelDict* dict; int32_t old; } maps[] = {
        {&s.holeSpeedLevelModeDict, s.holeSpeedLevel},
        {&s.holeCapatictyLevelModeDict, s.holeCapatictyLevel},
        {&s.holeScaleLevelModeDict, s.holeScaleLevel},
        {&s.holeTimeLevelModeDict, s.holeTimeLevel},
        {&s.holePowerLevelModeDict, s.holePowerLevel},
        {&s.holeRealSpeedLevelModeDict, s.holeRealSpeedLevel},
        {&s.holeRealCapatictyLevelModeDict, s.holeRealCapatictyLevel},
        {&s.holeRealScaleLevelModeDict, s.holeRealScaleLevel},
        {&s.holeRealTimeLevelModeDict, s.holeRealTimeLevel},
        {&s.holeRealPowerLevelModeDict, s.holeRealPowerLevel},
    };
    for (auto& m : maps) {
        // A dictionary that exists is left alone, even when it is empty. Only a missing one is
        // created, with the single level from the record as the level of mode 0.
        if (*m.dict) continue;
        m.dict->emplace();
        (*m.dict)->set("0", m.old);
    }
}

// Sets the levels to 0 but keeps the keys. With levels 4 for mode 13 and 6 for mode 14, false
// leaves 0 and 6, while true leaves 0 and 0. It does not mark the record as changed.
void mgrGame::tryResetModeRealLv(bool bAllZero) {
    SaveInfo& s = currSaveInfo;
    static const char* kept[] = {"14", "22", "20", "24", "26", "28"};
    for (SaveInfo::LevelDict* dict : {&s.holeRealSpeedLevelModeDict, &s.holeRealCapatictyLevelModeDict,
                                      &s.holeRealScaleLevelModeDict, &s.holeRealTimeLevelModeDict,
                                      &s.holeRealPowerLevelModeDict}) {
        if (!*dict) continue;
        for (auto& [key, level] : **dict) {
            if (!bAllZero && std::find(std::begin(kept), std::end(kept), key) != std::end(kept)) continue;
            level = 0;
        }
    }
}

// --- modes and stages -------------------------------------------------------------------

void mgrGame::setUsingModeId(int modeId) {
    fishBossStagingAppendHoleScaleLevel = 0;
    fishBossStagingAppendHoleSpeedLevel = 0;
    // Compared before the new id is stored. Choosing the current mode again keeps its real levels;
    // a change clears them, except in the modes listed in kept.
    if (modeId != usingModeId) tryResetModeRealLv(false);
    // Stored before the message is posted, so a listener that asks for the mode gets the new one.
    usingModeId = modeId;
    syncModeMoneyToPlayerMoney();
    sup::post(BASE_MSG::MSG_GAME_MODE_CHANGED);
}

// Can write as well as read: a mode other than 0 without an entry gets its first stage stored
// here, for mode 13 that is 13 * modeStageIdGap + 1.
int mgrGame::getCurrStageId() {
    if (usingModeId < 0) return 1;
    auto& dict = ensure(currSaveInfo.modeToStageIdDict);
    std::string key = modeKey(usingModeId);
    std::string* entry = dict.find(key);
    if (!entry) {
        // Mode 0 falls back to the plain stageId of the record and creates no entry.
        if (usingModeId == 0) return currSaveInfo.stageId == 0 ? 1 : currSaveInfo.stageId;
        int first = usingModeId * modeStageIdGap + 1;
        dict.set(key, std::to_string(first));
        return first;
    }
    auto id = parseInteger(*entry);
    // The range is tested because the entry is parsed in 64 bits and returned as an int. A bad
    // entry is overwritten, so the warning does not come back on the next call.
    if (!id || *id < INT32_MIN || *id > INT32_MAX) {
        int first = usingModeId * modeStageIdGap + 1;
        kestle::Log::warning("mgrGame.getCurrStageId: unreadable stage id \"" + *entry + "\" of mode " + key +
                             ", starting the mode from its first stage");
        *entry = std::to_string(first);
        return first;
    }
    return static_cast<int>(*id);
}

// Strips the mode from an id: 3 * modeStageIdGap + 7 shows as 7. An argument of 0 stands for the
// current stage, and the result is at least 1.
int mgrGame::getShowingStageId(int stageId) {
    if (stageId == 0) stageId = getCurrStageId();
    int n = stageId % modeStageIdGap;
    return n < 2 ? 1 : n;
}

// Picks the row by the stage's position within its mode and starts over when the stages outnumber
// the rows: with 5 rows, stage 7 gives k = 6 and 6 % 5 = 1, the second row. The mode is taken from
// usingModeId, not from the id passed in.
db_d::RowRef<db_d::stage_view_db> mgrGame::getStageViewDataByStageId(int stageId) {
    struct Candidate {
        int64_t id;
        db_d::RowRef<db_d::stage_view_db> row;
    };
    std::vector<Candidate> rows;
    for (const auto& row : tbl::stageViewRows()) {
        if (row->mode != usingModeId) continue;
        // Rows whose opening day has not come are left out, so the number of rows to cycle through
        // can grow as days pass.
        if (!sup::isArrivedDay(row->openYear, row->openMonth, row->openDay)) continue;
        // A row id that is not a number sorts first, as 0.
        rows.push_back({parseInteger(row->id).value_or(0), row});
    }
    // Callers get a null row when nothing is open for the mode; this also keeps the remainder
    // below from dividing by zero.
    if (rows.empty()) return nullptr;
    // Sorted as numbers, since as text "10" would come before "9". Rows with equal ids keep their
    // table order.
    std::stable_sort(rows.begin(), rows.end(), [](const Candidate& a, const Candidate& b) { return a.id < b.id; });
    int n = stageId % modeStageIdGap;
    int k = n < 2 ? 0 : n - 1;
    return rows[static_cast<size_t>(k) % rows.size()].row;
}

namespace {
std::string stageStatisName(int stageId) { return std::to_string(static_cast<int64_t>(stageId) + tbl::stagePointIdOffset()); }

void rearmVersusTicket() {
    if (mgrGame::usingModeId != 13 || !mItem::Inst) return;
    // Tops up only from nothing, so in mode 13 a stage ends with at least one "820" in the bag and
    // repeated calls do not pile them up.
    if (mItem::Inst->getItemAmount("820") <= 0) mItem::Inst->addItem("820", 1, -1);
}
} // namespace

void mgrGame::finishStage(int stageId) {
    if (stageId < 0) return;
    fishBossStagingAppendHoleScaleLevel = 0;
    fishBossStagingAppendHoleSpeedLevel = 0;
    // Finishing clears the real levels of all modes, including those that resetStage spares.
    tryResetModeRealLv(true);
    // Stores the following stage under the mode in use, so this must be called before the mode is
    // switched.
    ensure(currSaveInfo.modeToStageIdDict).set(modeKey(usingModeId), std::to_string(static_cast<int64_t>(stageId) + 1));
    ProgressStatistics::statisOnStageEnd(stageStatisName(stageId), "1", "0");
    rearmVersusTicket();
    saveRecord();
}

void mgrGame::resetStage(int stageId, bool bSuccess) {
    fishBossStagingAppendHoleScaleLevel = 0;
    fishBossStagingAppendHoleSpeedLevel = 0;
    // The stage entry is not moved, so the same stage comes up again, and the modes in kept keep
    // their real levels. bSuccess affects only the reported statistics.
    tryResetModeRealLv(false);
    ProgressStatistics::statisOnStageEnd(stageStatisName(stageId), bSuccess ? "1" : "0", "0");
    rearmVersusTicket();
    saveRecord();
}

void mgrGame::resetCurrentStage(int stageId, int mode) {
    // Stored before the mode is switched, so that a listener of the mode message who asks for the
    // current stage gets this one.
    ensure(currSaveInfo.modeToStageIdDict).set(modeKey(mode), std::to_string(stageId));
    setUsingModeId(mode);
}

void mgrGame::_debugSetCurrentStage(int stageId, int mode) {
    ensure(currSaveInfo.modeToStageIdDict).set(modeKey(mode), std::to_string(stageId));
    // Needed as a separate step because setUsingModeId clears nothing when the mode stays the same
    // and otherwise spares the modes in kept.
    tryResetModeRealLv(true);
    setUsingModeId(mode);
}

void mgrGame::setCurrDuiZhanStageIdByMapId(int mapId) {
    std::string wanted = std::to_string(mapId);
    for (const auto& row : tbl::stageViewRows()) {
        // Only a map that a mode 13 row names is accepted; map 5 then becomes stage 13 *
        // modeStageIdGap + 5. Without a matching row the stored stage stays as it was.
        if (row->mode != 13 || row->currModeStageRealId != wanted) continue;
        auto n = parseInteger(row->currModeStageRealId);
        if (!n) return;
        ensure(currSaveInfo.modeToStageIdDict).set("13", std::to_string(13 * modeStageIdGap + *n));
        return;
    }
}

void mgrGame::addStageAttemptCount(int stageId, int count) {
    ensure(currSaveInfo.stageAttemptDict)[std::to_string(stageId)] += count;
    saveRecord();
}

int mgrGame::getStageAttemptCount(int stageId) {
    // A pure read: neither the dictionary nor an entry is created, and a stage never attempted
    // gives 0.
    if (!currSaveInfo.stageAttemptDict) return 0;
    const int32_t* v = currSaveInfo.stageAttemptDict->find(std::to_string(stageId));
    return v ? *v : 0;
}

// --- stamps and small stored values -------------------------------------------------------

void mgrGame::markShowUpgradeTime() { lastShowUpgradeUiTime = sup::nowSecond(); }
void mgrGame::markShowOutputMoneyExtralTime() { lastShowOutputMoneyExtralUiTime = sup::nowSecond(); }
void mgrGame::markHitStageAdScaleAreaTime() { lastHitStageAdScaleAreaTime = sup::nowSecond(); }
void mgrGame::markHitStageAdSpeedAreaTime() { lastHitStageAdSpeedAreaTime = sup::nowSecond(); }
void mgrGame::markHitStageAdCapacityAreaTime() { lastHitStageAdCapacityAreaTime = sup::nowSecond(); }
void mgrGame::markHitStageAdAddTimeAreaTime() { lastHitStageAdAddTimeAreaTime = sup::nowSecond(); }
void mgrGame::markHitStageAdPrizeAreaTime() { lastHitStageAdPrizeAreaTime = sup::nowSecond(); }

void mgrGame::setBigScaleView(bool value) {
    currSaveInfo.bBigScaleView = value;
    saveRecord();
}

void mgrGame::setHoleAdIndex(int index) {
    currSaveInfo.curHoleAdIndex = index;
    saveRecord();
}

void mgrGame::addPlayedMainGameCount(int count) {
    currSaveInfo.playedMainGameCount += count;
    saveRecord();
}

void mgrGame::addMainGameGotKeyCount(int addCount) {
    int64_t sum = static_cast<int64_t>(currSaveInfo.mainGameGotKeyCount) + addCount;
    // Keys stop at 3: holding 2 and gaining 5 leaves 3. The sum is taken in 64 bits so that a
    // large addCount cannot overflow before the limit applies.
    currSaveInfo.mainGameGotKeyCount = sum > 2 ? 3 : static_cast<int32_t>(sum);
    saveRecord();
}

void mgrGame::cleanMainGameGotKey() {
    currSaveInfo.mainGameGotKeyCount = 0;
    saveRecord();
}

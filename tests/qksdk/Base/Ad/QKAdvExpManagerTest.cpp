// Ad counters: period stamps on the local clock, rollover, the save cadence, pause
// saves and what a bad project id or a bad stored map does.
#include "qksdk/Base/Ad/QKAdvExpManager.h"
#include "qksdk/Base/Ad/QKAdvManager.h"

#include "platform/kestle/Clock.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Event/QKSDKEventDispatcher.h"
#include "qksdk/Tools/QKCacheStorage.h"
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include <chrono>

namespace {

using QKSDK::Base::Ad::QKAdvExpManager;
using QKSDK::Base::Ad::QKAdvManager;
using Json = nlohmann::ordered_json;
using namespace std::chrono;
namespace fs = std::filesystem;

// Sets the fixed clock to a local (UTC+8) date and time.
void setLocal(int y, unsigned m, unsigned d, int hh, int mm) {
    // The calendar date is first read as if it were UTC, and taking off eight hours afterwards
    // gives the real instant. So 1 January 2026 00:10 local becomes 31 December 2025 16:10 UTC.
    auto local = sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm};
    kestle::Clock::setUtcOffset(8 * 3600);
    kestle::Clock::setFixed(local - hours{8});
}

// Runs the counters with the clock fixed at Monday 2 March 2026, 10:00 local, so day and week
// stamps are both 20260302. The project id names the stored record, and the second id stands for
// the older storage key. The base TearDown runs while the clock is still fixed, and system time
// returns after it.
class AdCounters : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        setLocal(2026, 3, 2, 10, 0);
        QKSDK::Base::QKConfig::SetLocalJsonData(Json{{"s_prj_id", "prj7"}, {"s_sdk_tallisor_game_id", "g5"}});
    }
    void TearDown() override {
        SdkTest::TearDown();
        kestle::Clock::useSystem();
    }
    static QKAdvExpManager& exps() { return QKAdvExpManager::Instance(); }
    // Lists the keys that may be counted: the manager's system keys plus 25 for template 1001,
    // five period letters times five suffixes, such as "dtid1001.sc". Unlisted keys are ignored,
    // so tests call this before counting and again after a reset.
    static void allKeys() {
        auto keys = QKAdvManager::systemExpKeyArray();
        for (const char* p : {"t", "d", "w", "m", "y"})
            for (const char* c : {"rc", "sc", "cc", "fc", "mcc"}) keys.push_back(std::string(p) + "tid1001." + c);
        QKAdvExpManager::updateExpKeys(keys);
    }
    // Holds only for project id prj7, because the id is part of the file name.
    std::string storedFile() const { return P() + "/qksdk/QKAdvExpManager_record_prj7"; }
};

// The expected stamps for one local moment. A week is named by the date of its Monday, which can
// lie in the previous month or even the previous year.
struct StampCase {
    const char* name;
    int y;
    unsigned m, d;
    int hh, mm;
    const char *day, *week, *month, *yearText;
};

class AdPeriodStamps : public AdCounters, public ::testing::WithParamInterface<StampCase> {};

// The first letter of a key picks the period, and both "t" and "d" give the day stamp.
TEST_P(AdPeriodStamps, FollowTheLocalCalendar) {
    const auto& c = GetParam();
    setLocal(c.y, c.m, c.d, c.hh, c.mm);
    EXPECT_EQ(exps().getKeyTimeString("ttid1.sc"), c.day);
    EXPECT_EQ(exps().getKeyTimeString("dtid1.sc"), c.day);
    EXPECT_EQ(exps().getKeyTimeString("wtid1.sc"), c.week);
    EXPECT_EQ(exps().getKeyTimeString("mtid1.sc"), c.month);
    EXPECT_EQ(exps().getKeyTimeString("ytid1.sc"), c.yearText);
}

// Sunday 1 March 2026 still belongs to the week of Monday 23 February, so its week stamp is
// 20260223 while its month stamp is already 202603.
INSTANTIATE_TEST_SUITE_P(
    Calendar, AdPeriodStamps,
    ::testing::Values(StampCase{"SundayLate", 2026, 3, 1, 23, 59, "20260301", "20260223", "202603", "2026"},
                      StampCase{"MondayMidnight", 2026, 3, 2, 0, 0, "20260302", "20260302", "202603", "2026"},
                      StampCase{"MonthEndSaturday", 2026, 1, 31, 12, 0, "20260131", "20260126", "202601", "2026"},
                      StampCase{"YearEnd", 2025, 12, 31, 23, 30, "20251231", "20251229", "202512", "2025"},
                      // 00:10 local is still the previous UTC day: the local clock counts.
                      StampCase{"NewYearWeekSpansYears", 2026, 1, 1, 0, 10, "20260101", "20251229", "202601", "2026"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdCounters, DayAndTCountersRollOverAtMidnightWeekOnMonday) {
    allKeys();
    setLocal(2026, 3, 1, 23, 59); // Sunday
    // One event raises the five period counters of the template and those of the ad type.
    // "tatypevideo.sc" is not built by allKeys' loops, so it has to come from the system keys.
    QKAdvManager::updateExp("1001", QKSDK::Base::Ad::QKAdvEnum::AdvType::video, QKSDK::Base::Ad::QKAdvEnum::CountExp::sc);
    for (const char* k : {"ttid1001.sc", "dtid1001.sc", "wtid1001.sc", "mtid1001.sc", "ytid1001.sc", "tatypevideo.sc"})
        EXPECT_EQ(exps().getStoreValue(k), 1) << k;
    // No event is counted and no frame runs after this step, so the zeros below come from reading
    // a counter whose period is over, not from a clean-up pass.
    kestle::Clock::advance(minutes(2)); // Monday 00:01
    // "t" counters run per day, like "d" (kept as the stored format has them).
    EXPECT_EQ(exps().getStoreValue("ttid1001.sc"), 0);
    EXPECT_EQ(exps().getStoreValue("dtid1001.sc"), 0);
    EXPECT_EQ(exps().getStoreValue("wtid1001.sc"), 0);
    EXPECT_EQ(exps().getStoreValue("mtid1001.sc"), 1);
    EXPECT_EQ(exps().getStoreValue("ytid1001.sc"), 1);
    // Conditions see the same rollover as direct reads: 0<1 and 1==1 both hold.
    EXPECT_TRUE(QKAdvExpManager::calcExp("dtid1001.sc<1&&mtid1001.sc==1"));
}

// The tenth counted event makes a save due, and the file appears when that frame ends.
TEST_F(AdCounters, OneCountedEventSavesOnceAndOnlyListedKeysCount) {
    allKeys();
    exps().setStoreValue("not.listed"); // ignored: no count, no step towards the save
    for (int i = 0; i < 9; ++i) exps().setStoreValue("dtid1001.rc");
    EXPECT_FALSE(fs::exists(storedFile()));
    exps().setStoreValue("dtid1001.rc");
    EXPECT_FALSE(fs::exists(storedFile())) << "written at the end of the frame";
    frames(1);
    ASSERT_TRUE(fs::exists(storedFile()));
    Json stored = Json::parse(*QKSDK::Tools::QKTools::ReadAllText(storedFile()));
    // An entry carries its own name, its count and the stamp of the period it belongs to, which is
    // what lets a later load tell a current entry from an old one.
    EXPECT_EQ(stored["dtid1001.rc"], (Json{{"exp_name", "dtid1001.rc"}, {"exp_value", 10}, {"exp_time", "20260302"}}));
    EXPECT_FALSE(stored.contains("not.listed"));
    EXPECT_EQ(exps().getStoreValue("not.listed"), 0);
}

TEST_F(AdCounters, PauseSavesAndARestartReadsTheCurrentPeriodOnly) {
    allKeys();
    exps().setStoreValue("dtid1001.sc");
    exps().setStoreValue("ytid1001.sc");
    // Two events are too few for the regular save and no frame is run, so the file checked next
    // can only come from the pause event.
    QKSDK::Event::QKSDKEventDispatcher::getInstance().dispatchEvent("/sdk/onGamePause");
    ASSERT_TRUE(fs::exists(storedFile()));
    // The clock moves to 3 March, 10:00. The day entry is now out of date while the year entry,
    // stamped 2026, still counts.
    kestle::Clock::advance(hours(24));
    QKAdvExpManager::ResetInstanceForTests(); // a restart the next day
    allKeys();
    // The map is inspected directly because getStoreValue gives 0 for an outdated entry too and
    // could not show that it was dropped.
    EXPECT_EQ(exps().expValueCache.count("dtid1001.sc"), 0u); // yesterday's entry dropped on load
    EXPECT_EQ(exps().getStoreValue("ytid1001.sc"), 1);
}

TEST_F(AdCounters, OlderStorageKeyMovesOnceAndABadMapStartsEmpty) {
    // The record is stored before the manager is first used, and its stamp is the fixed day, so
    // the value 4 is still current when it is taken over.
    QKSDK::Tools::QKStorageManager::setStorage("QKAdvExpManager_record_g5",
                                                R"({"dtid1001.sc":{"exp_name":"dtid1001.sc","exp_value":4,"exp_time":"20260302"}})");
    allKeys();
    EXPECT_EQ(exps().getStoreValue("dtid1001.sc"), 4);
    // Getting the default back shows that the old key was removed.
    EXPECT_EQ(QKSDK::Tools::QKStorageManager::getStorage("QKAdvExpManager_record_g5", "gone"), "gone");

    QKAdvExpManager::ResetInstanceForTests();
    // The broken text goes in after the reset, so it is the new instance that has to load it.
    QKSDK::Tools::QKStorageManager::setStorage("QKAdvExpManager_record_prj7", "{not json");
    allKeys();
    EXPECT_TRUE(exps().expValueCache.empty());
    // Saving an empty map must still write a JSON object, so that the next start finds something
    // it can load.
    exps().saveExpValueCache();
    frames(1);
    EXPECT_TRUE(Json::parse(*QKSDK::Tools::QKTools::ReadAllText(storedFile())).is_object());
    // The unreadable text is kept under a side key, so overwriting the record does not lose it.
    EXPECT_EQ(QKSDK::Tools::QKStorageManager::getStorage("QKAdvExpManager_record_prj7_unreadable", ""), "{not json");
}

TEST_F(AdCounters, ProjectIdThatWouldLeaveTheStorageFolderIsNotUsed) {
    QKSDK::Base::QKConfig::SetLocalJsonData(Json{{"s_prj_id", "../../escaped"}});
    // The capture must exist before allKeys, since the refusal is logged while the manager sets
    // itself up.
    kestle::LogCapture logs;
    allKeys();
    EXPECT_TRUE(exps().recordKey.empty());
    EXPECT_TRUE(logs.contains("refused storage key", kestle::LogLevel::Error));
    // Ten events reach the point where a save falls due, here without any storage key.
    for (int i = 0; i < 10; ++i) exps().setStoreValue("dtid1001.rc");
    EXPECT_EQ(exps().getStoreValue("dtid1001.rc"), 10); // still counted in memory
    EXPECT_FALSE(fs::exists(data.path.parent_path() / "escaped"));
    EXPECT_FALSE(fs::exists(data.path / "escaped"));
}

TEST_F(AdCounters, LongMapAppendsTheChangedCountersAndARestartReadsThem) {
    std::vector<std::string> keys;
    // At roughly 75 bytes an entry in compact JSON, 1200 entries take about 90 KB, well past the
    // size asserted below.
    for (int t = 0; t < 1200; ++t) keys.push_back("dtid" + std::to_string(t) + ".sc");
    QKAdvExpManager::updateExpKeys(keys);
    for (const auto& k : keys) exps().setStoreValue(k);
    frames(1);
    const std::string whole = *QKSDK::Tools::QKTools::ReadAllText(storedFile());
    // Small maps, as in the other tests, are rewritten whole, so without this length the journal
    // checks that follow would not apply.
    ASSERT_GT(whole.size(), 64u * 1024);
    for (int i = 0; i < 30; ++i) exps().setStoreValue("dtid7.sc");
    frames(1);
    EXPECT_EQ(*QKSDK::Tools::QKTools::ReadAllText(storedFile()), whole) << "appended, not rewritten";
    QKAdvExpManager::ResetInstanceForTests(); // a restart
    QKAdvExpManager::updateExpKeys(keys);
    // One event from the first loop plus 30 later ones make 31. The main file did not change, so a
    // restart must apply the journal on top of it.
    EXPECT_EQ(exps().getStoreValue("dtid7.sc"), 31);
    EXPECT_EQ(exps().getStoreValue("dtid8.sc"), 1);
    // A torn last line is dropped; the next write is whole.
    QKSDK::Tools::QKTools::WriteAllText(storedFile() + ".journal",
                                        *QKSDK::Tools::QKTools::ReadAllText(storedFile() + ".journal") +
                                            "[\"dtid8.sc\",9");
    QKAdvExpManager::ResetInstanceForTests();
    QKAdvExpManager::updateExpKeys(keys);
    // The whole journal lines before the torn one still apply, and the 9 from the torn line does
    // not reach dtid8.
    EXPECT_EQ(exps().getStoreValue("dtid7.sc"), 31);
    EXPECT_EQ(exps().getStoreValue("dtid8.sc"), 1);
    for (int i = 0; i < 10; ++i) exps().setStoreValue("dtid8.sc");
    frames(1);
    // The count is 1+10, read from the main file. Appending behind a torn line would join the next
    // record to it, so the map is written out in full instead.
    EXPECT_EQ(Json::parse(*QKSDK::Tools::QKTools::ReadAllText(storedFile()))["dtid8.sc"]["exp_value"], 11);
}

// The built-in back end, with writes that fail while `failing` is set (a full disk).
struct FlakyStorage : QKSDK::Tools::QKCacheStorage {
    // The test keeps its own pointer to the storage and flips this between frames. The hook throws
    // before it calls the base class, so a failed write leaves the file untouched.
    bool failing = false;
    void hook_setStorage(const std::string& key, const std::string& data) override {
        if (failing) throw std::runtime_error("No space left on device");
        QKCacheStorage::hook_setStorage(key, data);
    }
};

TEST_F(AdCounters, AFailedSaveKeepsTheLastCompleteMapAndCountingGoesOn) {
    auto storage = std::make_shared<FlakyStorage>();
    // Installed before the counters are first used, so that the first, successful save goes
    // through it as well.
    QKSDK::Tools::QKStorageManager::storageDelegate(storage);
    allKeys();
    for (int i = 0; i < 10; ++i) exps().setStoreValue("dtid1001.rc");
    frames(1);
    const std::string saved = *QKSDK::Tools::QKTools::ReadAllText(storedFile());
    storage->failing = true;
    kestle::LogCapture logs;
    for (int i = 0; i < 10; ++i) exps().setStoreValue("dtid1001.rc");
    frames(3); // the save throws inside, at each frame's end
    EXPECT_TRUE(logs.contains("saving the ad counters failed: No space left on device", kestle::LogLevel::Error));
    // The file keeps the map with 10 while memory has moved on to 20, and the exception does not
    // leave the frame loop.
    EXPECT_EQ(*QKSDK::Tools::QKTools::ReadAllText(storedFile()), saved);
    EXPECT_EQ(exps().getStoreValue("dtid1001.rc"), 20);
    storage->failing = false;
    // A failed save stays due, so this frame writes the 20 without needing another counted event.
    frames(1); // tried again without a new change
    EXPECT_EQ(Json::parse(*QKSDK::Tools::QKTools::ReadAllText(storedFile()))["dtid1001.rc"]["exp_value"], 20);
}

} // namespace

/*
 * Exercises the QKTools helpers against exact expected values: time formatting and day arithmetic,
 * version comparison, file access, file name checks, JSON resources and the switch for game input.
 * The tests that touch the disk share a fixture that makes a fresh temporary folder, points the
 * persistent data path at it and removes it afterwards. The clock, the logs and the asset path are
 * process-wide, so a test that pins or redirects one of them has to hand it back before the next
 * test runs.
 */
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Root.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

using namespace QKSDK::Tools;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// Builds a UTC time point: sys_days turns the date into whole days since 1970, and the time of day
// is added as durations, so an hour above 23 would carry into the next day.
sys_seconds at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

TEST(QKToolsTimeTest, FormatsLocalTime) {
    // 01:02:03.045 UTC plus the offset of 8 * 3600 seconds is 09:02:03.045, the local time the
    // formats below must show.
    kestle::Clock::setFixed(at(2026, 3, 7, 1, 2, 3) + milliseconds(45));
    kestle::Clock::setUtcOffset(8 * 3600);
    EXPECT_EQ(QKTools::GetTime("yyyy/MM/dd-HH:mm:ss"), "2026/03/07-09:02:03");
    EXPECT_EQ(QKTools::GetTime("yyyy-MM-dd HH:mm:ss.fff"), "2026-03-07 09:02:03.045");
    // Single-letter fields print without a leading zero, and text in quotes is copied, so the t of
    // 'at' is not read as a format letter.
    EXPECT_EQ(QKTools::GetTime("d/M/yy h:m tt 'at' ddd"), "7/3/26 9:2 AM at Sat");
    // An empty format falls back to a month-first default instead of giving an empty string.
    EXPECT_EQ(QKTools::GetTime(""), "03/07/2026 09:02:03");
    // The stamp ignores the UTC offset: it counts milliseconds since 1970 in UTC, hence the
    // seconds times 1000 plus the 45 set above.
    EXPECT_EQ(QKTools::GetTimeStamp(), at(2026, 3, 7, 1, 2, 3).time_since_epoch().count() * 1000 + 45);
    kestle::Clock::useSystem();
}

TEST(QKToolsTimeTest, DayStartAndMonday) {
    // The last millisecond of the day is the hardest case for rounding down to its own midnight.
    int64_t stamp = duration_cast<milliseconds>((at(2026, 3, 7, 23, 59, 59) + milliseconds(999)).time_since_epoch()).count();
    EXPECT_EQ(QKTools::timeDay(stamp), duration_cast<milliseconds>(at(2026, 3, 7, 0, 0, 0).time_since_epoch()).count());
    // The division has to floor: -1 / 86400000 cut towards zero would give day 0 and the result 0.
    EXPECT_EQ(QKTools::timeDay(-1), -86400000); // the day before 1970 starts a day earlier

    // 2026-03-08 is a Sunday, 2026-03-02 the Monday of its week.
    EXPECT_EQ(QKTools::GetMondayDate(at(2026, 3, 8, 18, 30, 0)), at(2026, 3, 2, 18, 30, 0));
    // A Monday stays where it is, whereas the Sunday above closes its week and goes back six days.
    EXPECT_EQ(QKTools::GetMondayDate(at(2026, 3, 2, 18, 30, 0)), at(2026, 3, 2, 18, 30, 0));
    // Wednesday goes back two days and keeps its time of day; the result is not cut to midnight.
    EXPECT_EQ(QKTools::GetMondayDate(at(2026, 3, 4, 0, 0, 1)), at(2026, 3, 2, 0, 0, 1));
}

// Pieces compare as numbers and missing trailing pieces count as 0. "2.0" is below "10.0" because
// 2 < 10, although as text "10.0" would sort first.
TEST(QKToolsVersionTest, ComparesPieceByPiece) {
    struct Case { const char* a; const char* b; int want; };
    const Case cases[] = {
        {"2.0", "10.0", -1}, {"1.0.0", "1", 0}, {"1.10", "1.9", 1}, {"1.2", "1.2.0", 0},
        {"1.2.1", "1.2", 1}, {"0.9", "0.10", -1}, {" 3", "3", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(QKTools::CompareVersion(c.a, c.b), c.want) << c.a << " vs " << c.b;
    // An empty piece is an error, not a 0; read as 0 it would make these two versions equal.
    EXPECT_THROW(QKTools::CompareVersion("1..2", "1.0.2"), std::invalid_argument);
    EXPECT_THROW(QKTools::CompareVersion("1.a", "1.0"), std::invalid_argument);
    EXPECT_THROW(QKTools::CompareVersion("", "1"), std::invalid_argument);
}

class QKToolsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random part of the name keeps test runs that share the temporary folder apart.
        dir_ = fs::temp_directory_path() / ("qktools_" + QKTools::generateUUID());
        fs::create_directories(dir_);
        kestle::Application::setPersistentDataPath(dir_.string());
        kestle::Log::reset();
        kestle::Log::setConsole(false);
        QKLog::reset();
        QKLog::setDebug(true);
    }
    void TearDown() override {
        kestle::Application::setAssetsPath(assets_);
        QKLog::reset();
        kestle::Log::reset();
        fs::remove_all(dir_);
    }
    fs::path dir_;
    // Read when the fixture object is constructed, which gtest does before SetUp and the test
    // body, so it still holds the path that TearDown must restore.
    std::string assets_ = kestle::Application::assetsPath();
};

TEST_F(QKToolsFilesTest, PathsReadWriteAndDelete) {
    EXPECT_EQ(QKTools::getCacheQKSDKPath("k"), dir_.string() + "/qksdk/k");
    EXPECT_EQ(QKTools::getCacheGamePath(), dir_.string() + "/game/");
    // The folders a and b do not exist yet: reading gives nullopt, and the first write has to
    // create them.
    std::string path = QKTools::getCacheGamePath("a/b/c.txt");
    EXPECT_EQ(QKTools::ReadAllText(path), std::nullopt);
    QKTools::WriteAllText(path, "first, longer");
    // The second text is shorter than the first, so a write that did not truncate would leave a
    // tail behind.
    QKTools::WriteAllText(path, "二");
    EXPECT_EQ(QKTools::ReadAllText(path), "二"); // replaced, not appended
    // The values 0 and 255 show that bytes pass through without being handled as text.
    Bytes bytes{0, 1, 255};
    QKTools::WriteAllBytes(path + ".bin", bytes);
    EXPECT_EQ(QKTools::ReadAllBytes(path + ".bin"), bytes);
    QKTools::DeleteFile(path);
    EXPECT_EQ(QKTools::ReadAllText(path), std::nullopt);
    EXPECT_NO_THROW(QKTools::DeleteFile(path)); // missing file is no error
    QKTools::DeleteDirectory(QKTools::getCacheGamePath());
    EXPECT_FALSE(fs::exists(dir_ / "game"));
    EXPECT_NO_THROW(QKTools::DeleteDirectory(QKTools::getCacheGamePath()));
}

TEST_F(QKToolsFilesTest, WritesReplaceTheFileWholeAndLeaveNoTemporaryBehind) {
    std::string path = QKTools::getCacheGamePath("save/record");
    QKTools::WriteAllText(path, "old record");
    QKTools::WriteAllText(path, "new record");
    EXPECT_EQ(QKTools::ReadAllText(path), "new record");
    std::vector<std::string> names;
    // Listing the folder, rather than testing for one name, catches a leftover temporary whatever
    // it is called.
    for (auto& e : fs::directory_iterator(fs::path(path).parent_path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"record"});

    // A write that cannot land (the name is taken by a folder) fails loudly, leaves what
    // was there, and cleans up its temporary file.
    std::string blocked = QKTools::getCacheGamePath("save/blocked");
    fs::create_directories(fs::path(blocked) / "inner");
    EXPECT_THROW(QKTools::WriteAllText(blocked, "x"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(fs::path(blocked) / "inner"));
    size_t entries = 0;
    // Both paths share the folder "save", so this listing also covers the temporary of the failed
    // write.
    for ([[maybe_unused]] auto& e : fs::directory_iterator(fs::path(path).parent_path())) ++entries;
    EXPECT_EQ(entries, 2u); // "record" and "blocked"
}

TEST_F(QKToolsFilesTest, StaleWriteTemporariesOfOtherProcessesAreCleared) {
    struct Case {
        const char* name;
        long pid;
    };
    // A temporary is named by a non-empty base, ".tmp", the digits of a process id, "_" and more
    // digits: "a.json.tmp12_345" gives 12. Whatever breaks that pattern gives -1, such as
    // ".tmp1_2", which has no base.
    const Case names[] = {{"record_zeph903.tmp4711_0", 4711}, {"a.json.tmp12_345", 12},
                          {"record_zeph903.tmp", -1},         {"x.tmp12", -1},
                          {"x.tmp_3", -1},                    {"x.tmp12_", -1},
                          {"x.tmp1a_2", -1},                  {".tmp1_2", -1}};
    for (const auto& c : names) EXPECT_EQ(QKTools::WriteTemporaryPid(c.name), c.pid) << c.name;

    // A durable write leaves nothing beside its file either.
    const std::string record = QKTools::getCacheGamePath("record_zeph903");
    QKTools::WriteAllText(record, "{}", true);
    const std::string mine = record + ".tmp" + std::to_string(::getpid()) + "_7"; // may be in flight
    const std::string killed = record + ".tmp999999_3";                            // a killed write
    const std::string nested = QKTools::getCacheGamePath("sub/side.tmp1_0");
    const std::string legacy = record + ".tmp"; // an older version's copy, read at start
    for (const auto& p : {mine, killed, nested, legacy}) QKTools::WriteAllText(p, "torn");
    // The two removed are "killed" and "nested": both carry another process id, and the search
    // goes into subfolders. "mine" carries this process's id and "legacy" none, so both stay.
    EXPECT_EQ(QKTools::ClearStaleTemporaries(QKTools::getCacheGamePath()), 2);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(nested));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(legacy));
    EXPECT_EQ(QKTools::ReadAllText(record), "{}");
    // A folder that does not exist counts as nothing to clear and does not throw.
    EXPECT_EQ(QKTools::ClearStaleTemporaries(dir_.string() + "/missing/"), 0);
}

TEST_F(QKToolsFilesTest, NamesThatLeaveTheirFolderAreRefused) {
    // Two dots are refused only as a whole path piece, so "x..y" and "..x" pass while "a/.." below
    // does not.
    for (const char* ok : {"record_zeph903", "a/b/c", "./x", "x..y", "..x"}) EXPECT_TRUE(QKTools::IsSafeFileName(ok)) << ok;
    for (const char* bad : {"", "..", "../x", "a/../../x", "a/..", "/etc/passwd", "\\x", "a\\..\\x", "C:x"})
        EXPECT_FALSE(QKTools::IsSafeFileName(bad)) << bad;
    // The explicit length keeps the zero byte in the view; built from the pointer alone it would
    // end after "a" and be accepted.
    EXPECT_FALSE(QKTools::IsSafeFileName(std::string_view("a\0b", 3)));

    kestle::LogCapture cap;
    EXPECT_EQ(QKTools::SafeJoin("/f/", "ok.txt"), "/f/ok.txt");
    // A refused name yields nullopt rather than a corrected path, and the tag given here appears
    // in the log line checked next.
    EXPECT_EQ(QKTools::SafeJoin("/f/", "../x", "Tag"), std::nullopt);
    EXPECT_TRUE(cap.contains("QKSDK/Tag: refused file name outside its folder: \"../x\"", kestle::LogLevel::Error));
}

TEST_F(QKToolsFilesTest, ReadjsonFromResources) {
    // Readjson looks in "Resources" under the assets path and adds ".json" itself, so pointing
    // that path at the temporary folder lets the test supply its own files.
    kestle::Application::setAssetsPath(dir_.string());
    QKTools::WriteAllText((dir_ / "Resources" / "qkCityIds.json").string(), R"(["1_a","2_b"])");
    auto doc = QKTools::Readjson("qkCityIds");
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)[1], "2_b");
    kestle::LogCapture cap;
    EXPECT_EQ(QKTools::Readjson("nothere"), std::nullopt);
    EXPECT_TRUE(cap.contains("Readjson 找不到nothere文件，请先编译资源.", kestle::LogLevel::Error));
    QKTools::WriteAllText((dir_ / "Resources" / "broken.json").string(), "{");
    // A missing file gives nullopt, but a malformed one throws, so callers have two failures to
    // handle.
    EXPECT_THROW(QKTools::Readjson("broken"), nlohmann::json::parse_error);
}

} // namespace

namespace {

TEST(QKToolsInputGateTest, SdkWindowsSwitchTheGameUiInputOffAndOn) {
    kestle::Engine engine;
    QKTools::DisableGameEvent();
    EXPECT_TRUE(wexa::Root::inst().inputBlocked());
    QKTools::DisableGameEvent(); // twice is harmless
    // The switch does not count: one enable undoes both disables.
    QKTools::EnableGameEvent();
    EXPECT_FALSE(wexa::Root::inst().inputBlocked());
}

} // namespace

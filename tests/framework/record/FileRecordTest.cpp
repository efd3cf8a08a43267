// The save record on real files in a temporary data folder: throttled writes, recovery
// from missing, unreadable, other-version and half-written files, and failing writes.
#include "framework/record/FileRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "framework/utils/Tools.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Clock.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Timers.h"

namespace fs = std::filesystem;

namespace {

// Drives FileRecord against a private folder. Writes come from the engine's ticks, so a test
// changes data, runs frames, and then compares the counters and the files on disk.
class FileRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("fw1_record_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "game");
        kestle::Application::setPersistentDataPath(dir.string());
        kestle::Clock::setUtcOffset(0);
        // A fixed time lets the recovery test work out the exact names of records set aside, since
        // they end in the current second.
        kestle::Clock::setFixedUnixSeconds(1798675200);
        wexa::Timers::inst();
        FileRecord::reset();
        installCountingFiles();
    }
    // The fixed clock is global and must be released, or later tests in the process would run with
    // stopped time.
    void TearDown() override {
        FileRecord::reset();
        kestle::Clock::useSystem();
        fs::remove_all(dir);
    }

    // The default interface, wrapped to count record writes and to fail on demand.
    void installCountingFiles() {
        auto base = FileRecord::middlewareFiles();
        FileRecord::FileInterface f = base;
        // Attempts are counted before the failure check, so a write that throws still counts. The
        // throw comes before the real write, which leaves the file on disk as it was. A planned
        // failure is used up by the next write of whichever file comes first.
        f.writeFile = [this, base](const std::string& file, const std::string& text) {
            ++allWrites;
            if (file == FileRecord::RECORD_FILE_NAME) ++recordWrites;
            if (failWrites > 0) {
                --failWrites;
                throw std::runtime_error("disk full");
            }
            base.writeFile(file, text);
        };
        f.readFile = [this, base](const std::string& file, std::function<void(std::optional<std::string>)> cb) {
            ++allReads;
            base.readFile(file, std::move(cb));
        };
        FileRecord::setFileInterface(f);
    }

    fs::path gameFile(const std::string& name) const { return dir / "game" / name; }
    // Reads the disk past the wrapped interface, so a test's own checks do not change allReads.
    std::string readGame(const std::string& name) const { return Tools::ReadAllText(gameFile(name).string()); }
    void writeGame(const std::string& name, const std::string& text) const { Tools::WriteAllText(gameFile(name).string(), text); }
    // The ordered type keeps keys in file order; a plain json object would sort them and spoil the
    // checks on order and exact text.
    nlohmann::ordered_json stored() const { return nlohmann::ordered_json::parse(readGame(FileRecord::RECORD_FILE_NAME)); }

    // No frames are run, so init has to answer before it returns. It must report success even when
    // it had to replace a damaged record.
    void start() {
        bool ok = false;
        FileRecord::init([&](bool r) { ok = r; });
        ASSERT_TRUE(ok);
    }
    // Simulates a new run of the app over the same files.
    void restart() {
        // Clears the state in memory and wraps the files again, but does not zero the counters; a
        // test that counts across a restart has to allow for that.
        FileRecord::reset();
        installCountingFiles();
        start();
    }

    fs::path dir;
    kestle::Engine engine;
    int recordWrites = 0;
    int allWrites = 0;
    int allReads = 0;
    // Number of coming writes that will throw; each failure takes one off.
    int failWrites = 0;
};

TEST_F(FileRecordTest, FirstStartCreatesRecordWrittenAtNextTick) {
    kestle::LogCapture log;
    start();
    EXPECT_TRUE(log.contains("rprecord_zeph903"));
    EXPECT_TRUE(log.contains("提示] FileRecord._readRecord 存档未找到！重置存档！", kestle::LogLevel::Warning));
    EXPECT_EQ(FileRecord::getData("mgrGame"), std::nullopt);
    EXPECT_EQ(recordWrites, 0);
    // 30 frames of 1/60 s are half a second, enough for one throttled write to come round.
    engine.runFrames(30, 1.0f / 60);
    EXPECT_EQ(recordWrites, 1);
    // Pins the exact text: numbers are stored as strings, and the three built-in keys come first
    // in this order.
    EXPECT_EQ(readGame("record_zeph903"), "{\"__age__\":\"0\",\"__version__\":\"1\",\"__files__\":\"\"}");
    EXPECT_FALSE(fs::exists(gameFile("record_zeph903.tmp")));
}

TEST_F(FileRecordTest, ChangesWithinOneTickAreOneWriteAndAgeCounts) {
    start();
    engine.runFrames(30, 1.0f / 60); // first write of the new record
    // The counters are cleared after the new record's own write, so the checks below see just what
    // the three changes cause.
    recordWrites = 0;
    allWrites = 0;
    allReads = 0;
    FileRecord::setData("items_data", "{\"1\":5}");
    FileRecord::setData("bAgree", "1");
    FileRecord::setData("items_data", "{\"1\":6}");
    engine.runFrames(30, 1.0f / 60);
    EXPECT_EQ(recordWrites, 1);
    EXPECT_EQ(allWrites, 1); // one replace of the record file, nothing read back
    EXPECT_EQ(allReads, 0);
    for (auto& e : fs::directory_iterator(dir / "game"))
        EXPECT_EQ(e.path().filename(), "record_zeph903"); // no temporary left beside it
    auto j = stored();
    // The age goes up once for each setData, even for a key already set: 0 plus three calls is 3,
    // although one write was made.
    EXPECT_EQ(j["__age__"], "3");
    EXPECT_EQ(j["items_data"], "{\"1\":6}");
    EXPECT_EQ(j.dump(), FileRecord::recordText());
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    // Setting items_data again replaces its value in place, so it stays ahead of bAgree.
    EXPECT_EQ(keys, (std::vector<std::string>{"__age__", "__version__", "__files__", "items_data", "bAgree"}));
    engine.runFrames(60, 1.0f / 60);
    EXPECT_EQ(recordWrites, 1); // nothing changed, nothing written
    restart();
    EXPECT_EQ(FileRecord::getData("bAgree"), "1");
}

TEST_F(FileRecordTest, RecoveryFromDamagedOrForeignFiles) {
    struct Case {
        const char* text;
        const char* warning;
        const char* aside; // the name the old record is kept under, or nullptr
    };
    // An empty file counts as no record. Text that parses to an object with a missing or different
    // version is a version change, while cut-off JSON or a value that is not an object is damage.
    const Case cases[] = {
        {"", "提示] FileRecord._readRecord 存档未找到！重置存档！", nullptr},
        {"{}", "警告] FileRecord._readRecord 存档版本改变！重置存档！", "version"},
        {"{\"__version__\":\"2\",\"mgrGame\":\"x\"}", "警告] FileRecord._readRecord 存档版本改变！重置存档！", "version"},
        // Cleared on purpose (deletAllData's mark): nothing to keep.
        {"{\"__version__\":\"1123698745\",\"mgrGame\":\"x\"}", "警告] FileRecord._readRecord 存档版本改变！重置存档！", nullptr},
        {"{\"__version__\":\"1\",\"mgrGame\":\"{\\\"le", "警告] FileRecord._readRecord 存档数据损坏！重置存档！", "corrupt"},
        {"[1,2]", "警告] FileRecord._readRecord 存档数据损坏！重置存档！", "corrupt"},
    };
    for (const auto& c : cases) {
        FileRecord::reset();
        installCountingFiles();
        // SetUp runs once for the whole loop and the clock stands still, so a file set aside by an
        // earlier case would have the same name and be taken for this one's.
        for (auto& e : fs::directory_iterator(dir / "game")) fs::remove(e.path());
        writeGame("record_zeph903", c.text);
        kestle::LogCapture log;
        start();
        EXPECT_TRUE(log.contains(c.warning, kestle::LogLevel::Warning)) << c.text;
        EXPECT_EQ(FileRecord::getData("mgrGame"), std::nullopt) << c.text;
        EXPECT_EQ(FileRecord::getData("__version__"), "1") << c.text;
        const std::string stamp = std::to_string(Tools::nowSecond());
        // Both names are checked in each case, so a record kept under the wrong reason fails as
        // well. For "[1,2]" the corrupt name must exist with that text and the version name must
        // not; a null aside expects neither.
        for (const char* why : {"corrupt", "version"}) {
            const std::string aside = std::string("record_zeph903.") + why + "." + stamp;
            const bool kept = c.aside && std::string(c.aside) == why;
            EXPECT_EQ(fs::exists(gameFile(aside)), kept) << c.text << " " << why;
            if (kept) {
                EXPECT_EQ(readGame(aside), c.text);
            }
        }
        // The fresh record exists only in memory at this point and still has to be written.
        EXPECT_TRUE(FileRecord::needFlush());
    }
}

TEST_F(FileRecordTest, FailedWriteIsRetriedAndNothingIsLost) {
    kestle::LogCapture log;
    start();
    engine.runFrames(30, 1.0f / 60);
    // Gets v1 onto the disk first, so that after the failed write of v2 the old file can be told
    // from a lost or half-written one.
    FileRecord::setData("mgrGame", "v1");
    engine.runFrames(30, 1.0f / 60);
    FileRecord::setData("mgrGame", "v2");
    failWrites = 1;               // the next tick's write throws
    engine.runFrames(31, 1.0f / 60);
    EXPECT_TRUE(log.contains("FileRecord write record_zeph903 failed: disk full", kestle::LogLevel::Error));
    // The need to write is kept after a failure, so the next tick tries again without another
    // setData.
    EXPECT_TRUE(FileRecord::needFlush());
    EXPECT_EQ(stored()["mgrGame"], "v1"); // the old record is intact
    engine.runFrames(31, 1.0f / 60);
    EXPECT_FALSE(FileRecord::needFlush());
    EXPECT_EQ(stored()["mgrGame"], "v2");
    // Still failing at the last tick before quitting: the quit tries once more.
    FileRecord::setData("mgrGame", "v3");
    // The one failure is used up by the tick below, so the write made on quitting gets through.
    failWrites = 1;
    engine.runFrames(31, 1.0f / 60);
    EXPECT_TRUE(FileRecord::needFlush());
    FileRecord::onApplicationQuit();
    EXPECT_FALSE(FileRecord::needFlush());
    restart();
    EXPECT_EQ(FileRecord::getData("mgrGame"), "v3");
}

TEST_F(FileRecordTest, LeftoverCopyOfAnOlderVersionIsReadThenRemoved) {
    start();
    FileRecord::setData("mgrGame", "old");
    ASSERT_TRUE(FileRecord::flush());
    FileRecord::setData("mgrGame", "new");
    // Two changes have been made, so this text has age 2, while the older text below has age 1.
    // The start compares ages to choose between a record and a copy that both parse.
    const std::string complete = FileRecord::recordText();
    const std::string older = "{\"__age__\":\"1\",\"__version__\":\"1\",\"__files__\":\"\",\"mgrGame\":\"older\"}";
    struct Case {
        const char* what;
        std::string record, copy, expected;
    };
    // "copy newer" sets age 2 against 1 and takes the copy; "copy older" is the reverse and keeps
    // the record. The torn copy shows an age of 9, but it does not parse and so cannot win.
    const Case cases[] = {
        // Older versions wrote the copy first; a crash while replacing the record file
        // left the complete copy and a torn or missing record.
        {"torn record", complete.substr(0, complete.size() / 2), complete, "new"},
        {"no record", "", complete, "new"},
        {"copy newer than the record", older, complete, "new"},
        // A crash while writing the copy: the record file is used.
        {"torn copy", complete, "{\"__age__\":\"9", "new"},
        {"copy older than the record", complete, older, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& e : fs::directory_iterator(dir / "game")) fs::remove(e.path());
        // An empty record text means that no record file is written at all.
        if (!c.record.empty()) writeGame("record_zeph903", c.record);
        writeGame("record_zeph903.tmp", c.copy);
        restart();
        EXPECT_EQ(FileRecord::getData("mgrGame"), c.expected);
        // Reading must not remove the copy: until a save has replaced the record, it may be the
        // only complete text.
        EXPECT_TRUE(fs::exists(gameFile("record_zeph903.tmp")));
        // The next save replaces the record and removes the copy for good.
        FileRecord::markFlush();
        // No value was set after the restart, so markFlush is what makes sure there is something
        // to write in each case.
        ASSERT_TRUE(FileRecord::flush());
        EXPECT_FALSE(fs::exists(gameFile("record_zeph903.tmp")));
        EXPECT_EQ(stored()["mgrGame"], c.expected);
    }
}

TEST_F(FileRecordTest, PauseAndQuitWriteAtOnce) {
    start();
    FileRecord::setData("KEY_ADV_DATA", "{}");
    // false means the app is coming back, which writes nothing. No frames run in this test, so
    // each write comes directly from a pause or quit call.
    FileRecord::onApplicationPause(false);
    EXPECT_EQ(recordWrites, 0);
    FileRecord::onApplicationPause(true);
    EXPECT_EQ(recordWrites, 1);
    EXPECT_EQ(stored()["KEY_ADV_DATA"], "{}");
    FileRecord::setData("sound", "0");
    FileRecord::onApplicationQuit();
    EXPECT_EQ(recordWrites, 2);
    EXPECT_EQ(stored()["sound"], "0");
}

TEST_F(FileRecordTest, EnginePauseAndShutdownWriteAtOnce) {
    // A second engine beside the fixture's, held by pointer so that the test can shut it down
    // midway. It shows that the engine itself passes pause and shutdown on to the record.
    auto eng = std::make_unique<kestle::Engine>();
    start();
    FileRecord::setData("mgrSign", "{}");
    eng->setApplicationPause(true);
    EXPECT_EQ(recordWrites, 1);
    EXPECT_EQ(stored()["mgrSign"], "{}");
    FileRecord::setData("mgrSign", "{\"day\":2}");
    eng.reset(); // quit: the engine shuts down
    EXPECT_EQ(recordWrites, 2);
    EXPECT_EQ(stored()["mgrSign"], "{\"day\":2}");
}

TEST_F(FileRecordTest, SideFilesAreListedOnceAndDeletedWithTheRecord) {
    start();
    FileRecord::setDataToFile("a", "A");
    FileRecord::setDataToFile("b", "B");
    FileRecord::setDataToFile("a", "A2");
    // Names are listed in order of first use, separated by semicolons; writing "a" again adds no
    // second entry.
    EXPECT_EQ(FileRecord::getData("__files__"), "a;b");
    std::string got;
    FileRecord::getDataFromFile("a", [&](std::string t) { got = t; });
    EXPECT_EQ(got, "A2");
    // The list in __files__ tells the reset which side files to delete, so a file missing from it
    // would stay behind.
    FileRecord::resetRecord();
    EXPECT_FALSE(fs::exists(gameFile("a")));
    EXPECT_FALSE(fs::exists(gameFile("b")));
}

TEST_F(FileRecordTest, DeleteAllDataMakesNextStartReset) {
    start();
    FileRecord::setData("mgrGame", "progress");
    ASSERT_TRUE(FileRecord::flush());
    FileRecord::deletAllData(false);
    EXPECT_FALSE(fs::exists(gameFile("record_zeph903")));
    // Nothing may be pending here, or the next tick would bring back the file that was just
    // deleted.
    EXPECT_FALSE(FileRecord::needFlush());
    FileRecord::setData("bAgree", "1");
    engine.runFrames(31, 1.0f / 60);
    // Later changes can still create a record, but it carries the deletion mark instead of version
    // 1, so the next start takes it for another version and resets it.
    EXPECT_EQ(stored()["__version__"], "1123698745");
    kestle::LogCapture log;
    restart();
    EXPECT_TRUE(log.contains("存档版本改变", kestle::LogLevel::Warning));
    EXPECT_EQ(FileRecord::getData("mgrGame"), std::nullopt);
}

} // namespace

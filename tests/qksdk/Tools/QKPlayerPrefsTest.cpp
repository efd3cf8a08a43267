// The preferences file: damaged files kept beside before anything replaces them, the
// document kept in memory and written once after the frame, failed writes tried again.
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include "qksdk/Tools/QKPlayerPrefs.h"

#include <fstream>

using QKSDK::Tools::QKPlayerPrefs;
using QKSDK::Tools::QKTools;
using PrefsJson = nlohmann::json;

namespace {

// The preferences document is static and would outlive a test, so it is dropped after the base
// set-up and again after the base tear-down.
struct Prefs : sdktest::SdkTest {
    void SetUp() override {
        SdkTest::SetUp();
        QKPlayerPrefs::resetForTests();
    }
    void TearDown() override {
        SdkTest::TearDown();
        QKPlayerPrefs::resetForTests();
    }
    std::string file() const { return QKPlayerPrefs::filePath(); }
    std::string folder() const { return P() + "/prefs"; }
    std::optional<std::string> text() const { return QKTools::ReadAllText(file()); }
    // The copies kept beside the file.
    std::vector<std::string> asides() const {
        // Returns contents, not names. With the error code passed in, a missing folder gives an
        // empty list instead of an exception. Directory order is unspecified, so compare whole
        // lists only while there is at most one copy.
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : sdktest::fs::directory_iterator(folder(), ec))
            if (e.path().filename().string().rfind("playerprefs.json.corrupt.", 0) == 0)
                out.push_back(*QKTools::ReadAllText(e.path().string()));
        return out;
    }
    // A full disk, as far as the preferences are concerned: a file where their folder goes.
    void blockFolder() {
        // The folder must go first, since a plain file cannot take the path of an existing
        // directory. While that file stands there, nothing can be created below it.
        sdktest::fs::remove_all(folder());
        QKTools::WriteAllText(folder(), "not a folder");
    }
    // Leaves neither file nor folder at the path, so the next successful write has to create the
    // folder itself.
    void unblockFolder() { sdktest::fs::remove(folder()); }
};

TEST_F(Prefs, DamagedFileIsKeptBesideBeforeItIsReplaced) {
    struct Case {
        const char* what;
        std::string text;
        PrefsJson kept; // the entries read before the damage
    };
    // Only complete top-level entries survive. In "torn" the value of b is cut off, so a and
    // QKUserDevice stay and b is lost; in the nested case n is dropped whole although its x was
    // complete. Text whose top level is not an object keeps nothing.
    const Case cases[] = {
        {"torn", R"({"QKUserDevice":"{\"uuid\":\"u-1\"}","a":"1","b":"tw)", {{"QKUserDevice", "{\"uuid\":\"u-1\"}"}, {"a", "1"}}},
        {"torn inside a nested value", R"({"a":"1","n":{"x":"2","y)", {{"a", "1"}}},
        {"random bytes", std::string("\x8f\x01{\"a\":\"1\"}\xff", 11), PrefsJson::object()},
        {"an array", R"(["a","1"])", PrefsJson::object()},
        {"empty", "", PrefsJson::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sdktest::fs::remove_all(folder());
        QKTools::WriteAllText(file(), c.text);
        // Drops the document held from the previous case, so that the next read loads the file
        // just written.
        QKPlayerPrefs::resetForTests();
        kestle::LogCapture log;
        // This first read triggers the load and with it the error line. None of the cases has a
        // complete b, so the answer is false throughout.
        EXPECT_FALSE(QKPlayerPrefs::HasKey("b"));
        EXPECT_TRUE(log.contains("preferences file is not a JSON object", kestle::LogLevel::Error));
        for (const auto& [k, v] : c.kept.items()) EXPECT_EQ(QKPlayerPrefs::GetString(k), v.get<std::string>());
        frames(1);
        EXPECT_EQ(text(), c.text) << "reading alone replaces nothing";

        QKPlayerPrefs::SetString("new", "2");
        frames(1);
        // The first write moved the damaged text aside unchanged, byte for byte, before the
        // salvaged entries plus "new" took its place.
        EXPECT_EQ(asides(), std::vector<std::string>{c.text});
        PrefsJson expected = c.kept;
        expected["new"] = "2";
        EXPECT_EQ(PrefsJson::parse(*text()), expected);
        // By now the file on disk is valid, so this second write has nothing to keep and the count
        // stays at one.
        QKPlayerPrefs::SetString("new", "3");
        frames(1);
        EXPECT_EQ(asides().size(), 1u) << "kept once";
    }
}

TEST_F(Prefs, ReadOnceAndWrittenOnceAfterTheFrame) {
    QKTools::WriteAllText(file(), R"({"a":"1"})");
    EXPECT_EQ(QKPlayerPrefs::GetString("a"), "1");
    // Fifty new keys plus a, then a deleted: 50 entries, k0 to k49, must reach the file in a
    // single write.
    for (int i = 0; i < 50; ++i) QKPlayerPrefs::SetString("k" + std::to_string(i), std::to_string(i));
    QKPlayerPrefs::DeleteKey("a");
    EXPECT_EQ(text(), R"({"a":"1"})") << "nothing written before the end of the frame";
    EXPECT_EQ(QKPlayerPrefs::GetString("k7"), "7");
    frames(1);
    const PrefsJson stored = PrefsJson::parse(*text());
    EXPECT_EQ(stored.size(), 50u);
    EXPECT_EQ(stored["k49"], "49");
    EXPECT_FALSE(stored.contains("a"));
}

TEST_F(Prefs, FailedWriteIsTriedAgainUntilTheDiskHasRoomAndOnceMoreAtQuit) {
    blockFolder();
    QKPlayerPrefs::SetString("a", "1");
    kestle::LogCapture log;
    // Three frames end with the path blocked. The change stays pending, because the one frame
    // after unblocking stores it without another SetString.
    frames(3);
    EXPECT_TRUE(log.contains("preferences was not written", kestle::LogLevel::Error));
    unblockFolder();
    frames(1);
    EXPECT_EQ(PrefsJson::parse(*text())["a"], "1");

    blockFolder();
    QKPlayerPrefs::SetString("b", "2");
    frames(2);
    unblockFolder();
    // No frame runs between unblocking and this line, so b can reach the disk only through the
    // write made while the engine shuts down.
    engine.reset(); // quit
    EXPECT_EQ(PrefsJson::parse(*text())["b"], "2");

    // Without an engine the write is made at once, and its failure reaches the caller.
    blockFolder();
    EXPECT_THROW(QKPlayerPrefs::SetString("c", "3"), std::exception);
    unblockFolder();
    // The failed SetString threw, but its value stayed in memory: Save writes c without it being
    // set again.
    EXPECT_TRUE(QKPlayerPrefs::Save());
    EXPECT_EQ(PrefsJson::parse(*text())["c"], "3");
}

} // namespace

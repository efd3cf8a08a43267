// SDK storage over the built-in file back end: layout, missing entries, names that try
// to leave the storage folders, back-end replacement and clearing.
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include "platform/kestle/Application.h"
#include "qksdk/Tools/QKCacheStorage.h"
#include "qksdk/Tools/QKPlayerPrefs.h"
#include "qksdk/Tools/QKStorageManager.h"
#include "qksdk/Tools/QKTools.h"

#include <fstream>

using namespace QKSDK::Tools;
using sdktest::fs::exists;

namespace {

struct QKStorage : sdktest::SdkTest {};

// Binary mode keeps line ends as stored. A file that cannot be opened also reads as "", so compare
// with non-empty text or check exists as well.
std::string readFileText(const sdktest::fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(QKStorage, KeysAreTextFilesUnderQksdkAndEmptyReadsAsDefault) {
    EXPECT_EQ(QKStorageManager::getStorage("QKUserDevice_uuid", ""), "");
    EXPECT_FALSE(exists(P() + "/qksdk")) << "a read must create nothing";

    QKStorageManager::setStorage("testUserId", "u-1");
    EXPECT_EQ(readFileText(P() + "/qksdk/testUserId"), "u-1");
    EXPECT_EQ(QKStorageManager::getStorage("testUserId", "d"), "u-1");

    QKStorageManager::setStorage("dir/inner", "x"); // a slash addresses a subfolder
    EXPECT_EQ(readFileText(P() + "/qksdk/dir/inner"), "x");

    // getStorage does not tell an empty entry from a missing one: both give the caller's default,
    // which is why writing "" works as erasing.
    QKStorageManager::setStorage("testUserId", ""); // erasing by writing ""
    EXPECT_EQ(QKStorageManager::getStorage("testUserId", "def"), "def");
}

TEST_F(QKStorage, GameFilesRoundTripAsTextAndBytes) {
    int calls = 0;
    // Starts with a value so that the later has_value check can fail: a callback that never
    // assigned would leave "unset" behind.
    std::optional<std::string> got = "unset";
    QKStorageManager::readFile("record_zeph903", [&](std::optional<std::string> t) {
        ++calls;
        got = t;
    });
    EXPECT_EQ(calls, 1) << "the callback runs once, before readFile returns";
    EXPECT_FALSE(got.has_value());

    // The non-ASCII character must reach the file as its UTF-8 bytes, with no conversion on the
    // way.
    QKStorageManager::writeFile("record_zeph903", std::string("{\"a\":\"中\"}"));
    EXPECT_EQ(readFileText(P() + "/game/record_zeph903"), "{\"a\":\"中\"}");
    EXPECT_EQ(QKStorageManager::readFileSync("record_zeph903"), "{\"a\":\"中\"}");

    // Holds a zero byte and 255, which would be lost or changed if the data were handled as C
    // strings or text.
    Bytes bytes{0, 1, 2, 255};
    QKStorageManager::writeFile("bin/b.dat", bytes);
    EXPECT_EQ(QKStorageManager::readFileByteSync("bin/b.dat"), bytes);
    std::optional<Bytes> viaCallback;
    // The parameter type of the lambda picks the overload: optional<Bytes> selects the byte read,
    // optional<std::string> the text read above.
    QKStorageManager::readFile("bin/b.dat", [&](std::optional<Bytes> b) { viaCallback = b; });
    EXPECT_EQ(viaCallback, bytes);

    QKStorageManager::deleteFile("bin/b.dat");
    EXPECT_FALSE(QKStorageManager::readFileByteSync("bin/b.dat"));
    // Deleting a file that does not exist counts as done, so callers need no existence check.
    QKStorageManager::deleteFile("never-written"); // no error
}

TEST_F(QKStorage, NamesThatTryToEscapeTheirFolderAreRefused) {
    // A file beside the storage folders that an escaping name would reach.
    QKTools::WriteAllText(P() + "/victim", "keep");
    const std::string outside = P() + "/victim";
    // The ways out: a plain parent step, one hidden behind a subfolder ("a/../../victim" goes down
    // one and up two), the parent itself, an absolute path, a backslash separator, and the empty
    // name, which would mean the folder and not a file in it.
    const std::vector<std::string> names = {"../victim", "a/../../victim", "..", "/" + outside.substr(1),
                                            "..\\victim", ""};
    kestle::LogCapture log;
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        QKStorageManager::setStorage(n, "overwritten");
        QKStorageManager::writeFile(n, std::string("overwritten"));
        QKStorageManager::writeFile(n, Bytes{'o'});
        // Deleting belongs in the loop as well: an escaping delete would remove the victim file,
        // and the final comparison would then read "".
        QKStorageManager::deleteFile(n);
        // A refused name answers like a missing entry: the default here, no value from the sync
        // reads, and nothing is thrown.
        EXPECT_EQ(QKStorageManager::getStorage(n, "def"), "def");
        EXPECT_FALSE(QKStorageManager::readFileSync(n));
        EXPECT_FALSE(QKStorageManager::readFileByteSync(n));
        // The callback must still run for a refused name, with no value; a caller waiting for it
        // would otherwise never continue.
        bool called = false;
        QKStorageManager::readFile(n, [&](std::optional<std::string> t) {
            called = true;
            EXPECT_FALSE(t);
        });
        EXPECT_TRUE(called);
    }
    EXPECT_EQ(readFileText(outside), "keep");
    EXPECT_TRUE(log.contains("refused file name", kestle::LogLevel::Error));
}

// Overrides one hook and inherits the rest from the built-in back end. The "fake:" prefix shows
// which back end answered.
struct FakeBackend : QKCacheStorage {
    std::optional<std::string> hook_getStorage(const std::string& key) override { return "fake:" + key; }
};
// It derives from the built-in back end too, yet is turned down below: what counts is the type of
// the installed back end, not of the one offered.
struct OtherBackend : QKCacheStorage {};

TEST_F(QKStorage, FirstOfferedBackendWinsAndLaterOffersAreIgnoredSilently) {
    kestle::LogCapture log;
    // A null offer is ignored and does not use up the replacement, since the next offer is still
    // accepted.
    QKStorageManager::storageDelegate(nullptr); // never installs "nothing"
    auto first = std::make_shared<FakeBackend>();
    QKStorageManager::storageDelegate(first);
    EXPECT_TRUE(log.contains("QKSDK/Tools/QKStorageManager: 设置存档module:FakeBackend"));
    EXPECT_EQ(QKStorageManager::getStorage("k", ""), "fake:k");

    // FakeBackend derives from the built-in one, so one more replacement is allowed;
    // a back end that does not derive from it is final.
    struct Final : QKStorageInterface {
        std::optional<std::string> hook_getStorage(const std::string&) override { return "final"; }
        void hook_setStorage(const std::string&, const std::string&) override {}
        void hook_readFile(const std::string&, const TextAction&) override {}
        void hook_readFile(const std::string&, const BytesAction&) override {}
        void hook_writeFile(const std::string&, const std::string&) override {}
        void hook_writeFile(const std::string&, const Bytes&) override {}
        void hook_deleteFile(const std::string&) override {}
        std::optional<std::string> hook_readFileSync(const std::string&) override { return {}; }
        std::optional<Bytes> hook_readFileByteSync(const std::string&) override { return {}; }
        bool hook_clearData() override { return false; }
    };
    QKStorageManager::storageDelegate(std::make_shared<Final>());
    // Final answers the same for any key, so this shows that it has replaced FakeBackend.
    EXPECT_EQ(QKStorageManager::getStorage("k", ""), "final");
    // Drops the lines of the earlier offers; the count below then covers just the rejected one,
    // which must log no installation.
    log.clear();
    QKStorageManager::storageDelegate(std::make_shared<OtherBackend>());
    EXPECT_EQ(QKStorageManager::getStorage("k", ""), "final");
    EXPECT_EQ(log.count("设置存档module:"), 0u);
}

TEST_F(QKStorage, ClearDataEmptiesPrefsAndBothFoldersButKeepsRdAndQuits) {
    // One entry in each place that clearing empties: the preferences, the key folder and the game
    // folder. The .rd file written after them must survive.
    QKPlayerPrefs::SetString("bAgree", "1");
    QKStorageManager::setStorage("k", "v");
    QKStorageManager::writeFile("g", std::string("x"));
    QKTools::WriteAllText(P() + "/.rd/record", "android");
    // Guards the last check: a quit request left from before would make it pass without clearData
    // asking for one.
    ASSERT_FALSE(kestle::Application::quitRequested());

    EXPECT_TRUE(QKStorageManager::clearData());
    EXPECT_FALSE(QKPlayerPrefs::HasKey("bAgree"));
    EXPECT_FALSE(exists(P() + "/qksdk"));
    EXPECT_FALSE(exists(P() + "/game"));
    EXPECT_EQ(readFileText(P() + "/.rd/record"), "android");
    EXPECT_TRUE(kestle::Application::quitRequested());
}

} // namespace

// The demo channel as storage back end: separate name spaces for SDK keys and game
// files, values of the built-in back end kept on take-over, deletes, clearing.
#include "tests/qksdk/Modules/QKModuleDemoTestEnv.h"

#include "platform/kestle/Application.h"
#include "qksdk/Tools/QKPlayerPrefs.h"
#include "qksdk/Tools/QKStorageManager.h"

namespace {

using QKSDK::Tools::Bytes;
using QKSDK::Tools::QKPlayerPrefs;
using QKSDK::Tools::QKStorageManager;
using QKSDK::UI::QKUiDriver;
using sdktest::DemoTest;

TEST_F(DemoTest, ValuesWrittenBeforeTheTakeOverAreStillRead) {
    QKStorageManager::setStorage("testUserId", "42");        // built-in back end: a file per key
    QKStorageManager::writeFile("record_zeph903", "{\"a\":\"1\"}");
    create();
    EXPECT_TRUE(logs.contains("设置存档module:QKModuleDemo"));
    EXPECT_EQ(QKStorageManager::getStorage("testUserId", "none"), "42");
    EXPECT_EQ(QKStorageManager::readFileSync("record_zeph903"), "{\"a\":\"1\"}");
    QKStorageManager::setStorage("testUserId", "43");
    EXPECT_EQ(QKStorageManager::getStorage("testUserId", ""), "43");
    EXPECT_EQ(QKPlayerPrefs::GetString("testUserId"), "43");
}

TEST_F(DemoTest, GameFilesAndSdkKeysDoNotOverwriteEachOther) {
    create();
    QKStorageManager::setStorage("storage_test", "key");
    QKStorageManager::writeFile("storage_test", "file");
    EXPECT_EQ(QKStorageManager::getStorage("storage_test", ""), "key");
    EXPECT_EQ(QKStorageManager::readFileSync("storage_test"), "file");
    QKStorageManager::deleteFile("storage_test");
    EXPECT_EQ(QKStorageManager::readFileSync("storage_test"), "");
    EXPECT_EQ(QKStorageManager::getStorage("storage_test", ""), "key");
    // A key shaped like a game file's entry is refused.
    QKStorageManager::setStorage("/game/storage_test", "sneak");
    EXPECT_EQ(QKStorageManager::readFileSync("storage_test"), "");
}

TEST_F(DemoTest, ByteFilesLiveInTheGameFolderAndDeleteRemovesThem) {
    create();
    EXPECT_FALSE(QKStorageManager::readFileByteSync("pic.bin").has_value());
    EXPECT_EQ(QKStorageManager::readFileSync("never"), "");
    const Bytes b = {1, 2, 3};
    QKStorageManager::writeFile("pic.bin", b);
    EXPECT_TRUE(std::filesystem::exists(P() + "/game/pic.bin"));
    std::optional<Bytes> got;
    QKStorageManager::readFile("pic.bin", [&](std::optional<Bytes> v) { got = v; });
    EXPECT_EQ(got, b);
    QKStorageManager::deleteFile("pic.bin");
    EXPECT_FALSE(std::filesystem::exists(P() + "/game/pic.bin"));
    // Names that would leave the folder are refused, not written elsewhere.
    QKStorageManager::writeFile("../escape.bin", b);
    EXPECT_FALSE(std::filesystem::exists(P() + "/escape.bin"));
}

TEST_F(DemoTest, WriteErrorsAreLoggedAndReportedToTheCaller) {
    create();
    // A directory where the byte file should be: the write fails inside the back end.
    std::filesystem::create_directories(P() + "/game/blocked.bin/x");
    EXPECT_THROW(QKStorageManager::writeFile("blocked.bin", Bytes{9}), std::exception);
    EXPECT_TRUE(logs.contains("hook_writeFile blocked.bin err"));
}

// The save record's road on this channel: a text file is an entry of the preferences
// file, written after the frame. A full disk (here: a file where the preferences folder
// goes) keeps the entry pending until a write succeeds, and the quit tries once more.
TEST_F(DemoTest, TextFileWrittenOnceTheDiskHasRoomAgain) {
    create();
    const std::string prefs = P() + "/prefs";
    auto block = [&] {
        std::filesystem::remove_all(prefs);
        QKSDK::Tools::QKTools::WriteAllText(prefs, "full");
    };
    auto storedRecord = [&] {
        auto text = QKSDK::Tools::QKTools::ReadAllText(QKPlayerPrefs::filePath());
        return text ? nlohmann::json::parse(*text).value("/game/record_zeph903", "") : std::string("none");
    };
    block();
    QKStorageManager::writeFile("record_zeph903", std::string("{\"a\":\"1\"}"));
    frames(2);
    EXPECT_TRUE(logs.contains("preferences was not written"));
    std::filesystem::remove(prefs);
    frames(1);
    EXPECT_EQ(storedRecord(), "{\"a\":\"1\"}");

    block();
    QKStorageManager::writeFile("record_zeph903", std::string("{\"a\":\"2\"}"));
    frames(2);
    std::filesystem::remove(prefs);
    engine.reset(); // quit
    EXPECT_EQ(storedRecord(), "{\"a\":\"2\"}");

    // Without an engine the write is made at once and its failure reaches the caller.
    block();
    EXPECT_THROW(QKStorageManager::writeFile("record_zeph903", std::string("{}")), std::exception);
    EXPECT_TRUE(logs.contains("hook_writeFile record_zeph903 err"));
    std::filesystem::remove(prefs);
}

TEST_F(DemoTest, ClearDataWipesEverythingAndTellsTheGame) {
    create();
    int told = 0;
    QKStorageManager::onDataCleared = [&] { ++told; };
    QKStorageManager::setStorage("k", "v");
    QKStorageManager::writeFile("t", "text");
    QKStorageManager::writeFile("b.bin", Bytes{1});
    QKSDK::Tools::QKTools::WriteAllText(P() + "/qksdk/old", "x");
    EXPECT_TRUE(QKStorageManager::clearData());
    EXPECT_EQ(told, 1);
    QKStorageManager::onDataCleared = nullptr;
    EXPECT_EQ(QKStorageManager::getStorage("k", "def"), "def");
    EXPECT_EQ(QKStorageManager::readFileSync("t"), "");
    EXPECT_FALSE(std::filesystem::exists(P() + "/qksdk"));
    EXPECT_FALSE(std::filesystem::exists(P() + "/game"));
    QKStorageManager::writeFile("b.bin", Bytes{2});
    EXPECT_TRUE(std::filesystem::exists(P() + "/game/b.bin"));

    EXPECT_TRUE(QKUiDriver::IsShown(Demo::CLEAR_CONTENT));
    EXPECT_FALSE(kestle::Application::quitRequested());
    ASSERT_TRUE(QKUiDriver::PressButton("确定"));
    EXPECT_TRUE(kestle::Application::quitRequested()); // what the notice says happens
}

} // namespace

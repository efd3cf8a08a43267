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

TEST_F(DemoTest, FileSystemErrorsAreCaughtAndLogged) {
    create();
    // A directory where the byte file should be: the write fails inside the back end.
    std::filesystem::create_directories(P() + "/game/blocked.bin/x");
    EXPECT_NO_THROW(QKStorageManager::writeFile("blocked.bin", Bytes{9}));
    EXPECT_TRUE(logs.contains("hook_writeFile blocked.bin err"));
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

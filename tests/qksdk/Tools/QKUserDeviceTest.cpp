// Device identity: made once, stored, read back after a restart of the storage; the
// open id through a channel delegate with its cache.
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include <regex>

using QKSDK::Tools::QKStorageManager;
using QKSDK::Tools::QKUserDevice;

namespace {

struct QKUserDeviceTest : sdktest::SdkTest {
    void restart() {
        // A new run: every singleton is built again from what is on disk.
        resetAll();
    }
};

TEST_F(QKUserDeviceTest, IdIsMadeOnceAndSurvivesARestartOfTheStorage) {
    writeLocalConfig({{"s_sdk_cop_channel_id", "ch9"}});
    const std::string id = QKUserDevice::uuid();
    EXPECT_TRUE(QKUserDevice::isNewUser());
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}_ch9")))
        << id;
    EXPECT_EQ(QKStorageManager::getStorage("QKUserDevice_uuid", ""), "{\"uuid\":\"" + id + "\"}");

    restart();
    writeLocalConfig({{"s_sdk_cop_channel_id", "other"}}); // the suffix stays as first made
    EXPECT_EQ(QKUserDevice::uuid(), id);
    EXPECT_FALSE(QKUserDevice::isNewUser());
}

TEST_F(QKUserDeviceTest, UnreadableStoredValueIsReplaced) {
    for (const std::string stored : {"not json", "{\"other\":1}", "{\"uuid\":\"\"}"}) {
        restart();
        QKStorageManager::setStorage("QKUserDevice_uuid", stored);
        EXPECT_TRUE(QKUserDevice::isNewUser()) << stored;
        EXPECT_EQ(QKUserDevice::uuid().size(), 37u) << stored; // 36 characters, "_", empty channel id
        EXPECT_NE(QKStorageManager::getStorage("QKUserDevice_uuid", ""), stored);
    }
}

struct CountingDelegate : QKUserDevice::Delegate {
    int asked = 0;
    std::string answer;
    explicit CountingDelegate(std::string a) : answer(std::move(a)) {}
    void getOpenId(QKUserDevice::TextCallback success, QKUserDevice::TextCallback) override {
        ++asked;
        success(answer);
    }
};

TEST_F(QKUserDeviceTest, OpenIdIsCachedUntilTheDelegateChanges) {
    std::string got;
    QKUserDevice::getOpenId([&](const std::string& s) { got = "ok:" + s; }, [&](const std::string& e) { got = e; });
    EXPECT_EQ(got, "QKUserDevice unsupport");

    auto a = std::make_shared<CountingDelegate>("A");
    QKUserDevice::registerDelegate(a);
    QKUserDevice::getOpenId([&](const std::string& s) { got = s; }, nullptr);
    QKUserDevice::getOpenId([&](const std::string& s) { got = s; }, nullptr);
    EXPECT_EQ(got, "A");
    EXPECT_EQ(a->asked, 1);

    QKUserDevice::registerDelegate(a); // the same one: the cache stays
    QKUserDevice::getOpenId([&](const std::string& s) { got = s; }, nullptr);
    EXPECT_EQ(a->asked, 1);

    auto b = std::make_shared<CountingDelegate>("B");
    QKUserDevice::userDelegate(b);
    QKUserDevice::getOpenId([&](const std::string& s) { got = s; }, nullptr);
    EXPECT_EQ(got, "B");
    EXPECT_EQ(b->asked, 1);
}

} // namespace

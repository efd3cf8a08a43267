// The game's channel end to end against the in-process SDK: SdkBridge -> QKSdkMiddleware
// -> the native bridge -> QKSdkManager, and the manager's replies back through the
// middleware's response callback onto the game's records and managers. The remote
// configuration is off (no network), as in the SDK manager's own tests.
#include "services/adv/mgrAdv.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/build_config.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/GameObject.h"
#include "tests/qksdk/Base/QKSdkManagerTestEnv.h"

using namespace SdkStruct;
using kestle::LogCapture;
using kestle::LogLevel;

namespace {

const char* kItemConfig = R"({"item_db": {"1": {"id": "1", "initCount": 10, "type": 1}}})";

class SdkBridgeNativeTest : public sdktest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        resetGame();
        auto result = CfgLoader::decode(kItemConfig);
        ASSERT_TRUE(result.tables);
        db::_allDbs = result.tables;
        configure("QKModuleCDK");
    }
    void TearDown() override {
        resetGame();
        ManagerTest::TearDown();
    }
    static void resetGame() {
        SdkBridge::resetForTest();
        QKEventDispatcher::reset();
        FileRecord::reset();
        FileRecord::resetRecord();
        db::cop_db::resetDefaults();
        db::reset();
        build_config::DEBUG_MODE = false;
        mgrSdk::resetStatics();
        mgrAdv::reset();
    }
};

TEST_F(SdkBridgeNativeTest, VersionHandshakeMapsOntoTheGameRecords) {
    LogCapture cap;
    SdkBridge::init();
    ASSERT_TRUE(SdkBridge::isAllowStartGame());

    std::vector<R_getBaseChannelInfoResult> base;
    std::vector<R_channelInfoResult> infos;
    SdkBridge::registerCmd<R_getBaseChannelInfoResult>(
        "/c/getBaseChannelInfoResult", [&](const R_getBaseChannelInfoResult& r) { base.push_back(r); });
    SdkBridge::registerCmd<R_channelInfoResult>("/c/channelInfoResult",
                                                [&](const R_channelInfoResult& r) { infos.push_back(r); });

    SdkBridge::sendToSdk("/c/getBaseChannelInfo");
    SdkBridge::sendToSdk("/c/setVersion");
    frames(7); // past the manager's next reply flush
    ASSERT_EQ(base.size(), 1u);
    EXPECT_TRUE(base[0].isStartGameByTouch);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].uuid, QKSDK::Tools::QKUserDevice::uuid());
    EXPECT_FALSE(infos[0].isShareEnabled);
    ASSERT_FALSE(infos[0].copInfo.isNull());
    EXPECT_TRUE(Json::parse(infos[0].copInfo.str()).is_object());
    // Every member the SDK sends fits the game's records: nothing was refused.
    EXPECT_FALSE(cap.contains("解析["));
    EXPECT_FALSE(cap.contains("can't find callback"));
    // The user id travelled but was never logged.
    EXPECT_EQ(cap.count(QKSDK::Tools::QKUserDevice::uuid()), 0u);
}

TEST_F(SdkBridgeNativeTest, StartUpRoadWithTheGameManagers) {
    LogCapture cap;
    SdkBridge::init();
    auto* main = kestle::GameObject::create("Main");
    main->addComponent<mgrSdk>();
    mgrSdk::getBaseChannelInfo();
    main->addComponent<mgrAdv>();
    mgrSdk::setVersion();
    EXPECT_FALSE(mgrSdk::isChnResult);
    frames(7);
    ASSERT_TRUE(mgrSdk::baseChannelInfo.has_value());
    EXPECT_TRUE(mgrSdk::baseChannelInfo->isStartGameByTouch);
    EXPECT_TRUE(mgrSdk::isChnResult); // start-up may go on
    EXPECT_FALSE(cap.contains("解析["));
    EXPECT_FALSE(cap.contains("执行cmd:["));
    EXPECT_FALSE(cap.contains("can't find callback"));

    // A command the manager has no listener for is answered on path + "Result" with code
    // 0; the game listens on none of those paths, so it is dropped with the warning.
    cap.clear();
    SdkBridge::sendToSdk("/c/openAdvancedSetting");
    frames(7);
    EXPECT_TRUE(cap.contains("SDKBridge.recieveFromSdk can't find callback with cmd: /c/openAdvancedSettingResult",
                             LogLevel::Warning));
}

} // namespace

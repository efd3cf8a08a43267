// The channel services against the in-process SDK, as the game runs them: mgrSdk ->
// SdkBridge -> QKSdkMiddleware -> the native bridge -> the SDK manager and its modules,
// and the replies back the same way. The redeem code goes on to a redeem-code service
// on 127.0.0.1, so the suite runs threads.
#include "tests/platform/kestle/net/LocalHttpServer.h"
#include "tests/qksdk/Base/QKSdkManagerTestEnv.h"
#include "tests/services/channel/GameServicesReset.h"

#include "services/adv/mgrAdv.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/pool/Pool.h"
#include "framework/record/FileRecord.h"
#include "platform/kestle/GameObject.h"
#include "services/channel/ItemInfo.h"
#include "progress/mItem.h"
#include "qksdk/Base/QKServiceHosts.h"
#include "qksdk/Tools/QKUserDevice.h"

#include <mutex>

namespace {

using Json = nlohmann::ordered_json;

class ChannelEndToEndThreaded : public sdktest::ManagerTest {
protected:
    testnet::LocalHttpServer srv;
    std::mutex mu;
    std::string answer = R"({"code":"0","data":"无效"})"; // guarded by mu
    std::string lastTarget;                                // guarded by mu
    std::atomic<int> hits{0};
    std::vector<std::vector<ItemInfo>> redeemed;
    std::vector<std::string> toasts;
    kestle::LogCapture cap;

    void SetUp() override {
        ManagerTest::SetUp();
        resetGame();
        auto cfg = CfgLoader::decode(R"({"item_db": {"1": {"id": "1", "initCount": 10}, "820": {"id": "820"}}})");
        ASSERT_TRUE(cfg.tables);
        db::_allDbs = cfg.tables;

        srv.server.Get("/cdk/usecdkv8", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard lk(mu);
            ++hits;
            lastTarget = q.target;
            r.set_content(answer, "application/json");
        });
        srv.server.set_keep_alive_max_count(1); // no idle connection left to wait for at the end
        srv.start();
        QKSDK::Base::QKServiceHosts::commonHost = srv.base();
        configure("QKModuleCDK");
        auto channel = QKSDK::Base::QKChannelInfo::getTypeInfo(QKSDK::Base::QKChannelInfo::Type::channel);

        SdkBridge::init(); // starts the in-process SDK
        ASSERT_TRUE(SdkBridge::isAllowStartGame());
        channel->appName = "QKSdkDemo";
        auto* main = kestle::GameObject::create("Main");
        main->addComponent<mgrSdk>();
        main->addComponent<mItem>();
        frames(1);

        QKEventDispatcher::RegisterCommonEvent("SDK_USE_CDK_SUC", [this](const std::any& d) {
            redeemed.push_back(std::any_cast<std::vector<ItemInfo>>(d));
        });
        QKEventDispatcher::RegisterCommonEvent("UI_SHOW_TIP", [this](const std::any& d) {
            toasts.push_back(std::any_cast<std::string>(d));
        });
    }
    void TearDown() override {
        srv.stop();
        engine.reset(); // the game's objects go with the engine
        resetGame();
        ManagerTest::TearDown();
    }
    static void resetGame() { channel_test::resetGameServices(); }
    void serve(const std::string& body) {
        std::lock_guard lk(mu);
        answer = body;
    }
    void startUp() {
        mgrSdk::getBaseChannelInfo();
        mgrSdk::setVersion();
        ASSERT_TRUE(pumpUntil([] { return mgrSdk::isChnResult && mgrSdk::baseChannelInfo.has_value(); }));
    }
};

TEST_F(ChannelEndToEndThreaded, StartUpTakesTheChannelInformationFromTheSdk) {
    Json cop;
    QKEventDispatcher::RegisterCommonEvent("SDK_COP_CHANGED", [&](const std::any&) { cop = mgrSdk::COP_INFO; });
    startUp();
    EXPECT_EQ(mgrSdk::uuid, QKSDK::Tools::QKUserDevice::uuid());
    EXPECT_FALSE(mgrSdk::uuid.empty());
    EXPECT_EQ(mgrSdk::h5_channel, "qksdkdemo");
    EXPECT_TRUE(cop.is_object()); // the SDK's merged remote configuration, applied before start-up goes on
    EXPECT_EQ(mgrSdk::baseChannelInfo->gameName.str(),
              QKSDK::Base::QKSdkManager::GetBaseChannelInfoData()["gameName"].get<std::string>());
    EXPECT_FALSE(cap.contains("SDKBridge.recieveFromSdk", kestle::LogLevel::Warning));
}

TEST_F(ChannelEndToEndThreaded, RedeemCodeGrantsThroughTheSdkAndItsService) {
    startUp();
    const int before = mItem::Inst->getItemAmount("1", true);
    serve(R"({"code":"1","data":[{"goodsid":"1","count":25},{"goodsid":"404","count":1},{"goodsid":820,"count":2}]})");
    mgrSdk::sendCDK("GIFT2024XYZ");
    ASSERT_TRUE(pumpUntil([&] { return !redeemed.empty(); }));
    frames(2);
    {
        std::lock_guard lk(mu);
        EXPECT_NE(lastTarget.find("cdkStr=GIFT2024XYZ"), std::string::npos);
        EXPECT_NE(lastTarget.find("userId=" + mgrSdk::uuid), std::string::npos);
    }
    EXPECT_EQ(mItem::Inst->getItemAmount("1", true), before + 25);
    EXPECT_EQ(mItem::Inst->getItemAmount("820", true), 2);
    ASSERT_EQ(redeemed.size(), 1u);
    ASSERT_EQ(redeemed[0].size(), 2u); // item "404" is not in item_db
    EXPECT_EQ(redeemed[0][1].itemId, "820");
    EXPECT_EQ(toasts, std::vector<std::string>{"兑换码兑换成功！"});
    EXPECT_FALSE(cap.contains("GIFT2024XYZ"));
    EXPECT_FALSE(cap.contains(mgrSdk::uuid));

    // A refused code: the service's answer becomes the failure toast.
    serve(R"({"code":"0","data":"兑换码已过期"})");
    mgrSdk::sendCDK("OLDCODE99");
    ASSERT_TRUE(pumpUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts[1], "兑换码兑换失败");
    EXPECT_EQ(hits.load(), 2);
    EXPECT_EQ(mgrSdk::pendingCdkRequests(), 0);
}

} // namespace

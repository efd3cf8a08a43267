// The game's channel end to end on a phone's road: SdkBridge -> QKSdkMiddleware -> the
// Android bridge -> the Java channel SDK (the in-process double), and the channel's
// replies back as engine messages in the next frame.
#include "services/sdk/SdkBridge.h"

#include "platform/java/FakeJava.h"
#include "platform/kestle/GameObject.h"
#include "qksdk/Reflecter/AndroidBridge.h"
#include "qksdk/Reflecter/QKAndroidBridge.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

using namespace SdkStruct;
using namespace QKSDK::Reflecter;
using hole::test::EngineTest;

namespace {

// Drives the game's channel code through the middleware and an AndroidBridge into a fake Java
// runtime that stands in for the phone. Each test gets its own runtime, scripts the channel's
// answers or pushes replies by hand, and reads back the commands that arrived. Replies wait in the
// engine until step() runs a frame, so checks on handlers come after it.
class SdkBridgeAndroidTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QKAndroidBridge::resetForTest();
        runtime = std::make_shared<javabridge::FakeJavaRuntime>();
        javabridge::Java::setRuntime(runtime);
        QKSdkMiddleware::resetForTest(std::make_shared<AndroidBridge>());
    }
    void TearDown() override {
        // The middleware and the bridge are reset while the Java runtime is still installed, and
        // the engine goes down last.
        QKSdkMiddleware::resetForTest();
        QKAndroidBridge::resetForTest();
        javabridge::Java::setRuntime(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<javabridge::FakeJavaRuntime> runtime;
};

TEST_F(SdkBridgeAndroidTest, VersionHandshakeAndAdRoundTrip) {
    // The channel answers the version command with its information and an ad request
    // with a completed showing, echoing the request's userData.
    runtime->channel()->setAnswerer([](const std::string& text) {
        auto msg = Json::parse(text);
        const std::string cmd = msg["cmd"];
        if (cmd == "/c/setVersion")
            return std::vector<std::string>{
                R"({"cmd":"/c/channelInfoResult","data":{"isShareEnabled":true,"appName":"Douyin",)"
                R"("uuid":"u-1","copInfo":"{\"b_show_result_ui\":\"1\"}","jumpInfo":[]}})"};
        if (cmd == "/c/openAdv") {
            // userData and advId are copied from the request, so the later checks on them cover
            // both directions; actualShowCount appears only in the reply.
            Json data = {{"code", 1}, {"userData", msg["data"]["userData"]}, {"advId", msg["data"]["advId"]},
                         {"actualShowCount", 2}};
            return std::vector<std::string>{Json{{"cmd", "/c/openAdvResult"}, {"data", data}}.dump()};
        }
        // An empty list means the channel stays silent on any other command.
        return std::vector<std::string>{};
    });

    SdkBridge::init();
    ASSERT_TRUE(SdkBridge::isAllowStartGame()); // the Android bridge reports at once
    ASSERT_NE(kestle::GameObject::find("SdkBridge"), nullptr);

    std::vector<R_channelInfoResult> infos;
    std::vector<R_openAdvResult> ads;
    SdkBridge::registerCmd<R_channelInfoResult>("/c/channelInfoResult",
                                                [&](const R_channelInfoResult& r) { infos.push_back(r); });
    SdkBridge::registerCmd<R_openAdvResult>("/c/openAdvResult", [&](const R_openAdvResult& r) { ads.push_back(r); });

    SdkBridge::sendToSdk("/c/setVersion");
    SdkBridge::sendToSdk("/c/openAdv", C_openAdv{.advId = "ad-7", .userData = R"({"advName":"video_skin"})", .tag = "skin"});
    // A command sent without data carries null, and so does multitonRewardMsg, which the request
    // leaves unset. userData is itself JSON text, so its quotes are escaped once more inside the
    // envelope.
    EXPECT_EQ(runtime->channel()->commands(),
              (std::vector<std::string>{
                  R"({"cmd":"/c/setVersion","data":null})",
                  R"({"cmd":"/c/openAdv","data":{"advId":"ad-7","userData":"{\"advName\":\"video_skin\"}","tag":"skin","multitonRewardMsg":null}})"}));
    // The channel already has both commands, yet no handler has run before the frame.
    EXPECT_TRUE(infos.empty());

    step(); // the replies are engine messages of the next frame
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_TRUE(infos[0].isShareEnabled);
    // The reply has no isPayEnabled, so the record keeps its default of false.
    EXPECT_FALSE(infos[0].isPayEnabled);
    EXPECT_EQ(infos[0].appName, "Douyin");
    // copInfo stays a text: only the outer escaping is undone, and the JSON inside it is not
    // parsed into the record.
    EXPECT_EQ(infos[0].copInfo, R"({"b_show_result_ui":"1"})");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].code, 1);
    EXPECT_EQ(ads[0].advId, "ad-7");
    EXPECT_EQ(ads[0].userData, R"({"advName":"video_skin"})");
    EXPECT_EQ(ads[0].actualShowCount, 2);
}

TEST_F(SdkBridgeAndroidTest, BadRepliesFromTheChannelAreDropped) {
    SdkBridge::init();
    int shares = 0;
    SdkBridge::registerCmd<R_shareResult>("/c/shareResult", [&](const R_shareResult&) { ++shares; });
    auto channel = runtime->channel();
    // A true result only says the text was handed over; even the reply that is not JSON gets one.
    // The three bad replies are a text where code must be a number, a missing data member and
    // unparsable text.
    ASSERT_TRUE(channel->reply(R"({"cmd":"/c/shareResult","data":{"code":"1"}})"));
    ASSERT_TRUE(channel->reply(R"({"cmd":"/c/shareResult"})"));
    ASSERT_TRUE(channel->reply("not json at all"));
    ASSERT_TRUE(channel->reply(R"({"cmd":"/c/shareResult","data":{"code":1}})"));
    step();
    // The good reply was queued last, so a count of 1 also shows that the failures before it did
    // not stop the rest of the frame.
    EXPECT_EQ(shares, 1);
    EXPECT_TRUE(log().contains("执行cmd:[/c/shareResult]异常", kestle::LogLevel::Error));
    EXPECT_TRUE(log().contains("SDKBridge.recieveFromSdk:消息没有data字段.", kestle::LogLevel::Error));
    EXPECT_TRUE(log().contains("解析sdk消息失败:", kestle::LogLevel::Error));
}

} // namespace

// The version handshake against a remote-configuration service on 127.0.0.1 that
// answers late: queued replies flow at once, the channel information waits for the
// first answer and carries the merged remote configuration.
#include "tests/platform/kestle/net/LocalHttpServer.h"
#include "tests/qksdk/Base/QKSdkManagerTestEnv.h"

using namespace sdktest;

namespace {

struct ManagerThreaded : ManagerTest {
    testnet::LocalHttpServer server;

    void SetUp() override {
        ManagerTest::SetUp();
        server.server.Get("/getdatav8", [this](const httplib::Request&, httplib::Response& r) {
            ++server.hits;
            server.waitRelease(3000);
            r.set_content(R"({"s_remote_tip":"from-service"})", "application/json");
        });
        server.start();
    }
    void TearDown() override {
        server.stop();
        ManagerTest::TearDown();
    }
};

TEST_F(ManagerThreaded, HandshakeWaitsForTheFirstRemoteConfigurationAnswer) {
    configure("QKModuleCDK", {{"s_common_close_cop", false}, {"s_sdk_cop_addr", server.url("/getdatav8")}});
    start();
    ASSERT_TRUE(started);
    ASSERT_TRUE(pumpUntil([&] { return server.hits.load() == 1; }));

    send("/c/jumpLeisureSubject");
    send("/c/setVersion");
    frames(12);
    // The queue flows from the handshake on; the channel information waits for the service.
    EXPECT_EQ(replyCommands(), std::vector<std::string>{"/c/jumpLeisureSubjectResult"});

    server.release();
    ASSERT_TRUE(pumpUntil([&] { return !repliesTo("/c/channelInfoResult").empty(); }));
    Json info = repliesTo("/c/channelInfoResult")[0];
    EXPECT_EQ(Json::parse(info["copInfo"].get<std::string>())["s_remote_tip"], "from-service");
    // The answer arrived before the copInfo listener existed: no separate copInfo reply.
    EXPECT_TRUE(repliesTo("/c/copInfoResult").empty());
}

} // namespace

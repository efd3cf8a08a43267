// Gift-code redemption against a redeem-code service on 127.0.0.1.
#include "tests/platform/kestle/net/LocalHttpServer.h"
#include "tests/qksdk/Base/QKSdkTestEnv.h"
#include "tests/qksdk/Modules/QKModuleTestHost.h"

#include "qksdk/Modules/QKModuleCDK.h"
#include "qksdk/Modules/QKModuleRegistry.h"

#include <mutex>

using QKSDK::Modules::QKModuleCDK::QKModuleCDK;
using Json = nlohmann::ordered_json;

namespace {

TEST(QKModuleCDKMask, HidesAllButTheEnds) {
    EXPECT_EQ(QKModuleCDK::mask(""), "***");
    // Six characters are too few to show two at each end and hide anything useful, so the whole
    // code is masked. GIFT2024XYZ with eleven keeps GI and YZ.
    EXPECT_EQ(QKModuleCDK::mask("ABC123"), "***");
    EXPECT_EQ(QKModuleCDK::mask("GIFT2024XYZ"), "GI***YZ");
}

// Sends redemptions through the event dispatcher to a local service and reads the answer from the
// recording host. The service's handler runs while the test goes on, so the prepared answer and
// the recorded target are shared under mu.
struct ModuleCDKThreaded : sdktest::SdkTest {
    testnet::LocalHttpServer srv;
    std::mutex mu;
    std::string answer;              // guarded by mu
    int status = 200;                // guarded by mu
    std::string lastTarget;          // guarded by mu
    std::atomic<int> hits{0};
    std::shared_ptr<sdktest::RecordingHost> host = std::make_shared<sdktest::RecordingHost>();

    void SetUp() override {
        SdkTest::SetUp();
        srv.server.Get("/cdk/usecdkv8", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard lk(mu);
            ++hits;
            // The target is the raw path with its query, still encoded, so the order of the
            // parameters can be checked.
            lastTarget = q.target;
            r.status = status;
            r.set_content(answer, "application/json");
        });
        srv.start();
        QKSDK::Base::QKServiceHosts::commonHost = srv.base();
        // The project id is sent to the service as gameId.
        QKSDK::Base::QKConfig::setConfigString("s_prj_id", "777");
        QKSDK::Tools::QKHttp::Init();
        QKSDK::Base::QKModuleHost::setCurrent(host);
        module = QKSDK::Base::QKModuleRegistry::create("QKModuleCDK"); // kept as the SDK manager keeps it
        ASSERT_TRUE(module);
    }
    std::shared_ptr<QKSDK::Base::QKModuleBase> module;
    void TearDown() override {
        // The module is released while the host is still set, in the reverse order of SetUp.
        module.reset();
        QKSDK::Base::QKModuleHost::setCurrent(nullptr);
        SdkTest::TearDown();
    }
    void serve(const std::string& body, int code = 200) {
        std::lock_guard lk(mu);
        answer = body;
        status = code;
    }
    Json redeem(const Json& payload) {
        // An earlier reply would end the wait at once, so the list is emptied first.
        host->replies.clear();
        EXPECT_TRUE(QKSDK::Event::QKSDKEventDispatcher::getInstance().dispatchEvent("/c/useCdkey", payload));
        EXPECT_TRUE(pumpUntil([&] { return !host->replies.empty(); }));
        // Runs on for two frames after the first reply, so that a second one would be caught by
        // the count.
        frames(2);
        EXPECT_EQ(host->replies.size(), 1u);
        // EXPECT does not stop the function, so this return keeps a failed wait from reading an
        // empty list.
        if (host->replies.empty()) return {};
        EXPECT_EQ(host->replies[0].path, "/c/useCdkey");
        return host->replies[0].data;
    }
};

// The user id has a blank on each side on purpose; the query must carry it trimmed.
const Json kPayload = {{"userId", " user-42-abcdef "}, {"cdkStr", "GIFT2024XYZ"}, {"gameVersion", "1.2.3"}};

TEST_F(ModuleCDKThreaded, SuccessSendsTheQueryInOrderAndNeverLogsTheCodeInTheClear) {
    serve(R"({"code":"1","data":{"reward":[{"id":5,"num":10}]}})");
    kestle::LogCapture cap;
    Json r = redeem(kPayload);
    // The service's code is the string "1", while the reply to the game carries the number 1.
    EXPECT_EQ(r, (Json{{"code", 1}, {"message", "兑换成功"}, {"data", {{"reward", {{{"id", 5}, {"num", 10}}}}}}}));
    {
        std::lock_guard lk(mu);
        // Compared only up to channelId; of the parameters after it, the test checks just the
        // platform.
        EXPECT_EQ(lastTarget.substr(0, lastTarget.find("&channelId=")),
                  "/cdk/usecdkv8?gameVersion=1.2.3&userId=user-42-abcdef&cdkStr=GIFT2024XYZ&gameId=777");
        EXPECT_NE(lastTarget.find("&platform=h5"), std::string::npos);
    }
    EXPECT_FALSE(cap.contains("GIFT2024XYZ"));
    EXPECT_FALSE(cap.contains("user-42-abcdef"));
    // The masked form must appear, which shows that the request was logged and the two checks
    // above are not met by silence.
    EXPECT_TRUE(cap.contains("GI***YZ"));
}

TEST_F(ModuleCDKThreaded, BadServiceAnswersAreFailures) {
    struct Case { std::string body; int status; std::string message; };
    const Case cases[] = {
        {R"({"code":1,"data":{"x":1}})", 200, "[json]"},      // a number code is not success
        {R"({"code":"0","data":"已被使用"})", 200, "已被使用"},
        {R"({"code":"0","data":12})", 200, "12"},
        {R"({"code":"0","data":true})", 200, "true"},
        {R"({"code":"1"})", 200, "result is null"},
        {R"({"data":[1,2]})", 200, "[json]"},
        {"<html>oops</html>", 200, "result is null"},
        {"[1,2,3]", 200, "result is null"},
    };
    // Text in data becomes the message as it is, numbers and booleans are written out, and objects
    // or arrays become [json]. Absent data and answers that are not a JSON object give "result is
    // null".
    for (const auto& c : cases) {
        serve(c.body, c.status);
        Json r = redeem(kPayload);
        EXPECT_EQ(r, (Json{{"code", 0}, {"message", c.message}})) << c.body;
    }
    serve("down", 503);
    Json r = redeem(kPayload);
    EXPECT_EQ(r["code"], 0);
    // Only required to be non-empty, as the wording for an HTTP error is not fixed by this test.
    EXPECT_FALSE(r["message"].get<std::string>().empty());
}

TEST_F(ModuleCDKThreaded, MissingInputsAnswerAtOnceWithoutARequest) {
    const Json payloads[] = {
        {{"userId", "u1"}, {"cdkStr", "  "}},
        {{"userId", "u1"}},
        {{"cdkStr", "CODE"}},
        {{"userId", 5}, {"cdkStr", "CODE"}},
        nullptr,
    };
    // The payloads cover a code that is blank after trimming, each field left out, a user id given
    // as a number, and no payload at all.
    for (const auto& p : payloads) {
        host->replies.clear();
        EXPECT_TRUE(QKSDK::Event::QKSDKEventDispatcher::getInstance().dispatchEvent("/c/useCdkey", p));
        // Counted right after the dispatch without running a frame, so the answer has to come
        // inside the call.
        ASSERT_EQ(host->replies.size(), 1u) << p.dump();
        EXPECT_EQ(host->replies[0].data, (Json{{"code", 0}, {"message", "配置错误，请检查配置"}}));
    }
    // With a complete payload, an empty project id alone is enough to refuse.
    QKSDK::Base::QKConfig::setConfigString("s_prj_id", "");
    host->replies.clear();
    QKSDK::Event::QKSDKEventDispatcher::getInstance().dispatchEvent("/c/useCdkey", kPayload);
    ASSERT_EQ(host->replies.size(), 1u);
    EXPECT_EQ(host->replies[0].data["message"], "配置错误，请检查配置");
    // hits is atomic, so it can be read here without the lock.
    EXPECT_EQ(hits.load(), 0);
}

} // namespace

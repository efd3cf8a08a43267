// Server-time check against a time service on 127.0.0.1.
#include "tests/platform/kestle/net/LocalHttpServer.h"
#include "tests/qksdk/Base/QKSdkTestEnv.h"
#include "tests/qksdk/Modules/QKModuleTestHost.h"

#include "platform/kestle/Clock.h"
#include "qksdk/Modules/QKModuleDefault.h"
#include "qksdk/Modules/QKModuleRegistry.h"

#include <mutex>

using QKSDK::Modules::QKModuleDefault::QKModuleDefault;

namespace {

// Asks a local service for the time and compares it with a device clock that the tests fix. The
// reachability hook and the clock are global, so TearDown restores both for the tests that follow.
struct ModuleDefaultThreaded : sdktest::SdkTest {
    testnet::LocalHttpServer srv;
    std::mutex mu;
    std::string answer; // guarded by mu
    std::shared_ptr<sdktest::RecordingHost> host = std::make_shared<sdktest::RecordingHost>();

    void SetUp() override {
        SdkTest::SetUp();
        srv.server.Get("/getservertime", [this](const httplib::Request&, httplib::Response& r) {
            std::lock_guard lk(mu);
            r.set_content(answer, "text/plain");
        });
        // A route that fails with a server error, as opposed to one that cannot be reached.
        srv.server.Get("/broken", [](const httplib::Request&, httplib::Response& r) { r.status = 500; });
        srv.start();
        QKSDK::Base::QKServiceHosts::commonHost = srv.base();
        QKSDK::Tools::QKHttp::Init();
        QKSDK::Base::QKModuleHost::setCurrent(host);
        module = QKSDK::Base::QKModuleRegistry::create("QKModuleDefault"); // kept as the SDK manager keeps it
        ASSERT_TRUE(module);
    }
    std::shared_ptr<QKSDK::Base::QKModuleBase> module;
    void TearDown() override {
        // Released while the host is still set, since the module answers through it.
        module.reset();
        QKSDK::Base::QKModuleHost::setCurrent(nullptr);
        QKModuleDefault::networkReachable = [] { return true; };
        kestle::Clock::useSystem();
        SdkTest::TearDown();
    }
    void serve(const std::string& text) {
        std::lock_guard lk(mu);
        answer = text;
    }
    nlohmann::ordered_json check() {
        host->replies.clear();
        // The event and its reply have different paths: the answer comes back with Result added to
        // the name.
        EXPECT_TRUE(QKSDK::Event::QKSDKEventDispatcher::getInstance().dispatchEvent("/c/checkTimeChange"));
        EXPECT_TRUE(pumpUntil([&] { return !host->replies.empty(); }));
        frames(2); // answered exactly once
        EXPECT_EQ(host->replies.size(), 1u);
        // Keeps a wait that timed out from reading an empty list, since EXPECT lets the function
        // go on.
        if (host->replies.empty()) return {};
        EXPECT_EQ(host->replies[0].path, "/c/checkTimeChangeResult");
        return host->replies[0].data;
    }
};

// Server time 1,700,000,000 s; the device clock is set relative to it.
constexpr int64_t kServerMs = 1700000000000;

TEST_F(ModuleDefaultThreaded, ServerAnswersTable) {
    struct Case { std::string body; int64_t deviceOffsetMs; bool bChange; bool bCheck; std::string serverTime; };
    const Case cases[] = {
        {"1700000000", 0, false, true, "1700000000000"},          // seconds become milliseconds
        {"1700000000000", 300000, false, true, "1700000000000"},  // exactly the limit
        {"1700000000000", 300001, true, true, "1700000000000"},   // device ahead
        {"1700000000000", -300001, true, true, "1700000000000"},  // device behind
        {"1700000000", 3600000, true, true, "1700000000000"},
        {"170000000000", 3600000, false, false, "170000000000"},  // 12 digits: not compared
        {"0", 3600000, false, false, "0"},
        {"12:00 noon", 3600000, false, false, "12:00 noon000"},     // 10 characters, unreadable: a failed check
    };
    // A ten-character answer is taken as seconds and gets "000" added, which is why "12:00 noon"
    // ends up as "12:00 noon000". The limit itself is still allowed: 300000 ms off is no change
    // and 300001 is, in either direction.
    for (const auto& c : cases) {
        // The clock stands still during the request, so the difference is exact to the millisecond
        // and the two cases around the limit stay apart.
        kestle::Clock::setFixed(std::chrono::system_clock::time_point(std::chrono::milliseconds(kServerMs + c.deviceOffsetMs)));
        serve(c.body);
        auto r = check();
        EXPECT_EQ(r["bChange"], c.bChange) << c.body << " " << c.deviceOffsetMs;
        EXPECT_EQ(r["bCheck"], c.bCheck) << c.body;
        EXPECT_EQ(r["serverTime"], c.serverTime) << c.body;
        EXPECT_EQ(r["timeDeferenceLimit"], 300000);
    }
}

TEST_F(ModuleDefaultThreaded, FailuresAnswerWithTheInitialRecordMarkedUnchecked) {
    const nlohmann::ordered_json initial = {
        {"bChange", false}, {"serverTime", "0"}, {"timeDeferenceLimit", 300000}, {"bCheck", false}};
    // This setting takes the place of the address on the common host.
    QKSDK::Base::QKConfig::setConfigString("s_sdk_common_server_time_address", srv.url("/broken"));
    EXPECT_EQ(check(), initial);

    testnet::LocalHttpServer gone; // a port with nobody listening
    // Starting and stopping a server yields an address that was valid a moment ago and now refuses
    // connections.
    gone.start();
    const std::string deadUrl = gone.url("/getservertime");
    gone.stop();
    QKSDK::Base::QKConfig::setConfigString("s_sdk_common_server_time_address", deadUrl);
    EXPECT_EQ(check(), initial);

    // The reply is the same for each kind of failure, so only the captured log line shows that the
    // check ended for lack of a network and not on the dead address still configured.
    QKModuleDefault::networkReachable = [] { return false; };
    kestle::LogCapture cap;
    EXPECT_EQ(check(), initial);
    EXPECT_TRUE(cap.contains("无网络，无法获取服务器时间"));
}

} // namespace

// The build configuration: fetched from the resource host over HTTPS only (a local
// TLS server with a certificate made for the test), decoded from its reordered Base64
// form, and replaced by "cConfig" on any failure; `After` runs in every case.
#include "tests/platform/kestle/net/LocalHttpServer.h"
#include "tests/platform/kestle/net/TestTls.h"
#include "tests/qksdk/Base/QKSdkTestEnv.h"

using namespace QKSDK::Base;
using QKSDK::Tools::QKTools;
using Json = nlohmann::ordered_json;

namespace {

const std::string kBuildInfo = R"({"gameId":"g","version":"2.0.0"})";

// The service's form: 32 characters of padding, then the Base64 text rotated so that
// its first L characters (L = length of the build information) come last.
std::string encodeRemote(const Json& config) {
    std::string b64 = QKTools::Base64Encode(config.dump());
    const size_t l = kBuildInfo.size();
    return std::string(32, 'p') + b64.substr(l) + b64.substr(0, l);
}

struct QKRequestConfigThreaded : sdktest::SdkTest {
    std::unique_ptr<testnet::SelfSignedCert> cert;
    std::unique_ptr<httplib::SSLServer> tls;
    testnet::ListenThread tlsThread;
    int tlsPort = 0;
    std::atomic<int> hits{0};
    std::string body; // set before the server starts

    void SetUp() override {
        SdkTest::SetUp();
        writeLocalConfig({{"s_local", "cConfig"}, {"i_x", 1}});
        writeResource("qk_build_info.txt", kBuildInfo);
        cert = std::make_unique<testnet::SelfSignedCert>(data.path.string());
        kestle::HttpClient::settings().caInfoPath = cert->certPath;
        QKSDK::Tools::QKHttp::Init();
    }
    void TearDown() override {
        stopTls();
        SdkTest::TearDown();
    }
    void stopTls() {
        // Drop the client's kept-alive connections first, so the server stops at once.
        QKSDK::Tools::QKHttp::resetForTests();
        QKSDK::Tools::QKHttp::Init();
        tlsThread.stop();
    }
    void startTls(std::string answer, int status = 200) {
        body = std::move(answer);
        tls = std::make_unique<httplib::SSLServer>(cert->certPath.c_str(), cert->keyPath.c_str());
        const std::string path = "/h5_games_res/sdkres/" + QKTools::MD5(kBuildInfo) + "/cConfig.json";
        tls->Get(path, [this, status](const httplib::Request&, httplib::Response& r) {
            ++hits;
            r.status = status;
            r.set_content(body, "text/plain");
        });
        tlsPort = tls->bind_to_any_port("127.0.0.1");
        tlsThread.start(*tls);
        QKServiceHosts::resourceHost = "https://127.0.0.1:" + std::to_string(tlsPort);
    }

    struct Outcome { bool after = false; std::optional<Json> action; };
    Outcome run() {
        auto out = std::make_shared<Outcome>();
        QKConfig::RequestConfig([out](Json j) { out->action = std::move(j); }, [out] { out->after = true; });
        pumpUntil([&] { return out->after; });
        return *out;
    }
};

TEST_F(QKRequestConfigThreaded, RemoteBuildConfigurationOverHttpsIsDecodedAndHandedOn) {
    startTls(encodeRemote({{"s_sdk_module_list", "QKModuleDemo"}, {"i_x", 9}}));
    auto o = run();
    ASSERT_TRUE(o.after);
    ASSERT_TRUE(o.action);
    EXPECT_EQ((*o.action)["i_x"], 9);
    EXPECT_EQ(hits.load(), 1);
    QKConfig::SetLocalJsonData(*o.action); // what the SDK manager passes as the action
    EXPECT_EQ(QKConfig::getStringValue("s_sdk_module_list", ""), "QKModuleDemo");
    EXPECT_FALSE(QKConfig::getStringValue("s_local"));
}

TEST_F(QKRequestConfigThreaded, UnusableAnswersFallBackToTheLocalConfiguration) {
    struct Case { const char* name; std::string body; int status; bool actionCalled; };
    const Case cases[] = {
        {"HTTP error", "x", 404, false},
        {"too short", "abc", 200, true},
        {"not Base64", std::string(32, 'p') + std::string(60, '*'), 200, true},
        {"not JSON", std::string(32, 'p') + QKTools::Base64Encode(std::string(40, 'n')), 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stopTls();
        hits = 0;
        kestle::LogCapture log;
        startTls(c.body, c.status);
        auto o = run();
        EXPECT_TRUE(o.after);
        EXPECT_EQ(o.action.has_value(), c.actionCalled);
        if (o.action) {
            EXPECT_EQ((*o.action)["s_local"], "cConfig");
            EXPECT_TRUE(log.contains("远端Config解析失败", kestle::LogLevel::Error));
        }
        EXPECT_EQ(QKConfig::getStringValue("s_local", ""), "cConfig");
    }
}

TEST_F(QKRequestConfigThreaded, PlainHttpOrAnUntrustedCertificateIsRefused) {
    // A plain HTTP resource host is never asked.
    testnet::LocalHttpServer plain;
    plain.server.Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& r) {
        ++plain.hits;
        r.set_content(encodeRemote({{"i_x", 9}, {"s_pad", std::string(40, 'a')}}), "text/plain");
    });
    plain.start();
    QKServiceHosts::resourceHost = plain.base();
    auto o = run();
    EXPECT_TRUE(o.after);
    EXPECT_FALSE(o.action);
    EXPECT_EQ(plain.hits.load(), 0);

    // A TLS server whose certificate the client does not trust is not believed.
    QKSDK::Tools::QKHttp::resetForTests();
    plain.stop();
    startTls(encodeRemote({{"i_x", 9}, {"s_pad", std::string(40, 'a')}}));
    sdktest::TempDir otherFolder("ca");
    testnet::SelfSignedCert other(otherFolder.path.string());
    kestle::HttpClient::settings().caInfoPath = other.certPath;
    kestle::LogCapture log;
    o = run();
    EXPECT_TRUE(o.after);
    EXPECT_FALSE(o.action);
    EXPECT_EQ(QKConfig::getIntValue("i_x", 0), 1);
    EXPECT_TRUE(log.contains("certificate")) << "the TLS check, not something else, refused it";
}

TEST_F(QKRequestConfigThreaded, WithoutBuildInformationTheLocalConfigurationStays) {
    QKSDK::Tools::QKTools::DeleteFile((assets.path / "Resources" / "qk_build_info.txt").string());
    auto o = run();
    EXPECT_TRUE(o.after);
    EXPECT_FALSE(o.action);
    EXPECT_EQ(QKConfig::getStringValue("s_local", ""), "cConfig");
}

} // namespace

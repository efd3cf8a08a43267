// The SDK's HTTP client against servers on 127.0.0.1: success, HTTP errors, network
// errors, time-outs, query assembly, the body scrambling and header rules, the probe.
#include "tests/platform/kestle/net/LocalHttpServer.h"
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include "platform/kestle/GameObject.h"
#include "qksdk/Tools/QKHttp.h"

#include <mutex>

using QKSDK::Tools::Bytes;
using QKSDK::Tools::QKHttp;

namespace {

// Names are percent-encoded as well as values, with a space as %20. A base that already has a
// query is continued with &, and one that ends in ? gets no second separator.
TEST(QKHttpUrl, QueryAssembly) {
    struct Case { std::string base; QKHttp::Params params; std::string expected; };
    const Case cases[] = {
        {"http://h/p", {}, "http://h/p"},
        {"http://h/p", {{"a", "1"}, {"b", "2"}}, "http://h/p?a=1&b=2"},
        {"http://h/p", {{"v", "a b&c=d"}}, "http://h/p?v=a%20b%26c%3Dd"},
        {"http://h/p", {{"名", "值"}}, "http://h/p?%E5%90%8D=%E5%80%BC"},
        {"http://h/p?x=1", {{"a", "1"}}, "http://h/p?x=1&a=1"},
        {"http://h/p?", {{"a", "1"}}, "http://h/p?a=1"},
    };
    for (const auto& c : cases) EXPECT_EQ(QKHttp::buildUrl(c.base, &c.params), c.expected) << c.base;
    // No map at all acts like an empty one.
    EXPECT_EQ(QKHttp::buildUrl("http://h/p", nullptr), "http://h/p");
}

TEST(QKHttpUrl, TallisorScramblingUsesLengthModulusAsKey) {
    // No body stays no body, which is kept apart from an empty body.
    EXPECT_FALSE(QKHttp::TallisorEncryption(std::nullopt));
    EXPECT_EQ(QKHttp::TallisorEncryption(Bytes{}), Bytes{});
    const int m = QKHttp::TALLISOR_MODULUS;
    Bytes three{1, 2, 3};
    // Three bytes give the key 3, so 1, 2, 3 become 2, 1, 0.
    EXPECT_EQ(QKHttp::TallisorEncryption(three), (Bytes{1 ^ 3, 2 ^ 3, 3 ^ 3}));
    // Zero bytes show the key directly, since 0 ^ m is m.
    Bytes full(static_cast<size_t>(m), 0); // length a multiple of M: the key is M itself
    auto s = QKHttp::TallisorEncryption(full);
    EXPECT_EQ((*s)[0], static_cast<uint8_t>(m));
    EXPECT_EQ(QKHttp::TallisorEncryption(s), full); // the same steps undo it
}

// Handlers run on the server's thread, so the last request is written and copied under mu. The
// fixed routes each give one outcome: a body, an empty success, an error status, 204, or an answer
// that is held back.
struct QKHttpThreaded : sdktest::SdkTest {
    testnet::LocalHttpServer srv;
    std::mutex mu;
    httplib::Request last; // guarded by mu

    void SetUp() override {
        SdkTest::SetUp();
        auto record = [this](const httplib::Request& q) {
            std::lock_guard lk(mu);
            last = q;
        };
        // The handler takes its own copy of record, which is a local of SetUp and gone by the time
        // a request arrives.
        srv.server.Get("/ok", [=, this](const httplib::Request& q, httplib::Response& r) {
            record(q);
            ++srv.hits;
            r.set_content("body", "text/plain");
        });
        srv.server.Get("/empty", [](const httplib::Request&, httplib::Response& r) { r.status = 200; });
        srv.server.Get("/fail", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("oops", "text/plain");
        });
        srv.server.Get("/nocontent", [](const httplib::Request&, httplib::Response& r) { r.status = 204; });
        // Answers after srv.release() or after 3 seconds, which leaves time for a client time-out
        // or for tearing the client down.
        srv.server.Get("/late", [this](const httplib::Request&, httplib::Response& r) {
            srv.waitRelease(3000);
            r.set_content("late", "text/plain");
        });
        srv.server.Post("/post", [=, this](const httplib::Request& q, httplib::Response& r) {
            record(q);
            r.set_content("posted", "text/plain");
        });
        srv.start();
        QKHttp::Init();
    }
    httplib::Request lastRequest() {
        std::lock_guard lk(mu);
        return last;
    }

    // done tells that a callback came, ok which of the two. A request that never calls back leaves
    // done false, which a failed one does not.
    struct Result { bool done = false, ok = false; std::string text; };
    // Runs one GET to its end by pumping frames until a callback has filled the result.
    Result get(const std::string& url, const QKHttp::Params& params = {}) {
        Result r;
        QKHttp::GetString(
            url, params, [&](const std::string& b) { r = {true, true, b}; },
            [&](const std::string& e) { r = {true, false, e}; });
        pumpUntil([&] { return r.done; });
        return r;
    }
};

TEST_F(QKHttpThreaded, SuccessErrorNetworkErrorAndTimeout) {
    kestle::LogCapture log;
    auto ok = get(srv.url("/ok"));
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.text, "body");

    auto empty = get(srv.url("/empty")); // status 200 and no body is a success
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.text, "");

    auto http = get(srv.url("/fail"));
    EXPECT_TRUE(http.done);
    EXPECT_FALSE(http.ok);
    // For an HTTP error the failure text is the status line, not the body "oops".
    EXPECT_EQ(http.text, "HTTP/1.1 500 Internal Server Error");
    EXPECT_TRUE(log.contains("QKSDK/Tools/QKHttp: GetImpl Error:HTTP/1.1 500", kestle::LogLevel::Error));

    // Nothing listens on this port, so the connection fails before there is any HTTP status.
    auto net = get("http://127.0.0.1:" + std::to_string(testnet::closedPort()) + "/x");
    EXPECT_TRUE(net.done);
    EXPECT_FALSE(net.ok);
    EXPECT_FALSE(net.text.empty());

    // Well below the 3 seconds that /late can wait, so the client gives up first.
    kestle::HttpClient::settings().totalTimeoutMs = 250;
    auto late = get(srv.url("/late"));
    ASSERT_TRUE(late.done) << "a stalled service must end in a failure";
    EXPECT_FALSE(late.ok);
}

TEST_F(QKHttpThreaded, QueryValuesArriveUnchangedAfterEncoding) {
    auto r = get(srv.url("/ok"), {{"a", "x y&z"}, {"b", "中文"}, {"c", ""}});
    ASSERT_TRUE(r.ok);
    auto q = lastRequest();
    // The & inside the value must not start a new parameter, and the empty c must still be sent.
    EXPECT_EQ(q.get_param_value("a"), "x y&z");
    EXPECT_EQ(q.get_param_value("b"), "中文");
    EXPECT_TRUE(q.has_param("c"));
}

TEST_F(QKHttpThreaded, AddressThatIsNotAbsoluteSendsNothingAndCallsNothing) {
    kestle::LogCapture log;
    int calls = 0;
    // Used for success and failure alike, so 0 calls means that neither ran.
    auto count = [&](const std::string&) { ++calls; };
    QKHttp::GetString("not a url", count, count);
    QKHttp::PostJson("/relative", "{}", count, count);
    frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(QKHttp::pendingRequests(), 0u);
    EXPECT_TRUE(log.contains("转 uri 失败", kestle::LogLevel::Error));
}

TEST_F(QKHttpThreaded, EncryptedPostScramblesBodyAndMarksIt) {
    QKHttp::Headers header = {{"gameId", "g1"}, {"platform", ""}};
    QKHttp::Params param = {{"t", "1"}};
    bool done = false;
    QKHttp::PostDataEncryption(srv.url("/post"), &header, &param, std::string("hello"),
                               [&](const std::string&) { done = true; }, [&](const std::string&) { done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    auto q = lastRequest();
    EXPECT_EQ(q.get_header_value("isEncrypt"), "1");
    EXPECT_EQ(q.get_header_value("Content-Type"), "application/octet-stream");
    EXPECT_EQ(q.get_header_value("gameId"), "g1");
    EXPECT_FALSE(q.has_header("platform")) << "empty header values are left out of a raw-body POST";
    EXPECT_EQ(q.get_param_value("t"), "1") << "parameters go in the query, as for GET";
    Bytes sent(q.body.begin(), q.body.end());
    EXPECT_EQ(QKHttp::TallisorEncryption(sent), (Bytes{'h', 'e', 'l', 'l', 'o'}));
    // Two entries of the caller plus isEncrypt and Content-Type make four. A caller that wants to
    // post again needs a fresh map.
    EXPECT_EQ(header.size(), 4u) << "the two entries are added to the caller's map";

    // The same map again already holds both keys: refused before anything is sent.
    EXPECT_THROW(QKHttp::PostDataEncryption(srv.url("/post"), &header, nullptr, std::string("x"), nullptr, nullptr),
                 std::invalid_argument);
}

TEST_F(QKHttpThreaded, EmptyHeaderIsSentInAFormPostButNotInARawPost) {
    const QKHttp::Headers header = {{"X-Empty", ""}, {"Content-Type", "text/plain"}};
    // These servers keep the request as raw text, so the header lines and the encoded body can be
    // checked exactly as sent.
    testnet::RawCaptureServer form, raw;
    bool formDone = false, rawDone = false;
    QKHttp::PostFormFields(form.url("/f"), &header, {{"updata", "a&b c"}, {"n", "1"}},
                           [&](const std::string&) { formDone = true; }, [&](const std::string&) { formDone = true; });
    QKHttp::PostData(raw.url("/r"), &header, nullptr, Bytes{'x'}, [&](const std::string&) { rawDone = true; },
                     [&](const std::string&) { rawDone = true; });
    ASSERT_TRUE(pumpUntil([&] { return formDone && rawDone; }));

    const std::string f = form.request(), r = raw.request();
    EXPECT_NE(f.find("\r\nX-Empty:"), std::string::npos) << f;
    // Whatever the map says, a form POST is sent as a form.
    EXPECT_NE(f.find("\r\nContent-Type: application/x-www-form-urlencoded;charset=utf-8\r\n"), std::string::npos) << f;
    EXPECT_EQ(f.find("text/plain"), std::string::npos) << f;
    // The expected body is 20 characters long. The fields keep the order they were given in, and
    // the & inside the value is encoded.
    EXPECT_EQ(f.substr(f.size() - 20), "updata=a%26b%20c&n=1");

    EXPECT_EQ(r.find("X-Empty"), std::string::npos) << r;
    EXPECT_NE(r.find("\r\nContent-Type: text/plain\r\n"), std::string::npos) << r;
}

TEST_F(QKHttpThreaded, CheckConnectionReportsNon200Codes) {
    kestle::LogCapture log;
    // Optional, because an empty message is the result for status 200 and must differ from a
    // callback that has not come yet.
    std::optional<std::string> msg200, msg204;
    QKHttp::CheckConnection(srv.url("/ok"), [&](const std::string&, const std::string& m) { msg200 = m; });
    QKHttp::CheckConnection(srv.url("/nocontent"), [&](const std::string&, const std::string& m) { msg204 = m; });
    ASSERT_TRUE(pumpUntil([&] { return msg200 && msg204; }));
    EXPECT_EQ(*msg200, "");
    // 204 is neither a network nor an HTTP error, yet it gets a message: only 200 leaves the
    // message empty.
    EXPECT_EQ(*msg204, "isNetworkError=False,isHttpError=False,code=204,error=");
    EXPECT_TRUE(log.contains("CheckConnectionImpl url:" + srv.url("/nocontent") +
                                 "\n Error:\nisHttpError:False\nisNetworkError:False\nisDone:True\nresponseCode=204",
                             kestle::LogLevel::Error));
}

TEST_F(QKHttpThreaded, SecureGetRefusesPlainHttpAndStillCallsBack) {
    // Success would store an empty string, so the check below for a non-empty one passes only
    // through the failure callback.
    std::optional<std::string> err;
    QKHttp::GetStringSecure(srv.url("/ok"), [&](const std::string&) { err = ""; },
                            [&](const std::string& e) { err = e; });
    ASSERT_TRUE(pumpUntil([&] { return err.has_value(); }));
    EXPECT_FALSE(err->empty());
    // The handler of /ok never ran, so the refusal came before the request reached the service.
    EXPECT_EQ(srv.hits.load(), 0);
}

TEST_F(QKHttpThreaded, LivesOnMainAndASecondInitAttachesNothing) {
    kestle::LogCapture log;
    auto* main = kestle::GameObject::find("Main");
    ASSERT_NE(main, nullptr);
    // SetUp has already called Init, which attached the component to "Main".
    EXPECT_EQ(main->getComponent<QKHttp>(), QKHttp::Inst.get());
    QKHttp::Init();
    EXPECT_EQ(main->getComponents<QKHttp>().size(), 1u);
    EXPECT_TRUE(log.contains("QKHttp 已初始化"));
    // The capture began after SetUp's Init, so the completion message can only come later, once a
    // frame has run.
    frames(1);
    EXPECT_TRUE(log.contains("QKHttp 初始化完成"));
}

TEST_F(QKHttpThreaded, InitUsesTheGamesMainObject) {
    // Undoes the Init of SetUp, and the next line removes its object, so that a "Main" made by the
    // game is there first.
    QKHttp::resetForTests();
    kestle::destroyImmediate(kestle::GameObject::find("Main"));
    auto* gameMain = kestle::GameObject::create("Main");
    kestle::LogCapture log;
    QKHttp::Init();
    EXPECT_EQ(gameMain->getComponent<QKHttp>(), QKHttp::Inst.get());
    // The creation message must be absent, since the existing object was used.
    EXPECT_FALSE(log.contains("QKHttp 创建Main"));
}

TEST_F(QKHttpThreaded, DestroyingMainEndsRunningRequestsWithoutCallbacks) {
    int calls = 0;
    // /late keeps the request open, so it is still running when its owner is destroyed.
    QKHttp::GetString(srv.url("/late"), [&](const std::string&) { ++calls; }, [&](const std::string&) { ++calls; });
    frames(2);
    ASSERT_EQ(QKHttp::pendingRequests(), 1u);
    // Unlike destroyImmediate, this is followed by frames in which the destruction is carried out.
    kestle::destroy(kestle::GameObject::find("Main"));
    frames(2);
    srv.release();
    EXPECT_FALSE(QKHttp::Inst);
    // The service has been released by now; these frames would deliver a late answer if the
    // request were still alive.
    frames(30);
    EXPECT_EQ(calls, 0);
}

} // namespace

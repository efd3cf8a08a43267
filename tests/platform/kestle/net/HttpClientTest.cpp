// The libcurl layer against a real server on 127.0.0.1: answers, failures, time-outs,
// refused addresses, and callbacks that cancel or destroy the client.
#include "platform/kestle/net/HttpClient.h"
#include "tests/platform/kestle/net/LocalHttpServer.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

using kestle::HttpClient;
using kestle::HttpRequest;
using kestle::HttpResponse;

namespace {

// Drives the HTTP client against a loopback server while the test itself steps the engine. SetUp
// registers the routes and then starts the server on its own thread, so handlers run beside the
// test and count their hits in an atomic. Tests send a request whose callback fills a local, then
// step frames until that local changes, because answers are delivered during engine frames. The
// client settings are shared by the whole program, so a test that changes them puts them back
// before it can return.
struct HttpClientThreaded : ::testing::Test {
    kestle::Engine engine;
    testnet::LocalHttpServer srv;
    // Declared last so that it is destroyed first, while the engine it was given and the server
    // are still alive.
    std::unique_ptr<HttpClient> client = std::make_unique<HttpClient>(&engine);

    void SetUp() override {
        srv.server.Get("/hello", [this](const httplib::Request& q, httplib::Response& r) {
            ++srv.hits;
            r.set_content("hi " + q.get_header_value("X-One") + "," + q.get_header_value("X-Two"), "text/plain");
        });
        srv.server.Post("/echo", [this](const httplib::Request& q, httplib::Response& r) {
            ++srv.hits;
            r.set_content(q.get_header_value("Content-Type") + "|" + q.body, "text/plain");
        });
        srv.server.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("nope", "text/plain");
        });
        srv.server.Get("/late", [this](const httplib::Request&, httplib::Response& r) {
            // Ends early when the server's stop() calls release(), so a test that gave up on this
            // route does not hold teardown for the full 3 seconds.
            srv.waitRelease(3000);
            r.set_content("late", "text/plain");
        });
        srv.server.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            // 300 ms is far longer than one 1/60 s frame (about 17 ms), so a single frame that
            // does not wait ends before this answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            r.set_content("slow", "text/plain");
        });
        srv.start();
    }

    // Pumps frames for up to 5 seconds of real time and returns an empty optional if no callback
    // came, so callers assert on the result before reading it.
    std::optional<HttpResponse> run(HttpRequest req) {
        std::optional<HttpResponse> got;
        client->send(std::move(req), [&](const HttpResponse& r) { got = r; });
        testnet::pumpUntil(engine, [&] { return got.has_value(); }, 5.0, [&] { client->wait(5); });
        return got;
    }
};

TEST_F(HttpClientThreaded, GetDeliversBodyAndSendsHeadersInOrder) {
    HttpRequest req;
    req.url = srv.url("/hello");
    req.headers = {{"X-One", "1"}, {"X-Two", "2"}};
    auto r = run(req);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isDone);
    EXPECT_FALSE(r->isNetworkError);
    EXPECT_FALSE(r->isHttpError);
    EXPECT_EQ(r->responseCode, 200);
    EXPECT_EQ(r->error, "");
    EXPECT_EQ(r->body, "hi 1,2");
}

TEST_F(HttpClientThreaded, PostSendsBodyWithCallersContentType) {
    HttpRequest req;
    req.method = "POST";
    req.url = srv.url("/echo");
    req.headers = {{"Content-Type", "application/json;charset=utf-8"}};
    req.body = std::string(5000, 'x'); // large enough that curl would ask for 100-continue
    auto r = run(req);
    ASSERT_TRUE(r);
    // The route joins content type and body with a bar, so one comparison shows that the caller's
    // type was sent and that none of the 5000 bytes was lost.
    EXPECT_EQ(r->body, "application/json;charset=utf-8|" + std::string(5000, 'x'));
}

TEST_F(HttpClientThreaded, HttpErrorStatusIsReportedWithStatusLine) {
    HttpRequest req;
    req.url = srv.url("/missing");
    auto r = run(req);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isHttpError);
    // The exchange itself succeeded, so a 404 is not a network error and its body is still
    // delivered.
    EXPECT_FALSE(r->isNetworkError);
    EXPECT_EQ(r->responseCode, 404);
    EXPECT_EQ(r->error, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(r->body, "nope");
}

TEST_F(HttpClientThreaded, TotalTimeoutEndsAStalledRequest) {
    HttpRequest req;
    req.url = srv.url("/late");
    // Shorter than the 3000 ms the route may wait. If the limit were ignored, "late" would still
    // arrive within run()'s 5 seconds, and the network error check below would fail.
    req.totalTimeoutMs = 200;
    auto r = run(req);
    ASSERT_TRUE(r) << "a stalled answer must end by the time-out";
    EXPECT_TRUE(r->isNetworkError);
    EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
}

TEST_F(HttpClientThreaded, DefaultTimeoutsComeFromSettings) {
    auto saved = HttpClient::settings();
    HttpClient::settings().totalTimeoutMs = 200;
    HttpRequest req;
    req.url = srv.url("/late");
    auto r = run(req);
    // Restored before the assertion, because a failed ASSERT returns at once and would leave the
    // 200 ms limit to later tests.
    HttpClient::settings() = saved;
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isNetworkError);
}

TEST_F(HttpClientThreaded, RefusedAddressesFailWithoutReachingTheServer) {
    struct Case { const char* name; std::string url; bool httpsOnly; };
    const Case cases[] = {
        {"closed port", "http://127.0.0.1:" + std::to_string(testnet::closedPort()) + "/x", false},
        {"not absolute", "/hello", false},
        {"file scheme", "file:///etc/hostname", false},
        {"http when https only", srv.url("/hello"), true},
    };
    for (const auto& c : cases) {
        HttpRequest req;
        req.url = c.url;
        req.httpsOnly = c.httpsOnly;
        // Even an address that is refused outright must answer through the callback.
        auto r = run(req);
        ASSERT_TRUE(r) << c.name;
        EXPECT_TRUE(r->isNetworkError) << c.name;
        EXPECT_FALSE(r->error.empty()) << c.name;
        EXPECT_TRUE(r->body.empty()) << c.name;
    }
    // The last case names a route that works and counts its requests, so zero shows it was refused
    // before reaching the handler.
    EXPECT_EQ(srv.hits.load(), 0);
}

TEST_F(HttpClientThreaded, CancelledRequestNeverCallsBack) {
    HttpRequest req;
    req.url = srv.url("/hello");
    bool called = false;
    auto id = client->send(req, [&](const HttpResponse&) { called = true; });
    client->cancel(id);
    // The second request marks time: once it is answered, the cancelled one has had its chance
    // too, and the extra frames catch a late call.
    std::optional<HttpResponse> other;
    client->send(req, [&](const HttpResponse& r) { other = r; });
    testnet::pumpUntil(engine, [&] { return other.has_value(); }, 5.0, [&] { client->wait(5); });
    engine.runFrames(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(other);
}

TEST_F(HttpClientThreaded, CallbackMayDestroyTheClient) {
    HttpRequest req;
    req.url = srv.url("/hello");
    int calls = 0;
    for (int i = 0; i < 3; ++i)
        client->send(req, [&](const HttpResponse&) {
            // Counted before the reset, so nothing captured is used once the client is gone.
            ++calls;
            client.reset();
        });
    // No wait function is passed: pumpUntil would call it right after the step that ran the
    // callback, when client is already null.
    testnet::pumpUntil(engine, [&] { return calls > 0; }, 5.0);
    engine.runFrames(3); // the dead client's frame service removes itself
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientThreaded, ThrowingCallbackIsLoggedAndOthersStillRun) {
    kestle::LogCapture log;
    HttpRequest req;
    req.url = srv.url("/hello");
    int ok = 0, threw = 0;
    client->send(req, [&](const HttpResponse&) {
        ++threw;
        throw std::runtime_error("boom");
    });
    client->send(req, [&](const HttpResponse&) { ++ok; });
    // The sum makes the order of the two answers irrelevant; the throwing callback counts itself
    // before it throws.
    testnet::pumpUntil(engine, [&] { return ok + threw == 2; }, 5.0, [&] { client->wait(5); });
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(log.contains("boom", kestle::LogLevel::Error));
}

TEST(HttpClientUrl, AbsoluteUrlAndEscape) {
    EXPECT_TRUE(HttpClient::isAbsoluteUrl("http://127.0.0.1:80/a?b=c"));
    EXPECT_TRUE(HttpClient::isAbsoluteUrl("https://host.example/x"));
    EXPECT_FALSE(HttpClient::isAbsoluteUrl(""));
    EXPECT_FALSE(HttpClient::isAbsoluteUrl("no scheme"));
    EXPECT_FALSE(HttpClient::isAbsoluteUrl("/relative/path"));
    // The é is two UTF-8 bytes, C3 and A9, each escaped separately, while ~ stays as it is.
    EXPECT_EQ(HttpClient::escape("a b&c=d/é~"), "a%20b%26c%3Dd%2F%C3%A9~");
}

} // namespace

namespace {

// On the fixed clock a slow answer still arrives in the first frame after its request.
TEST_F(HttpClientThreaded, SettlingPollsDeliverASlowAnswerInTheNextFrame) {
    HttpClient::settings().settleEachPoll = true;
    std::optional<HttpResponse> got;
    HttpRequest req;
    req.url = srv.url("/slow");
    client->send(req, [&](const HttpResponse& r) { got = r; });
    // One direct step, since pumpUntil would keep stepping and hide a late answer.
    engine.step(1.0f / 60.0f);
    HttpClient::settings().settleEachPoll = false;
    ASSERT_TRUE(got);
    EXPECT_EQ(got->body, "slow");

    // Without settling the same request is still running after one frame.
    got.reset();
    client->send(req, [&](const HttpResponse& r) { got = r; });
    engine.step(1.0f / 60.0f);
    EXPECT_FALSE(got);
    // Lets the request finish while got, which its callback writes to, is still in scope.
    testnet::pumpUntil(engine, [&] { return got.has_value(); }, 5.0, [&] { client->wait(5); });
    EXPECT_TRUE(got);
}

} // namespace

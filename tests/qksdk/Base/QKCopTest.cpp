// The remote-configuration request against a server on 127.0.0.1: accepted answers,
// "code" -1, failures with their retry on the fixed clock, a late service and a body
// that is not JSON; the switch that turns the request off.
#include "tests/platform/kestle/net/LocalHttpServer.h"
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include <mutex>
#include <queue>

using namespace QKSDK::Base;
using Json = nlohmann::ordered_json;

namespace {

// Runs the remote-configuration request end to end against a local HTTP server. A test queues
// answers, startWork() sends the request, the handler takes the next answer on a server thread,
// and the test pumps frames until the reply has been applied and reported through QKSdkHooks.
// `answers` and `queries` are shared between the threads and guarded by `mu`; `reports` is filled
// while frames are pumped and takes no lock. Answers must be queued before startWork(), because
// the handler reads the front of the queue without checking for an empty one.
struct QKCopThreaded : sdktest::SdkTest {
    std::unique_ptr<testnet::LocalHttpServer> server;
    std::mutex mu;
    std::queue<std::pair<int, std::string>> answers; // status, body; the last one repeats
    std::vector<std::string> queries;
    // `fail` stays empty for an accepted answer and holds the message otherwise. `body` can be set
    // together with `fail`, as a code -1 answer shows.
    struct Report { std::optional<std::string> body, fail; };
    std::vector<Report> reports;

    void SetUp() override {
        SdkTest::SetUp();
        fresh();
    }
    // A clean start: SDK state, a new server, no queued answers or reports.
    void fresh() {
        resetAll();
        server.reset();
        // A new server starts with its own hit counter, so each case can count its requests from
        // zero.
        server = std::make_unique<testnet::LocalHttpServer>();
        auto& srv = *server;
        {
            std::lock_guard lk(mu);
            answers = {};
            queries.clear();
        }
        reports.clear();
        srv.server.Get("/getdatav8", [this](const httplib::Request& q, httplib::Response& r) {
            std::pair<int, std::string> a;
            {
                // Held only while the queue and the query log are touched. It is released before
                // the wait below, so a late answer does not block a test that needs `mu`.
                std::lock_guard lk(mu);
                queries.push_back(q.get_param_value("gameid") + "|" + q.get_param_value("qudao") + "|" +
                                  q.get_param_value("uid"));
                // The last entry is not popped and goes on answering. With a 500 and then a 200
                // queued, the first request gets the 500 and later ones get the 200.
                a = answers.front();
                if (answers.size() > 1) answers.pop();
            }
            ++server->hits;
            // Status 0 is a mark for this handler, not an HTTP status: the answer is held back
            // until release() or the end of the wait.
            if (a.first == 0) {
                server->waitRelease(3000); // a service that answers late
                a = {200, "{}"};
            }
            r.status = a.first;
            r.set_content(a.second, "application/json");
        });
        srv.start();
        QKSdkHooks::reportCopResultWithFailMsg = [this](const auto& body, const auto& fail) {
            reports.push_back({body, fail});
        };
        QKCop::retryDelaySeconds = 30.0f;
        // The address comes from the running server, so this has to follow srv.start(). b_switch
        // has a default of "0" so that a test can see an answer replace it.
        writeLocalConfig({{"s_sdk_cop_addr", srv.url("/getdatav8")},
                          {"s_prj_id", "g7"},
                          {"s_sdk_cop_channel_id", "ch"},
                          {"t_sdk_cop_default_cop", {{"i_def", "5"}, {"b_switch", "0"}}}});
        QKSDK::Tools::QKHttp::Init();
    }
    // Adds to the queue and does not clear it; fresh() does that.
    void answer(std::vector<std::pair<int, std::string>> list) {
        std::lock_guard lk(mu);
        for (auto& a : list) answers.push(a);
    }
    // Answers come back in a later frame; give the reply a moment to be applied.
    bool waitReports(size_t n) { return pumpUntil([&] { return reports.size() >= n; }); }
    // Frames run at 60 a second, with two to spare: seconds(29) pumps 1742 frames, or 29.03 s.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f) + 2); }
};

TEST_F(QKCopThreaded, AcceptedAnswerIsMergedAnnouncedAndHandedToWaiters) {
    // b_switch replaces its default "0" and stays text, i_n is converted to 42, and i_def, which
    // the answer does not mention, keeps its default 5.
    answer({{200, R"({"code":1,"b_switch":"1","i_n":"42"})"}});
    std::vector<std::string> waiting;
    QKCop::getTrimCopString([&](const std::string& s) { waiting.push_back(s); });
    int did = 0;
    QKSDK::Event::QKSDKEventDispatcher::getInstance().addEventListener(
        QKCop::EVENT_DID_CHANGE, 3, QKSDK::Event::QKEvent::makeCallBack([&](auto&) { ++did; }));
    QKCop::startWork();
    ASSERT_TRUE(waitReports(1));
    ASSERT_EQ(waiting.size(), 1u);
    Json merged = Json::parse(waiting[0]);
    EXPECT_EQ(merged["i_n"], 42);
    EXPECT_EQ(merged["b_switch"], "1");
    EXPECT_EQ(merged["i_def"], 5);
    EXPECT_EQ(did, 1);
    EXPECT_FALSE(reports[0].fail);
    EXPECT_EQ(QKConfig::getIntValue("i_n", 0), 42);
    {
        // The lock is needed because the handler writes `queries` on the server's thread.
        std::lock_guard lk(mu);
        EXPECT_EQ(queries[0], "g7|ch|" + QKSDK::Tools::QKUserDevice::uuid());
    }
    // Later callers are answered at once.
    std::string now;
    QKCop::getTrimCopString([&](const std::string& s) { now = s; });
    EXPECT_EQ(now, waiting[0]);
}

// Code -1 ends the waiting, so trimedCop() turns true, but none of its values are merged. The
// report carries the body together with "mess", or a fixed text when "mess" is missing.
TEST_F(QKCopThreaded, CodeMinusOneIsNotAppliedAndNotRetried) {
    struct Case { std::string body; std::string message; };
    const Case cases[] = {{R"({"code":-1,"mess":"no such game","i_n":"1"})", "no such game"},
                          {R"({"code":-1})", "code == -1"}};
    for (const auto& c : cases) {
        fresh();
        answer({{200, c.body}});
        QKCop::startWork();
        ASSERT_TRUE(waitReports(1));
        EXPECT_TRUE(QKCop::Instance().trimedCop());
        EXPECT_EQ(reports[0].fail, c.message);
        EXPECT_EQ(reports[0].body, c.body);
        EXPECT_FALSE(QKCop::GetJsonData("i_n"));
        // 40 s goes well past the 30 s retry delay, and the queue repeats its last answer, so a
        // scheduled retry would show up as a second hit.
        seconds(40);
        EXPECT_EQ(server->hits.load(), 1) << "a code -1 answer is final";
    }
}

TEST_F(QKCopThreaded, FailedOrUnusableAnswersFallBackAndRetryEvery30Seconds) {
    struct Case { const char* name; std::pair<int, std::string> first; };
    // The last two rows are well-formed JSON that must still be refused: 1e400 is beyond the range
    // of a double, and 8000 nested arrays are too deep for the reader.
    const Case cases[] = {
        {"HTTP error", {500, "down"}},
        {"not JSON", {200, "<html>busy</html>"}},
        {"JSON but not an object", {200, "[1,2]"}},
        {"a number the reader cannot hold", {200, R"({"i_n":1e400})"}},
        {"nested too deep", {200, R"({"a":)" + std::string(8000, '[') + std::string(8000, ']') + "}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        answer({c.first, {200, R"({"i_n":"7"})"}});
        std::optional<std::string> handed;
        QKCop::getTrimCopString([&](const std::string& s) { handed = s; });
        QKCop::startWork();
        ASSERT_TRUE(waitReports(1));
        // The first failure already lets waiting replies go out, with the defaults.
        ASSERT_TRUE(handed);
        EXPECT_EQ(Json::parse(*handed)["i_def"], 5);
        EXPECT_FALSE(Json::parse(*handed).contains("i_n"));
        EXPECT_TRUE(reports[0].fail);

        seconds(29);
        EXPECT_EQ(server->hits.load(), 1) << "no retry before 30 s";
        // These 92 frames bring the total since the failure to at least 1834, about 30.6 s, just
        // past the retry delay.
        seconds(1.5f);
        ASSERT_TRUE(waitReports(2));
        EXPECT_EQ(server->hits.load(), 2);
        EXPECT_EQ(QKCop::getIntValue("i_n", 0), 7);
        EXPECT_FALSE(reports[1].fail);
        seconds(60);
        EXPECT_EQ(server->hits.load(), 2) << "no more requests after a success";
    }
}

TEST_F(QKCopThreaded, LateServiceDoesNotStallStartUp) {
    // The client gives up after 300 ms while the handler still holds the answer, so the waiting
    // caller is served by the time-out and gets no help from the server.
    kestle::HttpClient::settings().totalTimeoutMs = 300;
    answer({{0, ""}});
    bool handed = false;
    QKCop::getTrimCopString([&](const std::string&) { handed = true; });
    QKCop::startWork();
    ASSERT_TRUE(pumpUntil([&] { return handed; }, 5.0));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].fail);
    // Lets the handler finish, so that the server does not have to sit out the rest of its wait.
    server->release();
}

TEST_F(QKCopThreaded, SwitchedOffRequestAnswersAtOnceWithDefaults) {
    writeLocalConfig({{"s_sdk_cop_addr", server->url("/getdatav8")},
                      {"s_common_close_cop", true},
                      {"t_sdk_cop_default_cop", {{"i_def", "5"}}}});
    kestle::LogCapture log;
    QKCop::startWork();
    std::optional<std::string> handed;
    // No frame is pumped between this call and the check, so the callback has to run inside the
    // call.
    QKCop::getTrimCopString([&](const std::string& s) { handed = s; });
    ASSERT_TRUE(handed);
    EXPECT_EQ(Json::parse(*handed)["i_def"], 5);
    EXPECT_TRUE(log.contains("service cop is unavailable!"));
    // Half a second of frames gives a request that was sent after all the chance to be counted.
    frames(30);
    EXPECT_EQ(server->hits.load(), 0);
}

} // namespace

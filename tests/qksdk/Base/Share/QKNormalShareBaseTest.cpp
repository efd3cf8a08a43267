// Share reporting against a common service on 127.0.0.1: the enciphered report body,
// the query and its cool-down, one outcome per request, the persisted share flag and
// the online-time rule.
#include "tests/platform/kestle/net/LocalHttpServer.h"
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include "platform/kestle/Clock.h"
#include "qksdk/Base/Share/QKNormalShareBase.h"
#include "qksdk/Tools/QKEncipher.h"

#include <mutex>
#include <stdexcept>
#include <vector>

using QKSDK::Base::Share::QKNormalShareBase;
using QKSDK::Base::Share::QKNormalShareParamBase;
using QKSDK::Base::Share::QKNormalShareQueryType;
using Json = nlohmann::ordered_json;

namespace {

// A channel's share class as small as it gets; it opens the base's protected side.
class TestShare : public QKNormalShareBase {
public:
    // An event without "commonEventId" is kept as an empty string, not skipped, so a malformed
    // event still shows in the vector.
    std::vector<std::string> postedEventIds;

    void OnItemInit() override {}
    void OnCmdPostEventId(QKSDK::Event::QKEvent& e) override {
        postedEventIds.push_back(e.param().value("commonEventId", ""));
    }
    // Ends up as the "appId" of the report that the online-time rule sends on its own; the direct
    // calls pass their app id as an argument instead.
    std::string GetAppId() override { return "app-9"; }
    void ShareAppMessage(const QKNormalShareParamBase&, IntCallback, TextCallback) override {}
    void OnShareAppMessage(std::any) override {}
    void QueryShareResult(QKNormalShareQueryType, IntCallback, TextCallback) override {}

    using QKNormalShareBase::ApplyOnlineTimeRule;
    using QKNormalShareBase::QueryShareResultRequest;
    using QKNormalShareBase::ReportShareReward;
    using QKNormalShareBase::shareEffectiveUser;
    using QKNormalShareBase::shareRecord;
    // Puts values in the base's two id members without any login step. The report of the
    // online-time rule carries them: ids("me", "my-sharer") comes out as openId "me" and
    // currentOpenId "my-sharer".
    void ids(std::string open, std::string current) {
        mOpenId = std::move(open);
        mCurrentOpenId = std::move(current);
    }
};

// One answer of the service and the one callback call it must end in.
struct AnswerCase {
    // Shown by SCOPED_TRACE, so a failing check inside the shared runCase names the case it
    // belongs to.
    const char* name;
    std::string answer;
    int status;
    // Compared with the single entry in Outcome::calls: "success:" or "fail:" followed by the
    // value or text. It must not be empty, because expectOnly looks at its last character.
    std::string expected;
};

// What one request ended in: every callback call, in order.
struct Outcome {
    // A list instead of a flag, so that a second callback, or a success followed by a failure, is
    // visible. The callbacks below capture this object's address, so an Outcome has to stay in
    // place until its request has ended.
    std::vector<std::string> calls;
    auto onBool() {
        return [this](bool ok) { calls.push_back(ok ? "success:true" : "success:false"); };
    }
    auto onInt() {
        return [this](int n) { calls.push_back("success:" + std::to_string(n)); };
    }
    auto onFail() {
        return [this](const std::string& why) { calls.push_back("fail:" + why); };
    }
};

// Runs a real HTTP server next to the test body. The handlers run on the server's threads while
// the test drives frames on its own, so the answers to serve and the requests received are shared
// between threads and go through mu.
struct ShareThreaded : sdktest::SdkTest {
    testnet::LocalHttpServer srv;
    std::mutex mu;
    // Guarded by mu.
    std::string reportAnswer = R"({"code":0})";
    int reportStatus = 200;
    std::string queryAnswer = R"({"code":0,"data":{"count":2}})";
    int queryStatus = 200;
    std::vector<httplib::Request> reports;
    std::vector<httplib::Request> queries;

    void SetUp() override {
        SdkTest::SetUp();
        // Time starts from a fixed instant, so the cool-down test can step over its limit with
        // Clock::advance instead of waiting.
        kestle::Clock::setFixedUnixSeconds(1772445600); // 2026-03-02 10:00:00 UTC
        // Both routes are registered before start(), so no request can meet a server that does not
        // know them yet.
        srv.server.Post("/subscribe/uploadUserShare", [this](const httplib::Request& q, httplib::Response& r) {
            // Taken on a server thread. Test code must therefore release mu before it waits for a
            // request, or the handler could never answer.
            std::lock_guard lk(mu);
            reports.push_back(q);
            r.status = reportStatus;
            r.set_content(reportAnswer, "application/json");
        });
        srv.server.Get("/subscribe/queryshareinfo", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard lk(mu);
            queries.push_back(q);
            r.status = queryStatus;
            r.set_content(queryAnswer, "application/json");
        });
        srv.start();
        QKSDK::Base::QKServiceHosts::commonHost = srv.base();
        QKSDK::Tools::QKHttp::Init();
    }
    // The system clock comes back before the base's clean-up, so the fixed time does not leak into
    // later tests.
    void TearDown() override {
        kestle::Clock::useSystem();
        SdkTest::TearDown();
    }
    // The config singleton is dropped after the file is written, so the next access reads the new
    // values. The tests call this before they build their TestShare, since the base may read
    // settings from its constructor on.
    void configure(const Json& config) {
        writeLocalConfig(config);
        QKSDK::Base::QKConfig::ResetInstanceForTests();
    }
    size_t reportCount() {
        std::lock_guard lk(mu);
        return reports.size();
    }
    size_t queryCount() {
        std::lock_guard lk(mu);
        return queries.size();
    }
    // The report body's "data", deciphered back to the JSON the service reads.
    Json decipheredReport(size_t i) {
        // The mutex is not recursive, so the caller must not hold mu. at(i) throws if that report
        // has not arrived, which is why callers wait for it first.
        std::lock_guard lk(mu);
        const Json body = Json::parse(reports.at(i).body);
        // "data" is the sole member: none of the ids may travel in the clear beside the enciphered
        // text.
        EXPECT_EQ(body.size(), 1u);
        return Json::parse(QKSDK::Tools::QKEncipher::Aes128CBCDecrypt(body.at("data").get<std::string>()));
    }
    // The request ended in exactly one callback call, `expected` (a trailing '*' matches
    // any rest).
    static void expectOnly(const Outcome& o, const std::string& expected) {
        // ASSERT leaves this function before calls[0] is read from an empty list. It does not end
        // the calling test, so the remaining cases of a table still run.
        ASSERT_EQ(o.calls.size(), 1u);
        // rfind with start position 0 can match at the very beginning only, which makes it a
        // prefix test. For "fail:服务端上报失败：*" the star is cut off and the rest must open the call;
        // what the HTTP layer adds after it is left open.
        if (expected.back() == '*')
            EXPECT_EQ(o.calls[0].rfind(expected.substr(0, expected.size() - 1), 0), 0u) << o.calls[0];
        else
            EXPECT_EQ(o.calls[0], expected);
    }
    // Serves the case's answer on `answer`/`status`, sends one request and checks its outcome.
    template <class Send>
    void runCase(const AnswerCase& c, std::string& answer, int& status, Send send) {
        SCOPED_TRACE(c.name);
        {
            // `answer` and `status` refer to fixture members that the handler reads, so they
            // change under the lock. The block ends before send(), leaving the mutex free for the
            // handler.
            std::lock_guard lk(mu);
            answer = c.answer;
            status = c.status;
        }
        Outcome o;
        send(o);
        settle(o);
        expectOnly(o, c.expected);
    }
    // Frames until the request has its outcome, then a few more so that a second
    // callback would show.
    void settle(const Outcome& o) {
        // A request that never calls back is recorded as a failure here, and the test goes on to
        // its own checks.
        EXPECT_TRUE(pumpUntil([&] { return !o.calls.empty(); }));
        frames(3);
    }
};

TEST_F(ShareThreaded, ReportBodyIsTheFourIdsEnciphered) {
    TestShare share;
    Outcome o;
    share.ReportShareReward("new-player", "sharer", "ch3", "app-9", o.onBool(), o.onFail());
    settle(o);
    EXPECT_EQ(o.calls, std::vector<std::string>{"success:true"});
    ASSERT_EQ(reportCount(), 1u);
    {
        // The extra block gives mu back before decipheredReport locks it again; without it the
        // test would deadlock.
        std::lock_guard lk(mu);
        EXPECT_EQ(reports[0].get_header_value("Content-Type"), "application/json;charset=utf-8");
    }
    // Member order is part of the wire format.
    EXPECT_EQ(decipheredReport(0).dump(),
              R"({"openId":"new-player","currentOpenId":"sharer","channelId":"ch3","appId":"app-9"})");
}

TEST_F(ShareThreaded, ReportEndsInExactlyOneOutcome) {
    // Only a code of 0 counts as accepted. Another code, or none, is still an answer and reaches
    // the success callback with false; the failure callback is for a body that cannot be parsed or
    // an HTTP error. In the last case the status 500 wins although the body says code 0.
    const AnswerCase cases[] = {
        {"code 0", R"({"code":0})", 200, "success:true"},
        {"code 3", R"({"code":3,"msg":"no"})", 200, "success:false"},
        {"code missing", R"({"msg":"?"})", 200, "success:false"},
        {"not JSON", "<html>busy</html>", 200, "fail:服务端结果解析失败：<html>busy</html>"},
        {"HTTP error", R"({"code":0})", 500, "fail:服务端上报失败：*"},
    };
    // One object sends the five reports one after another, so a finished report, even a failed
    // one, must not hold back the next.
    TestShare share;
    for (const auto& c : cases)
        runCase(c, reportAnswer, reportStatus,
                [&](Outcome& o) { share.ReportShareReward("a", "b", "c", "d", o.onBool(), o.onFail()); });
}

TEST_F(ShareThreaded, ThrowingSuccessCallbackIsLoggedAndNeverFails) {
    kestle::LogCapture cap;
    TestShare share;
    Outcome o;
    share.ReportShareReward(
        "a", "b", "c", "d", [](bool) { throw std::runtime_error("game bug"); }, o.onFail());
    EXPECT_TRUE(pumpUntil([&] { return cap.contains("ReportShareReward callback failed: game bug"); }));
    frames(3);
    // The Outcome is wired to the failure callback alone. Staying empty shows that the exception
    // was not taken for a failed request, which would have told the game both results for one
    // report.
    EXPECT_TRUE(o.calls.empty());
}

TEST_F(ShareThreaded, QueryOutcomes) {
    // Unlike a report, a query with a non-zero code ends in the failure callback, with the
    // service's msg appended, or nothing after the colon if msg is missing. A good answer without
    // data counts as 0 shares. The texts are compared exactly, including their mix of ASCII and
    // full-width colons.
    const AnswerCase cases[] = {
        {"count", R"({"code":0,"data":{"count":4}})", 200, "success:4"},
        {"no data", R"({"code":0})", 200, "success:0"},
        {"service refuses", R"({"code":1,"msg":"no such user"})", 200, "fail:服务端结果失败:no such user"},
        {"refuses without msg", R"({"code":1})", 200, "fail:服务端结果失败:"},
        {"not JSON", "oops", 200, "fail:服务端结果解析失败:oops"},
        {"HTTP error", R"({"code":0})", 503, "fail:服务端查询失败：*"},
    };
    TestShare share; // no cool-down configured: every query goes out
    for (const auto& c : cases)
        runCase(c, queryAnswer, queryStatus, [&](Outcome& o) {
            share.QueryShareResultRequest(QKNormalShareQueryType::One, "p", "ch", "app", o.onInt(), o.onFail());
        });
    // Six cases, six requests: each outcome came from the service and not from a query refused
    // locally.
    EXPECT_EQ(queryCount(), std::size(cases));
}

TEST_F(ShareThreaded, QueryTextsArePercentEncodedInOrder) {
    TestShare share;
    Outcome o;
    // The first text would smuggle in a second appId if it were pasted into the URL as it is, and
    // the last holds an equals sign. The channel name covers text outside ASCII.
    share.QueryShareResultRequest(QKNormalShareQueryType::Two, "a b&appId=x", "渠道", "app=9", o.onInt(), o.onFail());
    settle(o);
    std::lock_guard lk(mu);
    ASSERT_EQ(queries.size(), 1u);
    const auto& q = queries[0];
    EXPECT_EQ(q.target.substr(0, q.target.find('?')), "/subscribe/queryshareinfo");
    EXPECT_EQ(q.get_param_value("openId"), "a b&appId=x");
    EXPECT_EQ(q.get_param_value("channelId"), "渠道");
    EXPECT_EQ(q.get_param_value("appId"), "app=9");
    // A count of 1 proves that the "&appId=x" inside the openId stayed part of that value.
    EXPECT_EQ(q.get_param_value_count("appId"), 1u);
    // Looking a parameter up by name says nothing about its position, so the order is checked on
    // the raw target. An ampersand inside a value is sent as %26, so "&appId=" can match the real
    // parameter only.
    EXPECT_LT(q.target.find("openId="), q.target.find("channelId="));
    EXPECT_LT(q.target.find("channelId="), q.target.find("&appId="));
}

TEST_F(ShareThreaded, QueryCoolDownHoldsOnlyTypeOne) {
    // The value is in milliseconds. On the test's clock, type One goes out at 0, is refused at
    // 2000, and type Two goes out at 2000. At 6000 only 4000 have passed since the last query
    // sent, so One is refused; at 7000 exactly 5000 have passed and that is enough.
    configure({{"n_sdk_normal_share_query_cd", 5000}});
    TestShare share;
    auto query = [&](QKNormalShareQueryType type) {
        Outcome o;
        share.QueryShareResultRequest(type, "p", "ch", "app", o.onInt(), o.onFail());
        // A query held by the cool-down answers before the call returns, so frames are needed only
        // when nothing has come back yet.
        if (o.calls.empty()) settle(o);
        EXPECT_EQ(o.calls.size(), 1u);
        return o.calls.empty() ? std::string() : o.calls[0];
    };
    EXPECT_EQ(query(QKNormalShareQueryType::One), "success:2");
    kestle::Clock::advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(query(QKNormalShareQueryType::One), "fail:查询中"); // at once, nothing sent
    EXPECT_EQ(queryCount(), 1u);
    EXPECT_EQ(query(QKNormalShareQueryType::Two), "success:2"); // goes out, restarts the cool-down
    kestle::Clock::advance(std::chrono::milliseconds(4000));    // 6 s after the first, 4 s after the second
    EXPECT_EQ(query(QKNormalShareQueryType::One), "fail:查询中");
    kestle::Clock::advance(std::chrono::milliseconds(1000));
    // This also shows that a refused query does not restart the cool-down: counted from the
    // refusal at 6000, only 1000 ms would have passed.
    EXPECT_EQ(query(QKNormalShareQueryType::One), "success:2");
    // Three of the five queries were sent: the first One, the Two and the last One.
    EXPECT_EQ(queryCount(), 3u);
}

TEST_F(ShareThreaded, BadServiceAddressFailsInsteadOfStayingSilent) {
    // The configured host takes precedence over the commonHost set in SetUp, which still points to
    // the running server.
    configure({{"s_sys_base_request_host", "not a url"}});
    TestShare share;
    Outcome report, query;
    share.ReportShareReward("a", "b", "c", "d", report.onBool(), report.onFail());
    share.QueryShareResultRequest(QKNormalShareQueryType::One, "p", "ch", "app", query.onInt(), query.onFail());
    // No frames are run before these checks, so both failures have to be delivered inside the
    // calls themselves.
    EXPECT_EQ(report.calls, std::vector<std::string>{"fail:服务端上报失败：invalid address"});
    EXPECT_EQ(query.calls, std::vector<std::string>{"fail:服务端查询失败：invalid address"});
}

TEST_F(ShareThreaded, ShareRecordSurvivesARestartEffectiveUserDoesNot) {
    {
        // The inner block destroys this object, so whatever `again` knows must come from storage.
        TestShare share;
        EXPECT_FALSE(share.shareRecord());
        EXPECT_FALSE(share.shareEffectiveUser());
        share.shareRecord(true);
        share.shareEffectiveUser(true);
        EXPECT_TRUE(share.shareRecord());
        EXPECT_TRUE(share.shareEffectiveUser());
    }
    // A fresh storage instance stands for the restart: the flag has to be read back from what was
    // persisted, not from values still in memory.
    QKSDK::Tools::QKStorageManager::ResetInstanceForTests();
    TestShare again;
    EXPECT_TRUE(again.shareRecord());
    EXPECT_FALSE(again.shareEffectiveUser());
    again.shareRecord(false);
    // Clearing the flag writes "0" and does not remove the key; a removed key would give the
    // default "".
    EXPECT_EQ(QKSDK::Tools::QKStorageManager::getStorage("qk_normal_share_record", ""), "0");
}

TEST_F(ShareThreaded, OnlineTimeRuleCannotStartFromTheConstructor) {
    configure({{"o_sdk_normal_share_success_rule", {{"onlineTime", 20000}}}, {"s_sdk_cop_channel_id", "ch3"}});
    TestShare share; // nobody can be marked before the base constructor has run
    // 3600 frames are a minute at 60 frames a second, three times the configured 20000 ms, so a
    // loop started by the constructor would have counted and reported by now.
    frames(60 * 60);
    EXPECT_EQ(share.onlineTimeMs(), 0);
    EXPECT_EQ(reportCount(), 0u);
}

TEST_F(ShareThreaded, OnlineTimeRuleSendsOneReportOnceReached) {
    // Online time is counted in steps of 10000 ms, so a rule of 15000.7 is not met at 10000 and is
    // met at 20000. The fraction shows that the setting need not be a whole number.
    configure({{"o_sdk_normal_share_success_rule", {{"onlineTime", 15000.7}}}, {"s_sdk_cop_channel_id", "ch3"}});
    TestShare share;
    // The ids and the effective-user mark are set before the rule is applied, because the rule
    // acts for a marked user and its report carries these ids.
    share.ids("me", "my-sharer");
    share.shareEffectiveUser(true);
    share.ApplyOnlineTimeRule();
    share.ApplyOnlineTimeRule(); // one loop only
    // 630 frames are 10.5 seconds; the extra half second keeps the check clear of the moment at
    // which the first step is counted.
    frames(60 * 10 + 30);
    EXPECT_EQ(share.onlineTimeMs(), 10000);
    EXPECT_EQ(reportCount(), 0u);
    frames(60 * 10);
    EXPECT_EQ(share.onlineTimeMs(), 20000);
    EXPECT_TRUE(pumpUntil([&] { return reportCount() == 1; }));
    // The channelId comes from s_sdk_cop_channel_id and the appId from GetAppId(); neither is
    // passed in by the test.
    EXPECT_EQ(decipheredReport(0),
              (Json{{"openId", "me"}, {"currentOpenId", "my-sharer"}, {"channelId", "ch3"}, {"appId", "app-9"}}));
    frames(60 * 60); // the loop ended with its report
    EXPECT_EQ(share.onlineTimeMs(), 20000);
    // Applying the rule again after its report must not send another one, even after 30 more
    // seconds, which is twice the required time.
    share.ApplyOnlineTimeRule();
    frames(60 * 30);
    EXPECT_EQ(reportCount(), 1u);
}

TEST_F(ShareThreaded, PostedEventIdsReachTheChannelWhileItLives) {
    auto& bus = QKSDK::Event::QKSDKEventDispatcher::getInstance();
    {
        // Constructing the object is enough to subscribe it; the test calls nothing else on it.
        TestShare share;
        EXPECT_TRUE(bus.dispatchEvent("/sdk/commonEventIdPost", {{"commonEventId", "S_522"}}));
        EXPECT_EQ(share.postedEventIds, std::vector<std::string>{"S_522"});
    }
    // False means that no listener is left. A subscription outliving the object would call into
    // freed memory here.
    EXPECT_FALSE(bus.dispatchEvent("/sdk/commonEventIdPost", {{"commonEventId", "S_523"}}));
}

} // namespace

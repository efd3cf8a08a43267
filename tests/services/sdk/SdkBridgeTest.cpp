// SdkBridge's envelope and routing: what sendToSdk hands the middleware, and every
// drop-and-log path of the receive entry. Replies enter through the middleware's public
// receive call, the road every bridge takes.
#include "services/sdk/SdkBridge.h"

#include "services/sdk/SdkLogMask.h"

#include "platform/kestle/GameObject.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

using namespace SdkStruct;
using QKSDK::Reflecter::QKSdkMiddleware;
using hole::test::EngineTest;
using kestle::LogLevel;

namespace {

// Every test of this binary starts without registrations or bridge object.
const bool kResetRegistered = (hole::test::registerStateReset([] { SdkBridge::resetForTest(); }), true);

// The middleware's road down, recording what the game sends.
class RecordingBridge : public QKSDK::Reflecter::QKSDKBridge {
public:
    // Holds the envelopes in sending order. Tests compare the whole text, so the order of the
    // members counts too.
    std::vector<std::string> sent;
    int inits = 0;
    // Reports success inside the call, which is why isAllowStartGame() is already true when
    // SdkBridge::init() returns. The text callback is ignored, since tests feed replies in through
    // the fixture's reply().
    void initSDK(QKSDK::Reflecter::BoolCallback callback, QKSDK::Reflecter::TextCallback) override {
        ++inits;
        if (callback) callback(true);
    }
    // Drops the reply callback, so no command is ever answered by itself.
    void request(const std::string& cmd, QKSDK::Reflecter::TextCallback) override { sent.push_back(cmd); }
    // The file calls only complete the interface: the asynchronous reads never call back, the
    // synchronous ones return nullopt, and writes and deletes do nothing.
    void readFile(const std::string&, QKSDK::Reflecter::ReadTextCallback) override {}
    void readFile(const std::string&, QKSDK::Reflecter::ReadBytesCallback) override {}
    std::optional<std::string> readFileSync(const std::string&) override { return std::nullopt; }
    std::optional<QKSDK::Reflecter::Bytes> readFileByteSync(const std::string&) override { return std::nullopt; }
    void writeFile(const std::string&, const std::string&) override {}
    void writeFile(const std::string&, const QKSDK::Reflecter::Bytes&) override {}
    void deleteFile(const std::string&) override {}
};

// Starts SdkBridge on a RecordingBridge before each test, so every body begins with one init
// already done. The fixture shares the recorder with the middleware and can read what was sent at
// any time.
class SdkBridgeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bridge = std::make_shared<RecordingBridge>();
        // The recorder has to be in place before init(), which starts the bridge the middleware
        // holds at that moment.
        QKSdkMiddleware::resetForTest(bridge);
        SdkBridge::init();
    }
    // Only the middleware is reset here; the registrations and the bridge object are cleared by
    // the state reset registered at the top.
    void TearDown() override {
        QKSdkMiddleware::resetForTest();
        EngineTest::TearDown();
    }
    // Runs the whole receive path before it returns, so tests can check handlers and logs right
    // away, without step().
    static void reply(const std::string& text) { QKSdkMiddleware::recieveFromSdk(text); }

    std::shared_ptr<RecordingBridge> bridge;
};

TEST_F(SdkBridgeTest, InitCreatesOnePersistentObjectAndStartsTheMiddleware) {
    // Asserted rather than expected, because Inst is dereferenced below.
    ASSERT_TRUE(SdkBridge::Inst);
    auto* obj = kestle::GameObject::find("SdkBridge");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->getComponent<SdkBridge>(), SdkBridge::Inst.get());
    EXPECT_EQ(bridge->inits, 1);
    EXPECT_TRUE(SdkBridge::isAllowStartGame());

    SdkBridge::init(); // the splash scene's second call
    EXPECT_EQ(bridge->inits, 1);
    // The same pointer means the second call kept the object instead of building another.
    EXPECT_EQ(kestle::GameObject::find("SdkBridge"), obj);
}

// Fixes the exact text for each kind of data: null stays null, an empty object stays {}, a list
// becomes an array, and record members left unset are written as null instead of being left out.
TEST_F(SdkBridgeTest, SendWritesTheEnvelope) {
    struct C {
        const char* cmd;
        Json data;
        const char* expected;
    };
    const C cases[] = {
        {"/c/exitGame", nullptr, R"({"cmd":"/c/exitGame","data":null})"},
        {"/c/jumpLeisureSubject", Json::object(), R"({"cmd":"/c/jumpLeisureSubject","data":{}})"},
        {"/c/postTallisor", Json(TextList{"commonEvent", "e1", "", "", "0"}),
         R"({"cmd":"/c/postTallisor","data":["commonEvent","e1","","","0"]})"},
        {"/c/openShare", C_openShare{.userData = "u"},
         R"({"cmd":"/c/openShare","data":{"title":null,"content":null,"imagePath":null,"url":null,"userData":"u"}})"},
        {"/c/openJump", C_openJumpGame{.gameIndex = "zeph903", .type = "single", .count = 3},
         R"({"cmd":"/c/openJump","data":{"gameIndex":"zeph903","type":"single","count":3}})"},
    };
    for (const auto& c : cases) SdkBridge::sendToSdk(c.cmd, c.data);
    // Must hold before the loop below indexes both arrays by the same position.
    ASSERT_EQ(bridge->sent.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(bridge->sent[i], cases[i].expected);
    // Leaving out the data gives the same null as passing nullptr in the first case.
    SdkBridge::sendToSdk("/c/queryShare");
    EXPECT_EQ(bridge->sent.back(), R"({"cmd":"/c/queryShare","data":null})");
}

// A handler is registered for /c/openAdvResult so that the cases naming this command could reach
// it if they were let through. An array at the root counts as having no cmd, and a null data
// counts as missing. A command nobody listens to is only a warning, while malformed replies are
// errors.
TEST_F(SdkBridgeTest, UnroutableRepliesAreLoggedAndDropped) {
    int calls = 0;
    SdkBridge::registerCmd<R_openAdvResult>("/c/openAdvResult", [&](const R_openAdvResult&) { ++calls; });
    struct C {
        const char* text;
        const char* line;
        LogLevel level;
    };
    const C cases[] = {
        {"{not json", "解析sdk消息失败:", LogLevel::Error},
        {R"({"data":{"code":1}})", "SDKBridge.recieveFromSdk:消息没有cmd字段.", LogLevel::Error},
        {R"([1,2])", "SDKBridge.recieveFromSdk:消息没有cmd字段.", LogLevel::Error},
        {R"({"cmd":"/c/openAdvResult"})", "SDKBridge.recieveFromSdk:消息没有data字段.", LogLevel::Error},
        {R"({"cmd":"/c/openAdvResult","data":null})", "SDKBridge.recieveFromSdk:消息没有data字段.", LogLevel::Error},
        {R"({"cmd":5,"data":{}})", "cmd is not a text", LogLevel::Error},
        {R"({"cmd":"/c/nobodyListens","data":{"code":1}})",
         "SDKBridge.recieveFromSdk can't find callback with cmd: /c/nobodyListens", LogLevel::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Several cases expect the same line, so without clearing, an earlier case could satisfy a
        // later one.
        log().clear();
        reply(c.text);
        EXPECT_TRUE(log().contains(c.line, c.level));
    }
    EXPECT_EQ(calls, 0);
    // The malformed text itself is logged too.
    log().clear();
    reply("{not json");
    EXPECT_TRUE(log().contains("{not json", LogLevel::Error));
    // Nothing is jammed: a good reply still gets through.
    reply(R"({"cmd":"/c/openAdvResult","data":{"code":1}})");
    EXPECT_EQ(calls, 1);
}

TEST_F(SdkBridgeTest, ReplyThatDoesNotFitItsRecordReachesNoHandler) {
    std::vector<R_shareResult> got;
    SdkBridge::registerCmd<R_shareResult>("/c/shareResult", [&](const R_shareResult& r) { got.push_back(r); });
    reply(R"({"cmd":"/c/shareResult","data":{"code":"1","userData":"u"}})");
    EXPECT_TRUE(got.empty());
    // One misfit leaves two error lines: this one quotes the refused data, the next names the
    // command.
    EXPECT_TRUE(log().contains(R"(解析[{"code":"1","userData":"u"}]失败)", LogLevel::Error));
    EXPECT_TRUE(log().contains("执行cmd:[/c/shareResult]异常", LogLevel::Error));

    // Extra members are skipped, missing ones keep defaults: no "code" counts as 0.
    reply(R"({"cmd":"/c/shareResult","data":{"userData":"u","extra":[1]}})");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, 0);
    EXPECT_EQ(got[0].userData, "u");
    // A missing text member stays null, which the record keeps apart from an empty text.
    EXPECT_TRUE(got[0].msg.isNull());
}

// The optional third argument of registerCmd is called with the error text when the data does not
// fit the record, in place of the handler. The failure is logged as well.
TEST_F(SdkBridgeTest, OwnerHearsOfAReplyThatCannotReachItsHandler) {
    int handled = 0;
    std::string failure;
    SdkBridge::registerCmd<R_channelInfoResult>(
        "/c/channelInfoResult", [&](const R_channelInfoResult&) { ++handled; },
        [&](const std::string& error) { failure = error; });
    // copInfo must be a text holding JSON; here it is an object, so the whole record is refused.
    reply(R"({"cmd":"/c/channelInfoResult","data":{"copInfo":{"b_show_result_ui":1}}})");
    EXPECT_EQ(handled, 0);
    // The error names the record and the member, which tells the owner what failed to fit.
    EXPECT_NE(failure.find("R_channelInfoResult.copInfo"), std::string::npos) << failure;
    EXPECT_TRUE(log().contains("执行cmd:[/c/channelInfoResult]异常", LogLevel::Error));
}

// The bridge catches what a handler throws and logs it with the command. The handler stays
// registered: code 1 stops it halfway, code 0 then runs it through, giving before 2 and after 1.
TEST_F(SdkBridgeTest, ThrowingHandlerIsLoggedAndLaterRepliesGoOn) {
    int before = 0, after = 0;
    SdkBridge::registerCmd<R_clickAdvResult>("/c/clickAdvResult", [&](const R_clickAdvResult& r) {
        ++before;
        if (r.code == 1) throw std::runtime_error("handler broke");
        ++after;
    });
    reply(R"({"cmd":"/c/clickAdvResult","data":{"code":1}})");
    EXPECT_TRUE(log().contains("执行cmd:[/c/clickAdvResult]异常", LogLevel::Error));
    EXPECT_TRUE(log().contains("handler broke", LogLevel::Error));
    EXPECT_EQ(before, 1); // what ran before the throw stays done
    reply(R"({"cmd":"/c/clickAdvResult","data":{"code":0}})");
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 1);
}

// Registering a command twice does not replace or add a handler; the second one is refused with a
// warning and never runs.
TEST_F(SdkBridgeTest, SecondRegistrationKeepsTheFirst) {
    int first = 0, second = 0;
    SdkBridge::registerCmd<R_openAdvResult>("/c/openAdvResult", [&](const R_openAdvResult&) { ++first; });
    SdkBridge::registerCmd<R_openAdvResult>("/c/openAdvResult", [&](const R_openAdvResult&) { ++second; });
    EXPECT_TRUE(log().contains("the cmd has registed:/c/openAdvResult", LogLevel::Warning));
    reply(R"({"cmd":"/c/openAdvResult","data":{"code":1}})");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(SdkBridgeTest, DocumentParserGetsTheDataAsIs) {
    Json got;
    // With Json as the type no record is filled, so the text code "1" and the nested list arrive
    // unchanged.
    SdkBridge::registerCmd<Json>("/c/useCdkey", [&](const Json& j) { got = j; });
    reply(R"({"cmd":"/c/useCdkey","data":{"code":"1","data":[{"goodsid":"101","count":2}]}})");
    EXPECT_EQ(got["code"], "1");
    EXPECT_EQ(got["data"][0]["count"], 2);
    EXPECT_EQ(SdkBridge::findParser("/c/useCdkey")->recordName(), "Json");
}

// Hosts reach the bridge by object name and method name, so the four method names and "SdkBridge"
// are fixed by this test. Each message carries its own code, from 1 to 4.
TEST_F(SdkBridgeTest, HostEntriesDeliverEngineMessagesToTheReceiveEntry) {
    std::vector<int> codes;
    SdkBridge::registerCmd<R_recorderGameVideoResult>(
        "/c/recorderGameVideoResult", [&](const R_recorderGameVideoResult& r) { codes.push_back(r.code); });
    const char* methods[] = {"js2kestle", "android2kestle", "ios2kestle", "cs2kestle"};
    int code = 0;
    for (const char* m : methods)
        engine().postMessage("SdkBridge", m,
                             R"({"cmd":"/c/recorderGameVideoResult","data":{"code":)" + std::to_string(++code) + "}}");
    EXPECT_TRUE(codes.empty()); // engine messages arrive with the next frame
    step();
    // All four arrive in a single frame, once each and in posting order.
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SdkBridgeTest, UserIdsAndCodesAreMaskedInFailureLogs) {
    SdkBridge::registerCmd<R_channelInfoResult>("/c/channelInfoResult", [](const R_channelInfoResult&) {});
    // The uuid itself is fine; the object in copInfo makes the record fail, so that the data gets
    // quoted in the log.
    reply(R"({"cmd":"/c/channelInfoResult","data":{"uuid":"player-7781234","copInfo":{"a":1}}})");
    EXPECT_TRUE(log().contains("执行cmd:[/c/channelInfoResult]异常", LogLevel::Error));
    // This reply is not valid JSON, so the masking has to work on raw text and cannot rely on a
    // parsed document.
    reply(R"({"cmd":"/c/x","data":{"userId":"player-7781234","cdkStr":"GIFT2026CODE"}  broken)");
    EXPECT_TRUE(log().contains("解析sdk消息失败:", LogLevel::Error));
    // The log was not cleared between the two replies, so a count of 0 covers both failure paths.
    EXPECT_EQ(log().count("player-7781234"), 0u);
    EXPECT_EQ(log().count("GIFT2026CODE"), 0u);
    // The first two characters are kept to tell users apart: player-7781234 becomes pl***.
    EXPECT_TRUE(log().contains(R"("uuid":"pl***")"));

    // The escaped quote does not end the value, a space before the colon is accepted, and the
    // neighbouring msg is left alone.
    EXPECT_EQ(SdkLogMask::maskJsonText(R"({"cdkStr" : "A\"BCDEFGH", "msg":"keep"})"),
              R"({"cdkStr" : "***", "msg":"keep"})");
    EXPECT_EQ(SdkLogMask::mask("abc"), "***");
}

// Needs no engine, as the mask works on plain text. Only the text value of a sensitive key is
// masked: numbers, empty values and the same word used as a value stay as they are. The five
// letters of "short" become a bare ***, while the eight of "abcdefgh" keep their first two.
TEST(SdkLogMaskScan, MasksInOnePassWhateverTheText) {
    struct Case {
        std::string text, masked;
    } cases[] = {
        {R"({"uuid":"player-7781234","n":1,"userId" :	"abcdefgh"})", R"({"uuid":"pl***","n":1,"userId" :	"ab***"})"},
        {R"({"name":"uuid","uuid":"short"})", R"({"name":"uuid","uuid":"***"})"}, // a value named like a key
        {R"({"uuid":5,"cdkStr":""})", R"({"uuid":5,"cdkStr":""})"},               // not a text / empty
        {R"({"msg":"say \"uuid\":\"x\""})", R"({"msg":"say \"uuid\":\"x\""})"}, // escaped quotes are text
        // A cut-off reply: the open value is masked to the end.
        {R"({"cdkStr":"GIFT2026CODE-and-the-rest)", R"({"cdkStr":"GI***")"},
        {R"({"uuid")", R"({"uuid")"},
    };
    for (const auto& c : cases) EXPECT_EQ(SdkLogMask::maskJsonText(c.text), c.masked) << c.text;
    // A 26,000-character value: the old pattern matcher recursed once per character.
    std::string longValue(26000, 'x');
    // The member after the long value survives, so the scan finds the right closing quote.
    EXPECT_EQ(SdkLogMask::maskJsonText(R"({"uuid":")" + longValue + R"(","a":1})"), R"({"uuid":"xx***","a":1})");
    // A parse error quotes the last text it read, which may hold a user id, so that excerpt is cut
    // while the words around it stay.
    EXPECT_EQ(SdkLogMask::maskParseError("syntax error; last read: '" + longValue + "'; expected value"),
              "syntax error; last read: '...'; expected value");
    // The excerpt contains an apostrophe itself; stopping at the first one would leave "s here" in
    // the log.
    EXPECT_EQ(SdkLogMask::maskParseError("at end: last read: 'it's here'"), "at end: last read: '...'");
    EXPECT_EQ(SdkLogMask::maskParseError("no input quoted"), "no input quoted");
}

// Two of the three replies are refused while parsing and the third is merely long, so the handler
// runs once.
TEST_F(SdkBridgeTest, HostileRepliesAreLoggedAndDropped) {
    int calls = 0;
    SdkBridge::registerCmd<kestle::Json>("/c/x", [&](const kestle::Json&) { ++calls; });
    // 1e400 is beyond the range of a double, whose largest value is about 1.8e308, so parsing
    // fails.
    reply(R"({"cmd":"/c/x","data":{"x":1e400}})");
    EXPECT_TRUE(log().contains("解析sdk消息失败:", LogLevel::Error));
    EXPECT_TRUE(log().contains("number overflow", LogLevel::Error));
    // 8000 nested arrays are far over the limit of 256 levels, and the reply is refused with an
    // error line instead of being passed on.
    reply(R"({"cmd":"/c/x","data":)" + std::string(8000, '[') + std::string(8000, ']') + "}");
    EXPECT_TRUE(log().contains("解析sdk消息失败:nested deeper than 256 levels", LogLevel::Error));
    reply(R"({"cmd":"/c/x","data":{"uuid":")" + std::string(26000, 'u') + R"("}})");
    EXPECT_EQ(calls, 1); // the long text is a fine reply; only its log line is masked
    // A run of 100 letters would show up if any log line quoted the long value, even in part.
    EXPECT_EQ(log().count(std::string(100, 'u')), 0u);
}

} // namespace

// The web-host JS bridge: keys, host messages delivered as engine messages, exact type
// matching, nulls, and one-time against every-time callbacks.
#include "qksdk/Wasm/QKJSBridge.h"

#include "platform/kestle/GameObject.h"

#include "tests/qksdk/Base/QKSdkTestEnv.h"

using QKSDK::Wasm::QKJSBridge;
using kestle::LogCapture;
using kestle::LogLevel;
using Json = nlohmann::ordered_json;

namespace {

// Plays the web host for the tests. Messages go through the engine by object name and method name,
// not by a direct call, so the lookup of the receiver is tested as well.
class QKJSBridgeTest : public sdktest::SdkTest {
protected:
    // What the host sends, delivered the way the host reaches the engine.
    void host(const std::string& key, const Json& values) {
        // The envelope the bridge expects: the key that registerCallback returned, and an array
        // with one value for each callback parameter.
        Json msg = {{"key", key}, {"values", values}};
        hostText(msg.dump());
    }
    void hostText(const std::string& text) {
        // Both names are plain strings and must match the bridge's object and method exactly. The
        // message is delivered during the frame that follows, so a test can check the outcome as
        // soon as this returns.
        engine->postMessage("QKJSBridge", "recieveFromJS", text);
        frames(1);
    }
};

TEST_F(QKJSBridgeTest, StartsOnceAndNumbersKeysFromOne) {
    QKJSBridge::startWork();
    auto first = QKJSBridge::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "QKJSBridge");
    EXPECT_EQ(QKJSBridge::registerCallback<>([] {}, false), "QKJSBridge_key:1");
    EXPECT_EQ(QKJSBridge::registerCallback<int32_t>([](int32_t) {}, false), "QKJSBridge_key:2");
    LogCapture cap;
    // A second start is logged but keeps the running instance and its key counter, so the next
    // registration gets number 3 and not 1 again.
    QKJSBridge::startWork();
    EXPECT_TRUE(cap.contains("QKSDK/QKJSBridge: startWork"));
    EXPECT_EQ(QKJSBridge::Instance.get(), first);
    EXPECT_EQ(QKJSBridge::registerCallback<>([] {}, false), "QKJSBridge_key:3");
}

TEST_F(QKJSBridgeTest, OneTimeCallbackRunsOnceEveryTimeCallbackStays) {
    QKJSBridge::startWork();
    int once = 0, always = 0;
    // The last argument chooses the lifetime: false drops the entry after its first successful
    // call, true keeps it until removeCallback.
    auto k1 = QKJSBridge::registerCallback<>([&] { ++once; }, false);
    auto k2 = QKJSBridge::registerCallback<>([&] { ++always; }, true);
    LogCapture cap;
    // In the second round k1 is already gone, so its message only leaves a warning, while k2 runs
    // again.
    for (int i = 0; i < 2; ++i) {
        host(k1, Json::array());
        host(k2, Json::array());
    }
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 2);
    EXPECT_TRUE(cap.contains("recieveFromJS not contain key:" + k1, LogLevel::Warning));

    // Removal by key ends a lasting callback; the later message leaves the count at 2.
    QKJSBridge::removeCallback(k2);
    host(k2, Json::array());
    EXPECT_EQ(always, 2);
}

TEST_F(QKJSBridgeTest, ValuesMustHaveTheDeclaredKindExactly) {
    QKJSBridge::startWork();
    // One row of the table: a callback kind, the single value sent to it, and what must come out,
    // either the recorded text or a warning.
    struct Case {
        const char* what;
        // The registered callback keeps a reference to the string passed in, so that string must
        // live until the key is removed.
        std::function<std::string(std::string&)> reg; // registers, records the value seen
        Json value;
        std::string seen; // "" with a warning: refused
        std::string warning;
    };
    auto text = [](std::string& out) {
        return QKJSBridge::registerCallback<std::string>([&out](std::string v) { out = "s:" + v; }, true);
    };
    auto i32 = [](std::string& out) {
        return QKJSBridge::registerCallback<int32_t>([&out](int32_t v) { out = "i:" + std::to_string(v); }, true);
    };
    auto i64 = [](std::string& out) {
        return QKJSBridge::registerCallback<int64_t>([&out](int64_t v) { out = "l:" + std::to_string(v); }, true);
    };
    auto dbl = [](std::string& out) {
        return QKJSBridge::registerCallback<double>([&out](double v) { out = "d:" + std::to_string(v); }, true);
    };
    auto boolean = [](std::string& out) {
        return QKJSBridge::registerCallback<bool>([&out](bool v) { out = v ? "b:true" : "b:false"; }, true);
    };
    // No number is converted, not even where it would fit. 3000000000 is above the 32-bit limit of
    // 2147483647, so only the int64_t callback takes it, while 7 counts as 32-bit and is refused
    // there; 2 is refused for a double. Null is accepted for text alone and arrives as an empty
    // string, hence "s:" without a warning.
    const std::vector<Case> cases = {
        {"text", text, "abc", "s:abc", ""},
        {"number for text", text, 5, "", "args type not matching:5"},
        {"null for text", text, nullptr, "s:", ""},
        {"int", i32, 7, "i:7", ""},
        {"64-bit for int", i32, 3000000000LL, "", "args type not matching:3000000000"},
        {"double for int", i32, 7.5, "", "args type not matching:7.5"},
        {"null for int", i32, nullptr, "", "args type not matching:null"},
        {"bool for int", i32, true, "", "args type not matching:true"},
        {"long", i64, 3000000000LL, "l:3000000000", ""},
        {"small int for long", i64, 7, "", "args type not matching:7"},
        {"double", dbl, 1.5, "d:1.500000", ""},
        {"integer for double", dbl, 2, "", "args type not matching:2"},
        {"bool", boolean, false, "b:false", ""},
        {"null for bool", boolean, nullptr, "", "args type not matching:null"},
        {"text for bool", boolean, "true", "", "args type not matching:\"true\""},
        {"array for text", text, Json::array({1}), "", "args type not matching:[1]"},
    };
    for (const auto& c : cases) {
        std::string seen;
        const std::string key = c.reg(seen);
        LogCapture cap;
        // The value is wrapped in an array of its own, so the argument count is right in each row
        // and only the kind can be refused. The array row is sent as [[1]] and the warning shows
        // [1].
        host(key, Json::array({c.value}));
        EXPECT_EQ(seen, c.seen) << c.what;
        if (!c.warning.empty()) {
            EXPECT_TRUE(cap.contains(c.warning, LogLevel::Warning)) << c.what;
        }
        // The callback is registered to stay and refers to seen, which ends with this pass, so it
        // has to be removed here.
        QKJSBridge::removeCallback(key);
    }
}

// The callback is registered for one call. Each bad message must be turned down before that call
// is used up, so that the good message at the end still finds it.
TEST_F(QKJSBridgeTest, RefusedMessagesLeaveTheCallbackRegistered) {
    QKJSBridge::startWork();
    std::vector<std::string> calls;
    auto key = QKJSBridge::registerCallback<std::string, int32_t, bool>(
        [&](std::string a, int32_t b, bool c) { calls.push_back(a + "," + std::to_string(b) + "," + (c ? "1" : "0")); },
        false);
    LogCapture cap;
    // Two values for three parameters.
    host(key, Json::array({"a", 1}));
    EXPECT_TRUE(cap.contains("args size not matching:" + key, LogLevel::Warning));
    // The key is known but there are no values at all; the next message has values, but as text
    // instead of an array.
    hostText(Json{{"key", key}}.dump());
    EXPECT_TRUE(cap.contains("recieveFromJS values:" + key, LogLevel::Warning));
    hostText(Json{{"key", key}, {"values", "a,1,true"}}.dump());
    hostText("not json");
    // Values without a key are reported with the key shown as null.
    hostText(Json{{"values", Json::array()}}.dump());
    EXPECT_TRUE(cap.contains("recieveFromJS not contain key:null", LogLevel::Warning));
    // The count is right, but 1.0 is a floating-point number and does not pass for int32_t.
    host(key, Json::array({"a", 1.0, true}));
    EXPECT_TRUE(calls.empty());

    // A key with blanks around it still finds its callback; then the one-time key is gone.
    host("  " + key + " ", Json::array({"a", 1, true}));
    EXPECT_EQ(calls, std::vector<std::string>{"a,1,1"});
    // An empty dictionary shows that the successful call removed the entry, although the key
    // arrived with blanks.
    EXPECT_TRUE(QKJSBridge::Instance->callBackDic.empty());
}

TEST_F(QKJSBridgeTest, ThrowingCallbackIsLogged) {
    QKJSBridge::startWork();
    auto key = QKJSBridge::registerCallback<>([] { throw std::runtime_error("boom"); }, false);
    LogCapture cap;
    host(key, Json::array());
    // The exception does not leave the message handler; it becomes an error entry holding the key
    // and the exception's text.
    EXPECT_TRUE(cap.contains("recieveFromJS callback failed:" + key + " boom", LogLevel::Error));
}

} // namespace

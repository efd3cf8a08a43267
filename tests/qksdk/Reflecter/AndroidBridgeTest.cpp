// The Android bridge against the in-process channel SDK double: commands reach the Java
// side, replies come back as engine messages in the next frame, and text files live
// under "/.rd/".
#include "qksdk/Reflecter/AndroidBridge.h"
#include "qksdk/Reflecter/QKAndroidBridge.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "qksdk/Tools/QKLog.h"

#include "platform/java/FakeJava.h"
#include "platform/kestle/GameObject.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <filesystem>

using namespace QKSDK::Reflecter;
using hole::test::EngineTest;
namespace fs = std::filesystem;

namespace {

// Runs the Android bridge, alone and under QKSdkMiddleware, against a fake Java runtime. A command
// goes from the middleware through the bridge to the fake channel, whose answer is queued as an
// engine message and reaches the reply handler only when step() runs a frame. The middleware, the
// bridge and the Java runtime keep static state, so SetUp and TearDown reset them around each
// test, with the engine started first and stopped last. File calls skip Java and work under the
// ".rd" folder of the data directory.
class AndroidBridgeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        QKAndroidBridge::resetForTest();
        QKSDK::Tools::QKLog::reset();
        QKSDK::Tools::QKLog::setDebug(true);
        runtime = std::make_shared<javabridge::FakeJavaRuntime>();
        // The phone answers every command on its path + "Result".
        runtime->channel()->setAnswerer([](const std::string& cmd) {
            auto j = nlohmann::json::parse(cmd);
            // For "/c/openAdv" this gives {"cmd":"/c/openAdvResult","data":{"code":1}}.
            // ordered_json keeps cmd ahead of data, which the exact text comparisons below depend
            // on.
            return std::vector<std::string>{
                nlohmann::ordered_json{{"cmd", j["cmd"].get<std::string>() + "Result"}, {"data", {{"code", 1}}}}.dump()};
        });
        javabridge::Java::setRuntime(runtime);
        QKSdkMiddleware::resetForTest(std::make_shared<AndroidBridge>());
        QKSdkMiddleware::respone([this](const std::string& json) { replies.push_back(json); });
    }
    void TearDown() override {
        QKSdkMiddleware::resetForTest();
        QKAndroidBridge::resetForTest();
        javabridge::Java::setRuntime(nullptr);
        QKSDK::Tools::QKLog::reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<javabridge::FakeJavaRuntime> runtime;
    std::vector<std::string> replies;
};

TEST_F(AndroidBridgeTest, CommandsGoToJavaAndRepliesArriveNextFrame) {
    QKSdkMiddleware::initQksdk();
    EXPECT_TRUE(QKSdkMiddleware::isAllowStartGame()); // at once: no handshake
    EXPECT_TRUE(QKSdkMiddleware::bInit());
    ASSERT_NE(kestle::GameObject::find("QKAndroidBridge"), nullptr);
    // Java addresses its replies by object and method name, so the name it was given must be that
    // of the game object found above; if the two differed, replies would have no receiver.
    EXPECT_EQ(runtime->channel()->receiverObject(), "QKAndroidBridge");
    EXPECT_EQ(runtime->channel()->receiverMethod(), "android2kestle");
    EXPECT_TRUE(log().contains("QKAndroidBridge android inited."));

    QKSdkMiddleware::request(R"({"cmd":"/c/openAdv","data":{"advId":"a1"}})");
    // setVersion builds its own command, with an empty data object, and sends it down the same
    // path as request.
    QKSdkMiddleware::setVersion();
    EXPECT_EQ(runtime->channel()->commands(),
              (std::vector<std::string>{R"({"cmd":"/c/openAdv","data":{"advId":"a1"}})",
                                        "{\"cmd\":\"/c/setVersion\",\"data\":{}}"}));
    EXPECT_TRUE(replies.empty()); // replies are engine messages: delivered next frame
    step();
    EXPECT_EQ(replies, (std::vector<std::string>{R"({"cmd":"/c/openAdvResult","data":{"code":1}})",
                                                 R"({"cmd":"/c/setVersionResult","data":{"code":1}})"}));
}

TEST_F(AndroidBridgeTest, SecondInitCreatesNothingAndKeepsTheFirstReplyHandler) {
    AndroidBridge bridge;
    std::vector<std::string> first, second;
    std::vector<bool> results;
    bridge.initSDK([&](bool r) { results.push_back(r); }, [&](const std::string& j) { first.push_back(j); });
    // The second init still reports true to its own callback but opens no Java class again and
    // leaves the first reply handler in place, so "r" below reaches first alone.
    bridge.initSDK([&](bool r) { results.push_back(r); }, [&](const std::string& j) { second.push_back(j); });
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(runtime->openCount(), 1);
    runtime->channel()->reply("r");
    step();
    EXPECT_EQ(first, std::vector<std::string>{"r"});
    EXPECT_TRUE(second.empty());
}

TEST_F(AndroidBridgeTest, InitSdkAfterInitQksdkIsAcceptedOnce) {
    QKSdkMiddleware::initQksdk();
    std::vector<bool> results;
    QKSdkMiddleware::InitSdk(QKSdkMiddleware::InitOption{false, [&](bool r) { results.push_back(r); }});
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(QKSdkMiddleware::initState());
    // initQksdk does not count as the one permitted InitSdk, so the call above was accepted. This
    // one is refused with a log entry and its callback does not run, which keeps results at one
    // element.
    QKSdkMiddleware::InitSdk(QKSdkMiddleware::InitOption{false, [&](bool r) { results.push_back(r); }});
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(log().contains("QKSdkMiddleware-InitSdk:初始化只需要调用一次"));
    // Request is the guarded form of request; it gets through here because InitSdk has been
    // accepted.
    QKSdkMiddleware::Request(R"({"cmd":"/c/a"})");
    EXPECT_EQ(runtime->channel()->commands().size(), 1u);
}

TEST_F(AndroidBridgeTest, WithoutTheJavaClassTheGameIsNotToldToStart) {
    auto missing = std::make_shared<javabridge::FakeJavaRuntime>(false);
    // Replaces the runtime from SetUp before initQksdk, since the Java class is opened during
    // init.
    javabridge::Java::setRuntime(missing);
    QKSdkMiddleware::initQksdk();
    EXPECT_FALSE(QKSdkMiddleware::isAllowStartGame());
    EXPECT_TRUE(log().contains("QKAndroidBridge cannot open the Java class com.tamberlo.common.QKKestleBridge.",
                               kestle::LogLevel::Error));
    EXPECT_NO_THROW(QKSdkMiddleware::request(R"({"cmd":"/c/a"})")); // dropped
    EXPECT_TRUE(missing->channel()->calls().empty());
}

TEST_F(AndroidBridgeTest, TextFilesUnderRdAndNoByteFiles) {
    AndroidBridge bridge;
    const fs::path rd = dataDir() / ".rd";
    EXPECT_EQ(bridge.record_path(), dataDir().string() + "/.rd/");

    // Without this flag a callback that never ran would go unnoticed, as the check inside it would
    // simply be skipped.
    bool called = false;
    bridge.readFile("record_zeph903", [&](std::optional<std::string> t) {
        called = true;
        EXPECT_EQ(t, "");
    });
    EXPECT_TRUE(called); // before the call returns, with "" for a missing file
    EXPECT_EQ(bridge.readFileSync("record_zeph903"), "");

    // The folders a and b do not exist yet; the write creates them. The next write replaces the
    // text rather than appending to it.
    bridge.writeFile("a/b/record", std::string("第一"));
    EXPECT_TRUE(fs::is_regular_file(rd / "a" / "b" / "record"));
    bridge.writeFile("a/b/record", std::string("x"));
    EXPECT_EQ(bridge.readFileSync("a/b/record"), "x");
    bridge.deleteFile("a/b/record");
    EXPECT_FALSE(fs::exists(rd / "a" / "b" / "record"));
    EXPECT_NO_THROW(bridge.deleteFile("a/b/record"));

    EXPECT_THROW(bridge.writeFile("bin", Bytes{1, 2}), NotSupportedError);
    EXPECT_THROW(bridge.readFileByteSync("bin"), NotSupportedError);
    // The lambda's parameter type selects the byte overload; the text overload of the same name is
    // the one used above.
    EXPECT_THROW(bridge.readFile("bin", [](std::optional<Bytes>) {}), NotSupportedError);
    // The refusal comes before anything touches the disk, so not even an empty file is left.
    EXPECT_FALSE(fs::exists(rd / "bin"));

    bridge.writeFile("../outside", std::string("x"));
    bridge.writeFile("/tmp/abs-android", std::string("x"));
    EXPECT_FALSE(fs::exists(dataDir() / "outside"));
    EXPECT_EQ(bridge.readFileSync("../../etc/hostname"), "");
    // One log entry for each refused name: the relative write, the absolute write and the read.
    // The refused read returns "", the same as for a missing file.
    EXPECT_EQ(log().count("refused file name outside its folder"), 3u);
}

} // namespace

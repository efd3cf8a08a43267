// The middleware over the in-process bridge: start gate, command and reply routing, the
// guarded operation set, and the file interface down to the SDK storage.
#include "qksdk/Reflecter/NativeBridge.h"
#include "qksdk/Reflecter/QKSdkHosts.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "qksdk/Tools/QKTools.h"

#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include <filesystem>

using namespace QKSDK::Reflecter;
using kestle::LogCapture;
using kestle::LogLevel;

namespace {

// Stands in for the SDK manager: records commands, answers start on demand.
struct FakeCore : QKSdkCoreHost {
    BoolCallback initCallback;
    TextCallback resCallback;
    std::vector<std::string> commands;
    int inits = 0;
    // Only stores the callbacks. Nothing is reported until a test calls initCallback, which lets
    // it check the state between the request to start and the SDK's answer.
    void Init(BoolCallback cb, TextCallback res) override {
        ++inits;
        initCallback = std::move(cb);
        resCallback = std::move(res);
    }
    // Keeps the command text as received and sends no reply; a test plays the SDK's answer by
    // calling resCallback itself.
    void JsonAPI(const std::string& requestS) override { commands.push_back(requestS); }
};

struct FakeConfig : QKSdkConfigHost {
    std::map<std::string, std::string> values;
    void setConfigString(const std::string& k, const std::string& v) override { values[k] = v; }
};

class QKSdkMiddlewareTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The hosts are static, so a core or config installed by one test would otherwise serve
        // the next.
        QKSdkHosts::reset();
        QKSdkMiddleware::resetForTest(std::make_shared<NativeBridge>());
        QKSdkMiddleware::respone([this](const std::string& json) { replies.push_back(json); });
    }
    void TearDown() override {
        QKSdkMiddleware::resetForTest();
        QKSdkHosts::reset();
        SdkTest::TearDown();
    }
    // Must be called before initQksdk or InitSdk, because the core receives its callbacks during
    // that call. The returned pointer lets the test fire them.
    std::shared_ptr<FakeCore> installCore() {
        auto core = std::make_shared<FakeCore>();
        QKSdkHosts::setCore(core);
        return core;
    }
    std::vector<std::string> replies;
};

TEST_F(QKSdkMiddlewareTest, StartGateOpensWhenTheSdkReportsItStarted) {
    auto core = installCore();
    QKSdkMiddleware::initQksdk();
    EXPECT_EQ(core->inits, 1);
    EXPECT_FALSE(QKSdkMiddleware::isAllowStartGame()); // not started yet
    // Over this bridge the start gate waits for the SDK's answer; over the Android bridge it opens
    // within initQksdk itself.
    core->initCallback(true);
    EXPECT_TRUE(QKSdkMiddleware::isAllowStartGame());
    EXPECT_TRUE(QKSdkMiddleware::bInit());
    EXPECT_FALSE(QKSdkMiddleware::initState()); // only InitSdk sets it
}

TEST_F(QKSdkMiddlewareTest, CommandsGoToTheSdkAndRepliesToTheHandler) {
    auto core = installCore();
    QKSdkMiddleware::initQksdk();
    core->initCallback(true);
    QKSdkMiddleware::request(R"({"cmd":"/c/getBaseChannelInfo","data":{}})");
    QKSdkMiddleware::setVersion([](const std::string&) { FAIL() << "its own argument is not used"; });
    ASSERT_EQ(core->commands.size(), 2u);
    EXPECT_EQ(core->commands[0], R"({"cmd":"/c/getBaseChannelInfo","data":{}})");
    EXPECT_EQ(core->commands[1], "{\"cmd\":\"/c/setVersion\",\"data\":{}}");

    core->resCallback(R"({"cmd":"/c/getBaseChannelInfoResult","data":{}})");
    EXPECT_EQ(replies, std::vector<std::string>{R"({"cmd":"/c/getBaseChannelInfoResult","data":{}})"});

    // The handler is looked up when a reply arrives, not fixed at init, so clearing it after
    // initQksdk still takes effect.
    QKSdkMiddleware::respone(nullptr);
    EXPECT_NO_THROW(core->resCallback("dropped")); // no handler: the reply is dropped
    EXPECT_EQ(replies.size(), 1u);
}

TEST_F(QKSdkMiddlewareTest, GuardedSetWaitsForInitSdk) {
    auto core = installCore();
    LogCapture cap;
    QKSdkMiddleware::Request("{}");
    // A refused text read gives "" while a refused byte read gives nullopt, so callers of the two
    // must test for different values.
    EXPECT_EQ(QKSdkMiddleware::ReadFileSync("f"), "");
    EXPECT_EQ(QKSdkMiddleware::ReadFileByteSync("f"), std::nullopt);
    QKSdkMiddleware::WriteFile("f", std::string("x"));
    QKSdkMiddleware::WriteFile("f", Bytes{1});
    // When refused, the callback is not called at all, not even with nullopt; a caller waiting for
    // it would wait forever.
    QKSdkMiddleware::ReadFile("f", [](std::optional<Bytes>) { FAIL(); });
    EXPECT_TRUE(core->commands.empty());
    // This is where an accepted write of "f" would have landed.
    EXPECT_FALSE(std::filesystem::exists(P() + "/game/f"));
    // Request, ReadFileSync and the text WriteFile share this one message, which makes three; the
    // three byte operations each log their own, checked next.
    EXPECT_EQ(cap.count("QKSdkMiddleware: QKSdkMiddleware-Request:sdk初始化完毕后方可调用"), 3u);
    EXPECT_TRUE(cap.contains("QKSdkMiddleware-readFileByteSync(string):sdk初始化完毕后方可调用", LogLevel::Warning));
    EXPECT_TRUE(cap.contains("QKSdkMiddleware-writeFile(string,byte[]):sdk初始化完毕后方可调用", LogLevel::Warning));
    EXPECT_TRUE(cap.contains("QKSdkMiddleware-readFile(string,Action<byte[]>):sdk初始化完毕后方可调用", LogLevel::Warning));

    QKSdkMiddleware::InitSdk(nullptr);
    EXPECT_TRUE(cap.contains("QKSdkMiddleware-InitSdk:初始化参数不能为空", LogLevel::Error));
    QKSdkMiddleware::InitSdk(QKSdkMiddleware::InitOption{false, nullptr});
    EXPECT_TRUE(cap.contains("QKSdkMiddleware-InitSdk:初始化回调不能为空", LogLevel::Error));
    // The two rejected calls do not use up the single permitted InitSdk: the state stays false and
    // the core is untouched, so the valid call below is accepted.
    EXPECT_FALSE(QKSdkMiddleware::initState());
    EXPECT_EQ(core->inits, 0);

    auto config = std::make_shared<FakeConfig>();
    // The config host has to be in place before InitSdk, since debug mode writes the module list
    // through it during that call.
    QKSdkHosts::setConfig(config);
    std::vector<bool> results;
    QKSdkMiddleware::InitSdk(QKSdkMiddleware::InitOption{true, [&](bool r) { results.push_back(r); }});
    EXPECT_TRUE(cap.contains("当前处于调试模式，正式出包环境下请关闭！", LogLevel::Warning));
    EXPECT_EQ(config->values["s_sdk_module_list"], "QKModuleDemo");
    // The state is set as soon as InitSdk is accepted, before the core has answered. The result
    // callback and the start gate wait for initCallback.
    EXPECT_TRUE(QKSdkMiddleware::initState());
    core->initCallback(true);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(QKSdkMiddleware::isAllowStartGame());

    QKSdkMiddleware::Request("{\"cmd\":\"/c/a\"}");
    EXPECT_EQ(core->commands, std::vector<std::string>{"{\"cmd\":\"/c/a\"}"});
    QKSdkMiddleware::InitSdk(QKSdkMiddleware::InitOption{false, [&](bool r) { results.push_back(r); }});
    EXPECT_TRUE(cap.contains("QKSdkMiddleware-InitSdk:初始化只需要调用一次", LogLevel::Warning));
    EXPECT_EQ(core->inits, 1);

    // Respone only installs a handler while none is set.
    std::vector<std::string> second;
    QKSdkMiddleware::Respone([&](const std::string& j) { second.push_back(j); });
    core->resCallback("r");
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(replies.back(), "r");
}

TEST_F(QKSdkMiddlewareTest, StartClearsWritesKilledMidwayFromTheStorageFolders) {
    // Left by writes of an earlier run that was killed while saving.
    const std::vector<std::string> stale = {P() + "/game/record_zeph903.tmp4242_0", P() + "/qksdk/QKStatis_Storage_Key.tmp4242_1",
                                            P() + "/.rd/record_zeph903.tmp4242_2",
                                            P() + "/prefs/playerprefs.json.tmp4242_3"};
    for (const auto& p : stale) QKSDK::Tools::QKTools::WriteAllText(p, "{\"__age");
    // A finished record whose name is the beginning of two leftovers' names: the cleaning must go
    // by the temporary suffix and leave this one alone.
    QKSDK::Tools::QKTools::WriteAllText(P() + "/game/record_zeph903", "{}");
    installCore();
    LogCapture cap;
    // The cleaning is done within this call. The fake core never reports a start here, yet the
    // leftovers are already gone.
    QKSdkMiddleware::initQksdk();
    for (const auto& p : stale) EXPECT_FALSE(std::filesystem::exists(p)) << p;
    EXPECT_EQ(QKSdkMiddleware::readFileSync("record_zeph903"), "{}");
    // Four leftovers, one in each of four folders, give four log entries.
    EXPECT_EQ(cap.count("unfinished temporary files"), 4u);
}

TEST_F(QKSdkMiddlewareTest, FilesGoToTheSdkStorageAndStayInTheirFolder) {
    // No core is installed and nothing was initialised: the lower-case file functions are not
    // guarded and do not need the SDK to be running.
    QKSdkMiddleware::writeFile("record_zeph903", std::string("{\"a\":1}"));
    EXPECT_EQ(QKSdkMiddleware::readFileSync("record_zeph903"), "{\"a\":1}");
    EXPECT_TRUE(std::filesystem::exists(P() + "/game/record_zeph903"));
    std::optional<std::string> got;
    bool called = false;
    QKSdkMiddleware::readFile("record_zeph903", [&](std::optional<std::string> t) {
        called = true;
        got = t;
    });
    // Checked right after the call, so the callback must have run before readFile returned.
    EXPECT_TRUE(called);
    EXPECT_EQ(got, "{\"a\":1}");
    // A zero byte and one above 127 would show up any handling of the data as text. The folder
    // "sub" is created by the write.
    QKSdkMiddleware::writeFile("sub/bytes.bin", Bytes{0, 200});
    EXPECT_EQ(QKSdkMiddleware::readFileByteSync("sub/bytes.bin"), (Bytes{0, 200}));
    QKSdkMiddleware::deleteFile("record_zeph903");
    // A missing text file gives nullopt over this bridge, where the Android bridge gives "".
    EXPECT_EQ(QKSdkMiddleware::readFileSync("record_zeph903"), std::nullopt);

    LogCapture cap;
    QKSdkMiddleware::writeFile("../escaped", std::string("x"));
    QKSdkMiddleware::writeFile("/tmp/abs-escape", std::string("x"));
    EXPECT_FALSE(std::filesystem::exists(P() + "/escaped"));
    // The name leads back to the file written above, which exists, but it is refused because it
    // climbs out of the folder on the way.
    EXPECT_EQ(QKSdkMiddleware::readFileSync("../game/sub/bytes.bin"), std::nullopt);
    // Two writes and one read were refused, with one entry each.
    EXPECT_EQ(cap.count("refused file name outside its folder"), 3u);
}

} // namespace

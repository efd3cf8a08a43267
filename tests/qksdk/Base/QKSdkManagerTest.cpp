// The SDK manager through the middleware and the native bridge: start, handshake and
// channel information, the reply queue, module loading, lifecycle notices, commands
// nobody answers, ad commands without an ad system, statistics and the command logs.
#include "tests/qksdk/Base/QKSdkManagerTestEnv.h"

#include "qksdk/Base/QKConstant.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Modules/QKModuleCDK.h"

#include <regex>

using namespace sdktest;
using QKSDK::Base::QKSdkManager;
using kestle::LogCapture;
using kestle::LogLevel;

namespace {

// Drives the SDK manager the way a game does: commands go in as JSON text, and the replies
// collected by the fixture are read back by command name. The usual order is configure(), start(),
// which loads the modules, and handshake(), which lets queued replies out; tests that leave out or
// delay a step check what is held back. Queued replies are sent by a periodic flush, so tests pump
// 7 frames, about 0.12 s, before they look. Modules and ad systems go into static registries and
// must be in place before start() looks for them. The text below answers a command that no
// listener takes.
const std::string kNotSupported = "kestle引擎暂未开通该功能，如要使用，请联系开发人员!";

// A channel module that starts asynchronously and never reports that it is configured.
struct StuckModule : QKSDK::Base::QKSdkModule {
    void OnInitModule() override {}
    // Does not call configSuccess(), so the start stays waiting until the time-out drops the
    // module or a test calls it by hand.
    void InitSDKModule() override {}
};
// A module that is not a channel module.
struct PlainModule : QKSDK::Base::QKModuleBase {
    // Reports success at once, so when this module is refused the cause is its base class and not
    // a time-out.
    void InitModule() override { configSuccess(true); }
    void OnInitModule() override {}
};
// Stands in for the channel simulation module in the load-order cases.
struct DemoModule : QKSDK::Base::QKSdkModule {
    void OnInitModule() override {}
};

TEST_F(ManagerTest, StartsThroughTheMiddlewareAndAnswersBaseInfoBeforeTheHandshake) {
    // The licence mode of 1 together with a text makes isShowLicenceInfo true. Nothing is set for
    // the age level, so that flag stays false.
    configure("QKModuleCDK", {{"s_sdk_cop_game_id", ""}, {"i_sdk_licence_info_mode", 1}, {"s_sdk_licence_info", "L-1"}});
    LogCapture cap;
    // Starts through the middleware instead of the fixture's start(), because isAllowStartGame()
    // on the next line is part of what is tested.
    QKSDK::Reflecter::QKSdkMiddleware::initQksdk();
    EXPECT_TRUE(QKSDK::Reflecter::QKSdkMiddleware::isAllowStartGame());
    EXPECT_TRUE(cap.contains("Base/QKSdkManager:init"));
    EXPECT_TRUE(cap.contains("QKSDK 初始化成功"));

    // Not queued: it arrives 0.05 s later although "/c/setVersion" has not been sent.
    send("/c/getBaseChannelInfo");
    // Two frames are 0.033 s, still short of the 0.05 s delay; the next two bring it to 0.067 s
    // and the reply is there.
    frames(2);
    EXPECT_TRUE(replies.empty());
    frames(2);
    ASSERT_EQ(replyCommands(), std::vector<std::string>{"/c/getBaseChannelInfoResult"});
    Json info = repliesTo("/c/getBaseChannelInfoResult")[0];
    // The JSON type keeps members in the order they were inserted, so this comparison checks the
    // order of the reply as well as its names.
    std::vector<std::string> keys;
    for (auto it = info.begin(); it != info.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"appName", "gameName", "gameId", "gameLanguage", "channelName",
                                              "isShowLicenceInfo", "licenceInfo", "isShowAgeLevelInfo", "ageLevelInfo",
                                              "isStartGameByTouch", "isSupportUserCloudStorage", "webglVersion"}));
    EXPECT_EQ(info["gameId"], "prj7"); // empty cop game id falls back to the project id
    EXPECT_EQ(info["isShowLicenceInfo"], true);
    EXPECT_EQ(info["licenceInfo"], "L-1");
    EXPECT_EQ(info["isShowAgeLevelInfo"], false);
    EXPECT_EQ(info["isStartGameByTouch"], true);
    EXPECT_TRUE(info["webglVersion"].is_number_integer());
}

TEST_F(ManagerTest, HandshakeAnswersTheChannelInformationMemberByMember) {
    configure("QKModuleCDK", {{"s_sdk_version", "3.1.0"},
                              {"s_sdk_app_version_name", "1.0.7"},
                              {"s_sdk_cop_channel_id", "ch9"},
                              {"o_sdk_pay_info", {{"rate", 10}}},
                              {"i_sdk_phone_vibrate", 1}});
    start();
    ASSERT_TRUE(started);
    // The record is changed after start() and before handshake(), because the channel information
    // is put together during the handshake.
    auto channel = QKSDK::Base::QKChannelInfo::getTypeInfo(QKSDK::Base::QKChannelInfo::Type::channel);
    channel->appName = "Hole";
    channel->isSupportVibrate = true;
    channel->isShareEnabled = true; // the SDK side keeps sharing off: the merged view says no
    handshake();

    auto infos = repliesTo("/c/channelInfoResult");
    ASSERT_EQ(infos.size(), 1u);
    const Json& j = infos[0];
    // Vibration is switched on in the configuration and in the channel record and comes out true.
    // Sharing is on only in the channel record and comes out false.
    const Json expected = {
        {"appName", "Hole"},
        {"cardType", 0},
        {"isPayEnabled", false},
        {"payInfo", {{"rate", 10}}},
        {"isShareEnabled", false},
        {"isSupportRecordShare", false},
        {"isSupportInstallShortcut", false},
        {"isSupportFollowOfficialAccount", false},
        {"isSupportFavoriteGuide", false},
        {"isSupportHeadlineImRank", false},
        {"isSupportLaunchReward", false},
        {"isSupportUserCloudStorage", false},
        {"qksdkVersion", "3.1.0"},
        {"packageVersion", "1.0.7"},
        {"copChannelId", "ch9"},
        {"copInfo", QKSDK::Base::QKCop::mergeJsonString()},
        {"uuid", QKSDK::Tools::QKUserDevice::uuid()},
        {"gameLanguage", "zh-cn"},
        {"isThirdExit", false},
        {"isAbout", false},
        {"isMoreGame", false},
        {"isQKMoreGame", false},
        {"sdcardPath", ""},
        {"isShowUrlAdIcon", false},
        {"cdkChannelId", ""},
        {"isJumpLeisureEnabled", false},
        {"isUseSdkRank", false},
        {"isSupportClipboardData", false},
        {"isSupportFindMinigames", false},
        {"findMinigamesImageUrl", ""},
        {"isSupportRecommendationBtn", false},
        {"is4399Watermark", false},
        {"referenceBannerHeight", 0},
        {"channelUserId", ""},
        {"isNewUser", false},
        {"loginDays", 0},
        {"isSupportChannelMoreGameBox", false},
        {"isSupportChannelBlockAd", false},
        {"isSupportJumpList", false},
        {"isSupportSubscribe", false},
        {"isSupportGridAd", false},
        {"isSupportVideoRank", false},
        {"customerServiceInfo", Json::array()},
        {"isSupportContentSecurityCheck", false},
        {"appIdOrPkgName", ""},
        {"isSupportVibrate", true},
        {"isSupportOpenUrl", false},
        {"isSupportUserInfo", false},
        {"webglVersion", 1},
    };
    // The table has 49 entries too, and the loop moves through both objects in step, so a longer
    // reply would run `e` past the end. A new member has to be added to the table at its place in
    // the order and to this count.
    ASSERT_EQ(j.size(), 49u);
    auto e = expected.begin();
    for (auto it = j.begin(); it != j.end(); ++it, ++e) {
        EXPECT_EQ(it.key(), e.key());
        EXPECT_EQ(it.value(), e.value()) << it.key();
    }
    // The game parses "copInfo" as text.
    EXPECT_TRUE(j["copInfo"].is_string());
    // "copInfo" is JSON text inside a JSON object, so it takes a second parse to reach its
    // members.
    EXPECT_TRUE(Json::parse(j["copInfo"].get<std::string>()).is_object());
}

// Replies keep the order of their commands, and a lifecycle notice queued between two commands
// keeps its place as well. The channel information comes last, because it is queued only when the
// version arrives.
TEST_F(ManagerTest, RepliesQueuedBeforeTheHandshakeReachTheGameInOrderAfterIt) {
    configure("QKModuleCDK");
    start();
    send("/c/jumpLeisureSubject", {{"n", 1}});
    send("/c/getAdvState", {{"advIds", {"a"}}, {"userData", "u"}});
    engine->setApplicationFocus(true);
    send("/c/jumpLeisureSubject", {{"n", 2}});
    // A full second covers many flushes, so what holds the replies back is the missing version and
    // not a flush that is still to come.
    frames(60);
    EXPECT_TRUE(replies.empty()); // held until the game has announced its version

    send("/c/setVersion");
    EXPECT_TRUE(replies.empty()); // the next flush sends them
    frames(7);
    EXPECT_EQ(replyCommands(), (std::vector<std::string>{"/c/jumpLeisureSubjectResult", "/c/getAdvStateResult",
                                                          "/c/lifeCycle", "/c/jumpLeisureSubjectResult",
                                                          "/c/channelInfoResult"}));
    auto unanswered = repliesTo("/c/jumpLeisureSubjectResult");
    // No module listens for this command, so it is answered with code 0 instead of leaving the
    // game without a reply.
    EXPECT_EQ(unanswered[0], (Json{{"code", 0}, {"msg", kNotSupported}}));
}

TEST_F(ManagerTest, LifecycleNoticesOnlyOnChanges) {
    configure("QKModuleCDK");
    start();
    handshake();
    replies.clear();
    // The first true counts as a change and the second does not; the same goes for the two false
    // values. Five calls therefore give three notices.
    for (bool focus : {true, true, false, false, true}) engine->setApplicationFocus(focus);
    frames(7);
    std::vector<std::string> states;
    for (const auto& d : repliesTo("/c/lifeCycle")) states.push_back(d["lifeCycle"].get<std::string>());
    EXPECT_EQ(states, (std::vector<std::string>{"onGameResume", "onGamePause", "onGameResume"}));
}

// A command that cannot be read has no usable name to answer to, so the log entry is its only
// trace and the reply list stays empty.
TEST_F(ManagerTest, UnreadableCommandsAreLoggedAndNotAnswered) {
    configure("QKModuleCDK");
    start();
    handshake();
    replies.clear();
    struct Case {
        std::string text;
        std::string reason;
    };
    // Each row fails at a certain check: the parse, the object type, the presence of "cmd", its
    // type, or the nesting depth. 1e400 counts as "not JSON" because the number does not fit a
    // double; 8000 nested arrays exceed the limit of 256 and have a reason of their own.
    const std::vector<Case> cases = {{"not json", "not JSON"},
                                     {"[1,2]", "not a JSON object"},
                                     {R"({"data":{}})", "no \"cmd\" member"},
                                     {R"({"cmd":5})", "\"cmd\" is not a text"},
                                     {R"({"cmd":"/c/x","data":{"x":1e400}})", "not JSON"},
                                     {R"({"cmd":"/c/x","data":)" + std::string(8000, '[') + std::string(8000, ']') + "}",
                                      "nested deeper than 256 levels"}};
    for (const auto& c : cases) {
        // A new capture for each row, since two rows share the reason "not JSON" and an earlier
        // line must not satisfy a later row.
        LogCapture cap;
        QKSDK::Reflecter::QKSdkMiddleware::request(c.text);
        EXPECT_TRUE(cap.contains("请求数据不合法: " + c.reason, LogLevel::Error)) << c.text;
    }
    frames(7);
    EXPECT_TRUE(replies.empty());
}

// Even with nothing to show ads, each command gets exactly one reply. The failed open returns
// advId, tag and userData as they were sent, so the game can tell which request failed.
TEST_F(ManagerTest, AdCommandsFailClearlyWithoutAnAdSystem) {
    configure("QKModuleCDK");
    start();
    handshake();
    QKSDK::Base::Ad::QKAdvManagerHost::setCurrent(nullptr); // the start installed the in-process one
    replies.clear();
    send("/c/openAdv", {{"advId", "video_revive"}, {"tag", "t1"}, {"userData", "ud"}});
    send("/c/closeAdv", {{"advId", "banner"}, {"closeType", 1}});
    send("/c/closeNativeAdv", {{"advId", "native"}});
    send("/c/clickNativeAdv", {{"advId", "native"}});
    send("/c/getAdvState", {{"advIds", {"a", "b"}}, {"userData", "u"}});
    frames(7);

    auto open = repliesTo("/c/openAdvResult");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]["code"], 0);
    // Searches for the constant inside the message instead of comparing the whole text, so the
    // message may carry more than the constant.
    EXPECT_NE(open[0]["msg"].get<std::string>().find(QKSDK::Base::QKConstant::ADV_SDK_IS_NOT_INIT), std::string::npos);
    EXPECT_EQ(open[0]["advId"], "video_revive");
    EXPECT_EQ(open[0]["tag"], "t1");
    EXPECT_EQ(open[0]["userData"], "ud");
    EXPECT_FALSE(open[0].contains("actualShowCount"));
    EXPECT_TRUE(repliesTo("/c/rewardAdvResult").empty()); // never a reward without an ad
    for (const char* reply : {"/c/closeAdvResult", "/c/closeNativeAdvResult", "/c/clickNativeAdvResult"}) {
        auto r = repliesTo(reply);
        ASSERT_EQ(r.size(), 1u) << reply;
        EXPECT_EQ(r[0]["code"], 0) << reply;
    }
    auto states = repliesTo("/c/getAdvStateResult");
    ASSERT_EQ(states.size(), 1u);
    const int noAd = QKSDK::Base::QKConstant::ADV_PRELOAD_STATE_NOAD;
    // Each requested id gets an entry of its own, even though there is no ad system to ask.
    EXPECT_EQ(states[0], (Json{{"states", {{"a", noAd}, {"b", noAd}}}, {"userData", "u"}}));
}

// An ad system that answers from a table.
struct TableAds : QKSDK::Base::Ad::QKAdvManagerHost {
    std::map<std::string, int> states;
    std::vector<std::string> calls;
    int starts = 0;
    void startWork() override { ++starts; }
    // Finishes within the call. The show count and the success have to be set before the callback
    // runs, because the replies to the game are built from this item: the 2 set here appears in
    // both the open and the reward reply.
    void openAdv(const std::string& advId, const Json& data, ItemCallback cb) override {
        calls.push_back("open:" + advId);
        auto item = std::make_shared<QKSDK::Base::Ad::QKAdvItem>(advId, data);
        item->actualShowCount = 2;
        item->openSuccess(Json::object());
        cb(item);
    }
    void closeAdv(const std::string& advId, bool user) override {
        // Keeps the flag in the recorded text, so the test can tell a close by the player from a
        // close by the SDK.
        calls.push_back("close:" + advId + (user ? ":user" : ":sdk"));
    }
    void clickAdv(const std::string& advId) override { calls.push_back("click:" + advId); }
    int getAdvPreloadState(const std::string& advId) override {
        auto it = states.find(advId);
        // An id that is not in the table counts as having no ad, which the test uses for "c".
        return it == states.end() ? QKSDK::Base::QKConstant::ADV_PRELOAD_STATE_NOAD : it->second;
    }
};

TEST_F(ManagerTest, AdCommandsGoToTheInstalledAdSystem) {
    auto ads = std::make_shared<TableAds>();
    ads->states = {{"a", QKSDK::Base::QKConstant::ADV_PRELOAD_STATE_READY},
                   {"b", QKSDK::Base::QKConstant::ADV_PRELOAD_STATE_LOADING}};
    // Installed before start(), which must then use this system and call its startWork() exactly
    // once.
    QKSDK::Base::Ad::QKAdvManagerHost::setCurrent(ads);
    configure("QKModuleCDK");
    start();
    EXPECT_EQ(ads->starts, 1);
    handshake();
    replies.clear();
    send("/c/getAdvState", {{"advIds", {"a", "b", "c"}}});
    send("/c/openAdv", {{"advId", "v"}, {"type", "video"}, {"rewardType", "coin"}, {"userData", "ud"}});
    send("/c/closeAdv", {{"advId", "banner"}, {"closeType", 1}});
    send("/c/closeNativeAdv", {{"advId", "n"}, {"tag", "nt"}});
    send("/c/clickNativeAdv", {{"advId", "n"}});
    frames(7);

    // "a" is ready (1), "b" is loading (2), and "c" is not in the table and gets 3. The command
    // had no userData, so the reply carries an empty text.
    EXPECT_EQ(repliesTo("/c/getAdvStateResult")[0], (Json{{"states", {{"a", 1}, {"b", 2}, {"c", 3}}}, {"userData", ""}}));
    // No tag was sent, so the reply uses the advId "v" as its tag. The type and the reward type
    // are passed back as given.
    EXPECT_EQ(repliesTo("/c/openAdvResult")[0], (Json{{"code", 1},
                                                      {"msg", "成功"},
                                                      {"advId", "v"},
                                                      {"tag", "v"},
                                                      {"userData", "ud"},
                                                      {"type", "video"},
                                                      {"rewardType", "coin"},
                                                      {"actualShowCount", 2}}));
    // One successful open leads to two replies. This one leaves out the type and the reward type,
    // which are found only in the open reply.
    EXPECT_EQ(repliesTo("/c/rewardAdvResult")[0], (Json{{"code", 1},
                                                        {"msg", "成功"},
                                                        {"advId", "v"},
                                                        {"tag", "v"},
                                                        {"actualShowCount", 2},
                                                        {"userData", "ud"}}));
    EXPECT_EQ(repliesTo("/c/closeNativeAdvResult")[0],
              (Json{{"code", 1}, {"msg", "成功"}, {"advId", "n"}, {"tag", "nt"}, {"userData", ""}}));
    // closeType 1 arrives as a close by the user, while the native close arrives as one by the
    // SDK. State queries do not appear, because getAdvPreloadState() records nothing.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"open:v", "close:banner:user", "close:n:sdk", "click:n"}));
}

TEST_F(ManagerTest, AdCommandsWaitForTheHandshake) {
    configure("QKModuleCDK");
    start();
    // The command is handled when it is sent and only its reply waits for the handshake. By the
    // time the ad listeners exist, the refusal is already in the queue.
    send("/c/openAdv", {{"advId", "v"}});
    handshake();
    // Before the version the ad listeners did not exist: nobody took the command.
    auto r = repliesTo("/c/openAdvResult");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (Json{{"code", 0}, {"msg", kNotSupported}}));
}

TEST_F(ManagerTest, CopChangesAfterTheHandshakeAreReported) {
    // This address is what makes isQKMoreGame true in the report checked at the end.
    configure("QKModuleCDK", {{"s_sdk_qk_more_game_url", "http://more"}});
    start();
    QKSDK::Base::QKCop::Instance().serviceJsonData(Json{{"b_x", "1"}}); // before: not reported
    handshake();
    EXPECT_TRUE(repliesTo("/c/copInfoResult").empty());
    // Only this second change leads to a report of its own, so the one copInfoResult must contain
    // b_y. Its value stays the text "2", as the b_ prefix does not convert to a number.
    QKSDK::Base::QKCop::Instance().serviceJsonData(Json{{"b_y", "2"}});
    frames(7);
    auto r = repliesTo("/c/copInfoResult");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["isShowUrlAdIcon"], false);
    EXPECT_EQ(r[0]["isQKMoreGame"], true);
    EXPECT_EQ(r[0]["isSupportJumpList"], false);
    EXPECT_EQ(Json::parse(r[0]["copInfo"].get<std::string>())["b_y"], "2");
}

// A usable command is a list made up of texts, starting with the event name. The first three are
// sent before a single flush, and their replies come back in the same order, so r[0] to r[2]
// belong to them one by one.
TEST_F(ManagerTest, PostTallisorAnswersWithTheStatisticsResult) {
    configure("QKModuleCDK");
    start();
    handshake();
    replies.clear();
    send("/c/postTallisor", Json::array({"levelStart", "L1", "", "0"}));
    send("/c/postTallisor", Json{{"not", "a list"}});
    // The event name is valid, but the number 5 makes the whole list unusable; it is not turned
    // into text.
    send("/c/postTallisor", Json::array({"levelStart", 5}));
    frames(7);
    auto r = repliesTo("/c/postTallisorResult");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], (Json{{"code", 1}, {"msg", "success"}}));
    // Not a list of texts: nothing reaches the statistics.
    EXPECT_EQ(r[1], (Json{{"code", 0}, {"msg", "failed"}}));
    EXPECT_EQ(r[2], (Json{{"code", 0}, {"msg", "failed"}}));
    // The list has the right form and gets past the check for texts, so this refusal depends on
    // the event name.
    send("/c/postTallisor", Json::array({"noSuchEvent", "x"})); // refused by the statistics
    frames(7);
    EXPECT_EQ(repliesTo("/c/postTallisorResult").back(), (Json{{"code", 0}, {"msg", "failed"}}));
}

TEST_F(ManagerTest, SecondInitDoesNotLoadModulesTwice) {
    configure("QKModuleCDK");
    start();
    start();
    // Both calls report a result although the second loads nothing. The single channelInfoResult
    // after the handshake shows that the version command did not gain a second listener either.
    EXPECT_EQ(startResults, 2);
    EXPECT_EQ(loadedModules(), (std::vector<std::string>{"QKModuleCDK", "QKModuleDefault"}));
    handshake();
    EXPECT_EQ(repliesTo("/c/channelInfoResult").size(), 1u);
}

TEST_F(ManagerTest, HandshakeAsksForTheLaunchRewardWhenTheChannelHasOne) {
    configure("QKModuleCDK");
    start();
    // Set before handshake(), which reads the flag to decide whether to ask for the reward.
    QKSDK::Base::QKChannelInfo::getTypeInfo(QKSDK::Base::QKChannelInfo::Type::channel)->isSupportLaunchReward = true;
    std::vector<Json> asked;
    auto listener = QKSDK::Event::QKEvent::makeCallBack([&](QKSDK::Event::QKEvent& e) { asked.push_back(e.param()); });
    QKSDK::Event::QKSDKEventDispatcher::getInstance().addEventListener("/sdk/checkLaunchReward", 1, listener);
    handshake();
    // Exactly one request is expected, with an empty object as its parameter.
    EXPECT_EQ(asked, std::vector<Json>{Json::object()});
    EXPECT_EQ(repliesTo("/c/channelInfoResult")[0]["isSupportLaunchReward"], true);
}

TEST_F(ManagerTest, ExitGameQuitsOnlyWhenNobodyTakesIt) {
    configure("QKModuleCDK");
    start();
    // The listener does nothing; being registered is enough for the command to count as taken, and
    // then the application must not quit.
    auto listener = QKSDK::Event::QKEvent::makeCallBack([](QKSDK::Event::QKEvent&) {});
    QKSDK::Event::QKSDKEventDispatcher::getInstance().addEventListener("/c/exitGame", 1, listener);
    QKSdkManager::ExitGame();
    EXPECT_FALSE(kestle::Application::quitRequested());
    // With the listener gone, the same call has to ask the application to quit. The taken case
    // comes first, while quitRequested() is still false.
    QKSDK::Event::QKSDKEventDispatcher::getInstance().removeEvent("/c/exitGame");
    QKSdkManager::ExitGame();
    EXPECT_TRUE(kestle::Application::quitRequested());
}

// A channel module that names an ad module class.
struct AdChannelModule : QKSDK::Base::QKSdkModule {
    std::string adType;
    void OnInitModule() override {}
    std::string getAdvMainType() override { return adType; }
};

TEST_F(ManagerTest, AdModuleTypesOfTheLoadedChannelModules) {
    // Returns a factory that holds its own copy of the type name, because the registry calls it
    // later, during start(), when the argument of make() no longer exists.
    auto make = [](std::string type) {
        return [type] {
            auto m = std::make_shared<AdChannelModule>();
            m->adType = type;
            return m;
        };
    };
    QKSDK::Base::QKModuleRegistry::registerModule("QKModuleA", make("QKAdvA"));
    QKSDK::Base::QKModuleRegistry::registerModule("QKModuleB", make("NotAnAdModule"));
    QKSDK::Base::QKModuleRegistry::registerModule("QKModuleC", make("QKAdvC"));
    // Only the names of modules A and C are registered as ad types, so "NotAnAdModule" from module
    // B is left out of the result.
    QKSDK::Base::Ad::QKAdvBase::registerAdvType("QKAdvA", nullptr);
    QKSDK::Base::Ad::QKAdvBase::registerAdvType("QKAdvC", nullptr);
    configure("QKModuleC,QKModuleB,QKModuleA");
    start();
    // The result follows the configured list C, B, A and not the order of registration, so QKAdvC
    // comes before QKAdvA.
    EXPECT_EQ(QKSdkManager::getAllAdvBaseTypes(), (std::vector<std::string>{"QKAdvC", "QKAdvA"}));
}

// ---- module loading ------------------------------------------------------------------

struct OrderCase {
    // `list` is the raw text of the configuration, with commas between names. `loaded` is the full
    // result in order, including QKModuleDefault, which the lists need not name.
    std::string list;
    std::vector<std::string> loaded;
    std::vector<std::string> warnings;
};

// Each row runs as a test of its own with a new fixture, so the rows need no reset between them.
class ModuleOrderTest : public ManagerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ModuleOrderTest, LoadsInThePreferredThenConfiguredOrder) {
    QKSDK::Base::QKModuleRegistry::registerModule("QKModuleDemo", [] { return std::make_shared<DemoModule>(); });
    QKSDK::Base::QKModuleRegistry::registerModule("QKModulePlain", [] { return std::make_shared<PlainModule>(); });
    const auto& c = GetParam();
    configure(c.list);
    LogCapture cap;
    start();
    EXPECT_TRUE(started) << c.list;
    EXPECT_EQ(loadedModules(), c.loaded) << c.list;
    for (const auto& w : c.warnings) EXPECT_TRUE(cap.contains(w, LogLevel::Warning)) << c.list << ": " << w;
    // The order leaves out names that are not registered but keeps QKModulePlain, which is refused
    // only when it is loaded. For "QKModulePlain,QKModuleCDK" two modules are loaded and the order
    // has three names, hence the extra 1.
    EXPECT_EQ(QKSdkManager::moduleLoadOrder(c.list, {"QKModuleDefault"}).size(),
              c.loaded.size() + (c.list.find("QKModulePlain") != std::string::npos ? 1 : 0));
}

// Starts with a blank that follows the module name. An empty name between two commas therefore
// gives a message with two blanks after "Module".
const std::string kDoesNotExist = " does not exist in config, please check out the package configuration";

// QKModuleDemo is loaded before QKModuleCDK whichever of them is listed first, and a name listed
// twice is loaded once. QKModuleDefault is loaded in each row, even for an empty list.
INSTANTIATE_TEST_SUITE_P(
    Lists, ModuleOrderTest,
    ::testing::Values(
        OrderCase{"QKModuleDemo,QKModuleCDK", {"QKModuleDemo", "QKModuleCDK", "QKModuleDefault"}, {}},
        OrderCase{"QKModuleCDK,QKModuleDemo", {"QKModuleDemo", "QKModuleCDK", "QKModuleDefault"}, {}},
        OrderCase{"QKModuleCDK,QKModuleVivo", {"QKModuleCDK", "QKModuleDefault"}, {"Module QKModuleVivo" + kDoesNotExist}},
        OrderCase{"QKModuleNope", {"QKModuleDefault"}, {"Module QKModuleNope" + kDoesNotExist}},
        OrderCase{"QKModuleCDK,,QKModuleDefault,QKModuleCDK", {"QKModuleCDK", "QKModuleDefault"}, {"Module " + kDoesNotExist}},
        // Pieces are not trimmed.
        OrderCase{"QKModuleCDK, QKModuleDemo", {"QKModuleCDK", "QKModuleDefault"}, {"Module  QKModuleDemo" + kDoesNotExist}},
        OrderCase{"", {"QKModuleDefault"}, {"There are not module_list in config, please check out the package configuration"}},
        OrderCase{"QKModulePlain,QKModuleCDK", {"QKModuleCDK", "QKModuleDefault"}, {}}));

TEST_F(ManagerTest, NonChannelModuleIsRefused) {
    QKSDK::Base::QKModuleRegistry::registerModule("QKModulePlain", [] { return std::make_shared<PlainModule>(); });
    configure("QKModulePlain");
    LogCapture cap;
    start();
    // Logged as an error, while a name that is not registered gives only a warning. In both cases
    // loading goes on and ends with the default module.
    EXPECT_TRUE(cap.contains("Module QKModulePlain is illegal", LogLevel::Error));
    EXPECT_EQ(loadedModules(), std::vector<std::string>{"QKModuleDefault"});
}

TEST_F(ManagerTest, ModuleThatNeverFinishesIsDroppedAfterTheTimeOut) {
    std::shared_ptr<StuckModule> stuck;
    // The factory also leaves a pointer in `stuck`, so the module stays alive after the manager
    // has dropped it and can report late further down.
    QKSDK::Base::QKModuleRegistry::registerModule("QKModuleStuck", [&] { return stuck = std::make_shared<StuckModule>(); });
    QKSdkManager::moduleLoadTimeoutSeconds = 2.0f;
    configure("QKModuleStuck,QKModuleCDK");
    LogCapture cap;
    start();
    EXPECT_FALSE(started);
    frames(100); // 1.7 s
    EXPECT_FALSE(started);
    // Modules are loaded one after another: QKModuleCDK is not in the list while the module before
    // it is still waiting.
    EXPECT_EQ(loadedModules(), std::vector<std::string>{"QKModuleStuck"});
    // 130 frames in all are about 2.17 s, past the limit of 2 s. The stuck module leaves the list,
    // the other two are loaded, and the start is reported.
    frames(30); // past 2 s
    EXPECT_TRUE(started);
    EXPECT_EQ(startResults, 1);
    EXPECT_TRUE(cap.contains("Module QKModuleStuck was not configured within 2 s", LogLevel::Error));
    EXPECT_EQ(loadedModules(), (std::vector<std::string>{"QKModuleCDK", "QKModuleDefault"}));

    // Configured too late: logged, not loaded again, and the start is not reported twice.
    stuck->configSuccess(true);
    EXPECT_TRUE(cap.contains("module configured after its time-out, not used: QKSDK::Modules::QKModuleStuck::QKModuleStuck",
                             LogLevel::Warning));
    EXPECT_EQ(startResults, 1);
    EXPECT_EQ(loadedModules(), (std::vector<std::string>{"QKModuleCDK", "QKModuleDefault"}));
}

// ---- logs ----------------------------------------------------------------------------

TEST_F(ManagerTest, CommandLogsSplitTrafficAndKeepTheirCap) {
    configure("QKModuleCDK");
    start();
    auto& m = manager();
    // Both lists are emptied after start(), so that only the three commands below and their
    // replies are compared.
    m.communicationLogList.clear();
    m.otherLogList.clear();
    send("/c/getBaseChannelInfo");
    send("/c/setVersion");
    send("/c/jumpLeisureSubject");
    frames(7);
    auto texts = [](const std::deque<Json>& log) {
        std::vector<std::string> out;
        // The "log" member is itself the JSON text of a command or reply and needs a parse of its
        // own before its name can be read.
        for (const auto& e : log) out.push_back(Json::parse(e["log"].get<std::string>())["cmd"].get<std::string>());
        return out;
    };
    // The base information and the version exchange go into this list, other commands into the
    // communication list. The base information reply stands before "/c/setVersion" although no
    // frame ran between the two commands: a reply is logged when it is made, not when it reaches
    // the game.
    EXPECT_EQ(texts(m.otherLogList), (std::vector<std::string>{"/c/getBaseChannelInfo", "/c/getBaseChannelInfoResult",
                                                               "/c/setVersion", "/c/channelInfoResult"}));
    EXPECT_EQ(texts(m.communicationLogList),
              (std::vector<std::string>{"/c/jumpLeisureSubject", "/c/jumpLeisureSubjectResult"}));
    // regex_match needs the whole text to fit, so the time must look like 2024/01/31-08:05:09 with
    // nothing before or after it.
    EXPECT_TRUE(std::regex_match(m.otherLogList.front()["time"].get<std::string>(),
                                 std::regex(R"(\d{4}/\d{2}/\d{2}-\d{2}:\d{2}:\d{2})")));

    // The communication list already holds two entries, and the five lines make seven. With a cap
    // of 3 the four oldest go, leaving line2 to line4.
    QKSdkManager::logCapacity = 3;
    LogCapture cap;
    for (int i = 0; i < 5; ++i) QKSdkManager::CacheCommunicationLog("line" + std::to_string(i));
    ASSERT_EQ(m.communicationLogList.size(), 3u);
    EXPECT_EQ(m.communicationLogList.front()["log"], "line2");
    EXPECT_EQ(m.communicationLogList.back()["log"], "line4");
    EXPECT_EQ(cap.count("communicationLogList is full"), 1u); // one warning, not one per line
}

TEST_F(ManagerTest, IdsAndCodesNeverReachTheLogsInTheClear) {
    configure("QKModuleCDK");
    LogCapture cap;
    start();
    handshake();
    const std::string uuid = QKSDK::Tools::QKUserDevice::uuid();
    // An empty id would be found in any text and a very short one could turn up by chance, so the
    // searches below need an id of some length.
    ASSERT_GT(uuid.size(), 6u);
    send("/c/useCdkey", {{"userId", "player-0042"}, {"cdkStr", "GIFT-7788-XYZ"}});
    // Sends a reply that also contains the code, so that the logs are checked in both directions,
    // from the game and to it.
    QKSDK::Modules::QKModuleCDK::QKModuleCDK::reply(std::nullopt, Json{{"cdkStr", "GIFT-7788-XYZ"}, {"items", 3}});
    frames(7);
    // Makes sure the reply that carries the id was really sent before the logs are searched for
    // it.
    ASSERT_FALSE(repliesTo("/c/channelInfoResult").empty());
    EXPECT_EQ(repliesTo("/c/channelInfoResult")[0]["uuid"], uuid); // the game gets it
    // Each value is looked for in the captured log output and in both lists kept by the manager,
    // as a command passes through all of these.
    for (const std::string& secret : {uuid, std::string("player-0042"), std::string("GIFT-7788-XYZ")}) {
        EXPECT_EQ(cap.count(secret), 0u) << secret;
        for (const auto* log : {&manager().communicationLogList, &manager().otherLogList})
            for (const auto& e : *log) EXPECT_EQ(e["log"].get<std::string>().find(secret), std::string::npos) << secret;
    }
    // "GIFT-7788-XYZ" keeps its first two and last two characters with three stars between them.
    // Finding this form shows that the command was logged with the code masked and not simply left
    // out.
    EXPECT_TRUE(cap.contains("GI***YZ"));
}

} // namespace

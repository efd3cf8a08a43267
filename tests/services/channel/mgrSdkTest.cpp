// The channel services over the real command road: remote configuration onto cop_db,
// the channel information, every reply reaching its message, the senders' payloads,
// the later-message queue and the exit road.
#include "tests/services/channel/ChannelFixture.h"

#include "framework/event/BASE_MSG.h"

#include <functional>

using namespace channel_test;

namespace {

// Builds a complete channel reply. The copInfo value is inserted as it is, whatever its JSON type,
// so a test can pass one the game cannot use. The mixed-case appName makes the lower-casing of
// h5_channel visible.
Json channelInfo(const Json& copInfo) {
    Json d = Json::object();
    d["isThirdExit"] = false;
    d["isShareEnabled"] = true;
    d["isSupportRecordShare"] = true;
    d["ageLevelInfo"] = "8+";
    d["appName"] = "DouYin";
    d["uuid"] = "user-123456";
    d["copInfo"] = copInfo;
    return d;
}

} // namespace

// The type of the field decides the conversion, not the type of the value sent. A text that is no
// number becomes 0, while a value of the wrong JSON type is refused: the field keeps its value and
// a warning names it.
TEST_F(ChannelTest, RemoteConfigurationConvertsEachFieldTypeAndRefusesBadValues) {
    Messages msgs({"SDK_COP_CHANGED"});
    // Set beforehand so that the refused value has something to leave untouched; the warning
    // checked further down shows that it was refused.
    db::cop_db::isShareEnabled = true;
    Json cop = {
        {"ad_inst_cd", "2.5"},            // float from text
        {"b_show_result_ui", "1"},        // int from text
        {"gold_rain_count", 7},           // int from a number
        {"gold_rain_cd", "abc"},          // int that does not parse -> 0
        {"ad_banner_switchs", "1;3"},     // int list
        {"alert_cds_main", "3;0;;x"},     // parts that do not parse -> 0
        {"share_mode", ""},               // empty text -> empty list
        {"url_notice", "https://n"},      // text
        {"s_kefu_text", 12},              // text must be a string: refused
        {"isThirdExit", true},            // bool
        {"isShareEnabled", 1},            // bool must be a boolean: refused
        {"isAbout", "true"},              // refused
        {"ad_btn_mode", nullptr},         // null: refused
        {"B_SHOW_UPGRADE_SUCCESS_UI", "1"},  // differs in case from a field: ignored
        {"i_preload_res", "1"},           // no field: kept in COP_INFO only
    };
    // copInfo travels as JSON text inside the JSON reply, hence the dump.
    channel->reply("/c/copInfoResult", {{"copInfo", cop.dump()}});

    EXPECT_FLOAT_EQ(db::cop_db::ad_inst_cd, 2.5f);
    EXPECT_EQ(db::cop_db::b_show_result_ui, 1);
    EXPECT_EQ(db::cop_db::gold_rain_count, 7);
    EXPECT_EQ(db::cop_db::gold_rain_cd, 0);
    EXPECT_EQ(db::cop_db::ad_banner_switchs, (std::vector<int32_t>{1, 3}));
    // "3;0;;x" splits into four parts: 3, 0, an empty one and x. The last two become 0 and keep
    // their places, so the list has four entries, not two.
    EXPECT_EQ(db::cop_db::alert_cds_main, (std::vector<int32_t>{3, 0, 0, 0}));
    EXPECT_TRUE(db::cop_db::share_mode.empty());
    EXPECT_EQ(db::cop_db::url_notice, "https://n");
    EXPECT_EQ(db::cop_db::s_kefu_text, "");
    EXPECT_TRUE(db::cop_db::isThirdExit);
    EXPECT_TRUE(db::cop_db::isShareEnabled);
    EXPECT_FALSE(db::cop_db::isAbout);
    EXPECT_EQ(db::cop_db::ad_btn_mode, 0);
    // Names are matched case by case, so the upper-case key does not reach this field.
    EXPECT_EQ(db::cop_db::b_show_upgrade_success_ui, 0);
    for (const char* f : {"s_kefu_text", "isShareEnabled", "isAbout", "ad_btn_mode"})
        EXPECT_TRUE(log().contains(std::string("解析cop字段[") + f + "]失败", kestle::LogLevel::Warning)) << f;
    // A key without a field is still readable in the kept document, as the text it was sent as.
    EXPECT_EQ(mgrSdk::COP_INFO.value("i_preload_res", ""), "1");
    // The ad manager rebuilt its tables from the new values.
    EXPECT_FLOAT_EQ(mgrAdv::advCnf[AdvType::interstitial].deltaTime, 2.5f);
    EXPECT_EQ(msgs.count("SDK_COP_CHANGED"), 1u);
}

// A bad document must not undo the last good one, and listeners are told all the same, so nothing
// that waits for the message hangs.
TEST_F(ChannelTest, RemoteConfigurationThatDoesNotParseChangesNothingButStillAnnounces) {
    Messages msgs({"SDK_COP_CHANGED"});
    channel->reply("/c/copInfoResult", {{"copInfo", R"({"b_show_result_ui":"0"})"}});
    // The built-in default is 1, so a 0 that survives below shows that the old value was kept and
    // not replaced by the default.
    ASSERT_EQ(db::cop_db::b_show_result_ui, 0);

    // The first is not JSON at all; the second is valid JSON but an array, where an object of
    // fields is needed.
    for (const char* bad : {"{not json", "[1,2]"}) {
        channel->reply("/c/copInfoResult", {{"copInfo", bad}});
        EXPECT_TRUE(log().contains(std::string("hot fix cop [") + bad + "] error:", kestle::LogLevel::Error)) << bad;
    }
    EXPECT_EQ(db::cop_db::b_show_result_ui, 0);
    EXPECT_EQ(mgrSdk::COP_INFO.value("b_show_result_ui", ""), "0"); // the previous document stays
    EXPECT_EQ(log().count("---> hotfixAdvPointCnf"), 3u);             // ad tables rebuilt each time
    // One announcement for the good document and one for each of the two bad ones.
    EXPECT_EQ(msgs.count("SDK_COP_CHANGED"), 3u);
}

TEST_F(ChannelTest, ChannelInformationSetsFlagsAndTheRemoteConfigurationOverridesThem) {
    Messages msgs({"SDK_COP_CHANGED"});
    mgrSdk::setVersion();
    EXPECT_EQ(channel->count("/c/setVersion"), 1u);
    // The command carries no data, which the channel records as null.
    EXPECT_TRUE(channel->last("/c/setVersion").is_null());
    EXPECT_FALSE(mgrSdk::isChnResult);

    // The channel says sharing is on and the remote text says it is off. The remote text must be
    // applied second, or its false would be overwritten.
    channel->reply("/c/channelInfoResult", channelInfo(R"({"isShareEnabled":false,"b_show_result_ui":"0"})"));
    EXPECT_TRUE(mgrSdk::isChnResult);
    EXPECT_TRUE(db::cop_db::isSupportRecordShare);
    EXPECT_FALSE(db::cop_db::isShareEnabled); // the remote key wins over the channel's flag
    EXPECT_EQ(db::cop_db::b_show_result_ui, 0);
    EXPECT_EQ(db::cop_db::ageLevelInfo, "8+");
    EXPECT_EQ(mgrSdk::h5_channel, "douyin");
    EXPECT_EQ(mgrSdk::uuid, "user-123456");
    // Channel flags and remote values arrive together and are announced once, not once for each
    // source.
    EXPECT_EQ(msgs.count("SDK_COP_CHANGED"), 1u);
}

// A copInfo that is not a text would fail the strict read and leave start-up waiting.
TEST_F(ChannelTest, ChannelInformationWithAnUnusableCopInfoStillCompletesStartUp) {
    // In turn: an empty text, a reply without the member, an object where a text belongs, and a
    // number. The null only marks the second case; the loop erases the member for it.
    const std::vector<Json> cases = {Json(""), Json(nullptr), Json::object({{"b_show_result_ui", "0"}}), Json(5)};
    for (const auto& cop : cases) {
        // Put back for each case, since the flag left by the one before would make the check pass
        // by itself.
        mgrSdk::isChnResult = false;
        db::cop_db::resetDefaults();
        Messages msgs({"SDK_COP_CHANGED"});
        Json info = channelInfo(cop);
        if (cop.is_null()) info.erase("copInfo");
        channel->reply("/c/channelInfoResult", info);
        EXPECT_TRUE(mgrSdk::isChnResult) << cop.dump();
        // The object case holds "b_show_result_ui": "0", so a 1 here also shows that an object is
        // not applied as if it were text.
        EXPECT_EQ(db::cop_db::b_show_result_ui, 1) << cop.dump(); // built-in default
        EXPECT_TRUE(db::cop_db::isShareEnabled) << cop.dump();   // the channel's flags still apply
        EXPECT_EQ(msgs.count("SDK_COP_CHANGED"), 1u) << cop.dump();
        // Only the object and the number are reported as errors; an empty or absent copInfo is
        // treated as having no remote values.
        if (!cop.is_string() && !cop.is_null()) {
            EXPECT_TRUE(log().contains("copInfo is not a text", kestle::LogLevel::Error)) << cop.dump();
        }
    }
}

// No reply is given here: in a debug build, sending the version is enough to finish the start-up.
TEST_F(ChannelTest, DebugBuildCompletesStartUpWhenTheVersionIsSent) {
    build_config::DEBUG_MODE = true;
    mgrSdk::setVersion();
    EXPECT_TRUE(mgrSdk::isChnResult);
    EXPECT_TRUE(log().contains("---> debug模式"));
}

TEST_F(ChannelTest, BaseChannelInformationIsKept) {
    mgrSdk::getBaseChannelInfo();
    EXPECT_TRUE(channel->last("/c/getBaseChannelInfo").is_null());
    // Asking alone stores nothing; the value exists only once the reply has been read.
    EXPECT_FALSE(mgrSdk::baseChannelInfo);
    channel->reply("/c/getBaseChannelInfoResult", {{"gameName", "黑洞"}, {"isStartGameByTouch", true}});
    ASSERT_TRUE(mgrSdk::baseChannelInfo);
    EXPECT_EQ(mgrSdk::baseChannelInfo->gameName, "黑洞");
    EXPECT_TRUE(mgrSdk::baseChannelInfo->isStartGameByTouch);
}

// Every reply path with a message: payload and delivery (at once, or at the next pump).
TEST_F(ChannelTest, EachReplyReachesItsMessage) {
    // nextPump tells the two kinds of delivery apart: false means the message is out before
    // reply() returns, true means it waits for QKEventDispatcher::Update(). An empty check means
    // that only the arrival matters.
    struct Case {
        const char* cmd;
        Json data;
        const char* message;
        bool nextPump;
        std::function<void(const std::any&)> check;
    };
    // Builds a check that compares a std::string payload. It keeps only the pointer, which is fine
    // for the literals used in the table.
    auto text = [](const char* want) {
        return [want](const std::any& p) { EXPECT_EQ(std::any_cast<std::string>(p), want); };
    };
    // Success is not always code 1. The shortcut install succeeds with 2, the shortcut state with
    // 0, and the launch reward is announced with 0. A share reply that has no code at all counts
    // as failed.
    const std::vector<Case> cases = {
        {"/c/shareGameVideoResult", {{"code", 1}, {"userData", "v"}}, "SDK_VIDEO_SHARE_SUC", false, text("v")},
        {"/c/shareGameVideoResult", {{"code", 0}, {"userData", "v"}}, "SDK_VIDEO_SHARE_FAIL", false, text("v")},
        {"/c/installShortcutResult", {{"code", 2}, {"userData", "s"}}, "SDK_INSTALL_SHORTCUT_SUC", false, text("s")},
        {"/c/getShortcutStateResult", {{"code", 0}, {"state", 1}, {"bHasPrompt", true}}, "SDK_GET_SHORTCUT_STATE_SUC",
         false, [](const std::any& p) { EXPECT_TRUE(std::any_cast<ShortcutState>(p).bHasPrompt); }},
        {"/c/shareResult", {{"code", 1}, {"userData", "none"}}, "SDK_SHARE_SUC", false, text("none")},
        {"/c/shareResult", {{"msg", "x"}, {"userData", "none"}}, "SDK_SHARE_FAIL", false, text("none")},
        {"/c/queryShareResult", {{"code", 1}, {"result", 4}}, "SDK_QUERY_SHARE_RESULT", true,
         [](const std::any& p) { EXPECT_EQ(std::any_cast<SdkStruct::R_QueryShareResult>(p).result, 4); }},
        {"/c/openJumpResult", {{"code", 1}, {"type", "single"}, {"jumpInfo", {{{"index", "g1"}, {"rewards", {{2, 5}}}}}}},
         "SDK_OPEN_JUMP_RESULT", false,
         [](const std::any& p) {
             // The cast needs the exact type the sender put into the message; a different one
             // throws.
             auto r = std::any_cast<SdkStruct::R_openJumpGame>(p);
             ASSERT_EQ(r.jumpInfo.size(), 1u);
             EXPECT_EQ(r.jumpInfo[0].index, "g1");
         }},
        {"/c/jumpOtherGameResult", {{"code", 1}, {"userData", "j"}}, "SDK_JUMP_GAME_SUC", false,
         [](const std::any& p) { EXPECT_EQ(std::any_cast<Json>(p), "j"); }},
        {"/c/getFollowOfficialAccountState", {{"code", 1}, {"state", "1"}}, "MSG_FOLLOW_OFFICAL_ACCOUNT_STATE_CHANGED",
         true, [](const std::any& p) { EXPECT_TRUE(std::any_cast<bool>(p)); }},
        {"/c/getFollowOfficialAccountState", {{"code", 1}, {"state", "0"}}, "MSG_FOLLOW_OFFICAL_ACCOUNT_STATE_CHANGED",
         true, [](const std::any& p) { EXPECT_FALSE(std::any_cast<bool>(p)); }},
        {"/c/addGameToMyFavorite", {{"code", 1}}, "ADD_FAVORITE_SUCCESS", true, nullptr},
        {"/c/launchRewardResult", {{"code", 0}}, "SDK_LAUNCH_REWARD_RESULT", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.data.dump());
        // A new recorder for each case, so a message that occurs in two rows is counted once in
        // each.
        Messages msgs({c.message});
        channel->reply(c.cmd, c.data);
        if (c.nextPump) {
            // Still nothing before the pump: this is what separates a queued message from one sent
            // at once.
            EXPECT_EQ(msgs.count(c.message), 0u);
            QKEventDispatcher::Update();
        }
        ASSERT_EQ(msgs.count(c.message), 1u);
        if (c.check) c.check(msgs.payloads[0]);
    }
    // Some replies also leave a flag behind. The launch reward, the install with code 2 and the
    // shortcut state of 1 from the table have set these three.
    EXPECT_TRUE(mgrSdk::bLaunchRewardEnter);
    EXPECT_TRUE(mgrSdk::isInstallShortcut());
    EXPECT_TRUE(db::cop_db::isSupportInstallShortcut);
}

// The counterpart of the table above. For the shortcut state the failing code is 1, so the reply
// with code 1 and state 0 stays silent, yet it still turns the support flag off.
TEST_F(ChannelTest, RepliesThatAnnounceNothingOnFailure) {
    Messages msgs({"SDK_INSTALL_SHORTCUT_SUC", "SDK_OPEN_JUMP_RESULT", "SDK_JUMP_GAME_SUC",
                   "MSG_FOLLOW_OFFICAL_ACCOUNT_STATE_CHANGED", "ADD_FAVORITE_SUCCESS"});
    channel->reply("/c/installShortcutResult", {{"code", 0}, {"msg", "denied"}});
    channel->reply("/c/openJumpResult", {{"code", 0}, {"type", "single"}, {"msg", "empty"}});
    channel->reply("/c/jumpOtherGameResult", {{"code", 0}, {"msg", "no"}});
    channel->reply("/c/getFollowOfficialAccountState", {{"code", 0}, {"state", "1"}});
    channel->reply("/c/addGameToMyFavorite", {{"code", 0}});
    channel->reply("/c/getShortcutStateResult", {{"code", 1}, {"state", 0}});
    // Pumped so that a message wrongly queued for later would show up before the list is checked.
    QKEventDispatcher::Update();
    EXPECT_TRUE(msgs.names.empty());
    EXPECT_FALSE(mgrSdk::isInstallShortcut());
    EXPECT_FALSE(db::cop_db::isSupportInstallShortcut);
    // Only the failed install tells the player; the other failures pass without a toast.
    EXPECT_EQ(toasts(), std::vector<std::string>{"添加桌面失败~"});
    EXPECT_TRUE(log().contains("添加到桌面失败:denied", kestle::LogLevel::Warning));
    EXPECT_TRUE(log().contains("互推列表获取失败：single empty", kestle::LogLevel::Error));
}

TEST_F(ChannelTest, FollowReplyThanksAndAsksForTheState) {
    mgrSdk::followOfficialAccount("f");
    EXPECT_EQ(channel->last("/c/followOfficialAccount"), Json({{"userData", "f"}}));
    // Two replies but one thank-you: code 0 shows no toast.
    channel->reply("/c/followOfficialAccountResult", {{"code", 1}});
    channel->reply("/c/followOfficialAccountResult", {{"code", 0}});
    EXPECT_EQ(toasts(), std::vector<std::string>{"谢谢关注"});
    auto asks = channel->sentOf("/c/getFollowOfficialAccountState");
    // The size is asserted first because asks[1] is read next.
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[1], Json({{"userData", ""}}));
}

// The payload of each sender, member by member and in order.
TEST_F(ChannelTest, SendersWriteTheirPayloads) {
    // data is compared with the dumped text, so member order and number format count: the 120
    // passed to recordGameVideo has to appear as 120.0. A command without data dumps as null,
    // which is not the same as an empty object.
    struct Case {
        std::function<void()> call;
        const char* cmd;
        const char* data;
    };
    const std::vector<Case> cases = {
        {[] { mgrSdk::recordGameVideo("start", 120); }, "/c/recorderGameVideo", R"({"action":"start","durationTime":120.0})"},
        {[] { mgrSdk::installShortcut("u"); }, "/c/installShortcut", R"({"userData":"u"})"},
        {[] { mgrSdk::getShortcutState("u"); }, "/c/getShortcutState", R"({"userData":"u"})"},
        {[] { mgrSdk::openAdvancedSetting(); }, "/c/openAdvancedSetting", "null"},
        {[] { mgrSdk::thirdExitGame(); }, "/c/exitGame", "null"},
        {[] { mgrSdk::share("none"); }, "/c/openShare",
         R"({"title":null,"content":null,"imagePath":null,"url":null,"userData":"none"})"},
        {[] { mgrSdk::queryShare(); }, "/c/queryShare", "null"},
        {[] { mgrSdk::openJump("single", 6); }, "/c/openJump", R"({"gameIndex":"zeph903","type":"single","count":6})"},
        {[] { mgrSdk::jumpOtherGame("g2", "banner", "ud"); }, "/c/jumpOtherGame",
         R"({"gameIndex":"g2","type":"banner","userData":"ud"})"},
        {[] { mgrSdk::vibrate("short"); }, "/c/phoneVibrate", R"({"type":"short","intensity":"light","userData":null})"},
        {[] { mgrSdk::openMoreWonderful(); }, "/c/jumpLeisureSubject", "{}"},
        {[] { mgrSdk::setHeadlineIMRankData("120", 0, 0, "none"); }, "/c/setHeadlineIMRankData",
         R"({"dataType":0,"value":"120","priority":0,"userData":"none"})"},
        {[] { mgrSdk::getHeadlineIMRankData("month", "", "排名", "default", 0, "none"); }, "/c/getHeadlineIMRankData",
         R"({"rankType":"month","dataType":0,"relationType":"default","suffix":"","rankTitle":"排名","userData":"none"})"},
        {[] { mgrSdk::AddGameToMyFavorite("c", 2, "u"); }, "/c/addGameToMyFavorite",
         R"({"typeId":2,"content":"c","userData":"u"})"},
        {[] { mgrSdk::navigateLaunchRewardScene(); }, "/c/navigateLaunchRewardScene", R"({"userData":""})"},
    };
    // last(cmd) looks up the newest command of that name, so commands sent by earlier rows do not
    // disturb a later one.
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(channel->last(c.cmd).dump(), c.data) << c.cmd;
    }
    // Counts commands of every name, so an unknown action must send nothing at all, not just no
    // recording command.
    const size_t before = channel->sent.size();
    mgrSdk::recordGameVideo("pause", 120); // only start and stop are sent
    EXPECT_EQ(channel->sent.size(), before);
}

// Entry 0 of some_function switches sharing and entry 9 the rewarded jump; sharing also needs
// isShareEnabled. A list too short to hold an entry means off: the last row has nine entries, so
// index 9 does not exist and the jump stays off.
TEST_F(ChannelTest, ShareSwitchesReadTheRemoteList) {
    struct Case {
        bool shareEnabled;
        std::vector<int32_t> someFunction;
        bool canShare;
        bool canRewardJump;
    };
    const std::vector<Case> cases = {
        {true, {1}, true, false},
        {false, {1}, false, false},
        {true, {}, false, false},
        {true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, false, true},
        {true, {1, 0, 0, 0, 0, 0, 0, 0, 0}, true, false},
    };
    for (const auto& c : cases) {
        db::cop_db::isShareEnabled = c.shareEnabled;
        db::cop_db::some_function = c.someFunction;
        EXPECT_EQ(mgrSdk::canShare(), c.canShare) << ::testing::PrintToString(c.someFunction);
        EXPECT_EQ(mgrSdk::canRewardJumpOtherGame(), c.canRewardJump) << ::testing::PrintToString(c.someFunction);
    }
}

TEST_F(ChannelTest, VideoShareNeedsAFinishedRecordingOfFiveSeconds) {
    // While a recording is still running the call is dropped without a toast, even though the
    // stored length of 30 s would be enough.
    mgrVideoRecorder::isStartRecording = true;
    mgrVideoRecorder::lastRecordVideoTime = 30;
    mgrSdk::shareVideo("u", "t");
    EXPECT_EQ(channel->count("/c/shareGameVideo"), 0u);
    EXPECT_TRUE(toasts().empty());

    mgrVideoRecorder::isStartRecording = false;
    // With the recording over, 4 s is refused with a toast and 5 s is accepted, so the limit
    // includes 5.
    mgrVideoRecorder::lastRecordVideoTime = 4;
    mgrSdk::shareVideo("u", "t");
    EXPECT_EQ(channel->count("/c/shareGameVideo"), 0u);
    EXPECT_EQ(toasts(), std::vector<std::string>{"视频分享失败"});
    EXPECT_TRUE(log().contains("录屏时长不够!"));

    mgrVideoRecorder::lastRecordVideoTime = 5;
    // Sharing uses up the finished recording: the state goes back to PRE_RECORD with the request,
    // before any reply has come.
    mgrVideoRecorder::recordStatus = mgrVideoRecorder::RECORD_STATUS::RECORD_FINISH;
    mgrSdk::shareVideo("u", "t");
    EXPECT_EQ(channel->last("/c/shareGameVideo").dump(), R"({"userData":"u","videoTag":"t"})");
    EXPECT_EQ(mgrVideoRecorder::recordStatus, mgrVideoRecorder::RECORD_STATUS::PRE_RECORD);
}

// A debug build gives itself the success message after a delay, so no scripted reply is needed.
// The plain share has the shorter delay and is answered first although it was called second.
TEST_F(ChannelTest, DebugBuildAnswersItsOwnShares) {
    build_config::DEBUG_MODE = true;
    Messages msgs({"SDK_VIDEO_SHARE_SUC", "SDK_SHARE_SUC"});
    mgrVideoRecorder::lastRecordVideoTime = 10;
    mgrSdk::shareVideo("v", "t");
    mgrSdk::share("s");
    runFrames(33); // 0.55 s
    EXPECT_EQ(msgs.names, std::vector<std::string>{"SDK_SHARE_SUC"});
    // 63 frames in total are 1.05 s, which passes the video share's delay; at 33 frames only the
    // plain share had been answered.
    runFrames(30); // past 1 s
    EXPECT_EQ(msgs.names, (std::vector<std::string>{"SDK_SHARE_SUC", "SDK_VIDEO_SHARE_SUC"}));
    EXPECT_EQ(std::any_cast<std::string>(msgs.payloads[1]), "v");
    EXPECT_EQ(toasts(), std::vector<std::string>{"[debug]:视频分享成功"});
}

// ---- exit ----------------------------------------------------------------------------

class ExitTest : public ChannelTest {
protected:
    // The base SetUp has to run first, because its resetWorld removes any dialog and would drop
    // the one installed here. This dialog only records its text and keeps both answers, so nothing
    // is decided until a test calls one.
    void SetUp() override {
        ChannelTest::SetUp();
        channel_alert::setDialog([this](const std::string& desc, channel_alert::Action yes, channel_alert::Action no) {
            dialogs.push_back(desc);
            onYes = std::move(yes);
            onNo = std::move(no);
        });
    }
    void TearDown() override {
        // A "main" package left loaded would let the exit dialog open in a test that expects it to
        // be missing.
        wexa::Package::removeAllPackages();
        ChannelTest::TearDown();
    }
    // Loads an empty package under the name exitGame looks for; having it loaded is one of the
    // conditions for the confirmation.
    static void loadMainPackage() { ASSERT_TRUE(wexa::Package::addPackageFromText(R"({"name":"main","items":[]})", "main_")); }
    std::vector<std::string> dialogs;
    // Empty until a dialog has opened, so tests assert on dialogs before they call either one.
    channel_alert::Action onYes, onNo;
};

// Neither the channel information nor the package is set up here: on this road the command goes
// out without them and without asking the player.
TEST_F(ExitTest, ChannelThatExitsItselfGetsTheCommand) {
    db::cop_db::isThirdExit = true;
    mgrSdk::exitGame();
    EXPECT_EQ(channel->count("/c/exitGame"), 1u);
    EXPECT_TRUE(dialogs.empty());
}

// Each call fails one condition: first the channel information, then the package. The open mark
// must stay false, or the exit would remain blocked once both are there.
TEST_F(ExitTest, ConfirmationWaitsForChannelInformationAndTheDialogPackage) {
    mgrSdk::exitGame(); // no channel information yet
    mgrSdk::isChnResult = true;
    mgrSdk::exitGame(); // "main" not loaded
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(mgrSdk::bExitPanelPoped);
    EXPECT_EQ(channel->count("/c/exitGame"), 0u);
}

TEST_F(ExitTest, BackTwiceOpensOneConfirmationAndEachAnswerClosesIt) {
    mgrSdk::isChnResult = true;
    loadMainPackage();
    mgrSdk::exitGame();
    // The second call finds the confirmation already open and adds no other; two dialogs would
    // give two answers to one exit.
    mgrSdk::exitGame();
    ASSERT_EQ(dialogs, std::vector<std::string>{"要离开游戏了吗？"});
    EXPECT_TRUE(mgrSdk::bExitPanelPoped);
    onNo();
    EXPECT_FALSE(mgrSdk::bExitPanelPoped);
    EXPECT_EQ(channel->count("/c/exitGame"), 0u);

    // A third call opens a new dialog, which shows that "no" really cleared the mark. Only "yes"
    // then sends the exit command.
    mgrSdk::exitGame();
    ASSERT_EQ(dialogs.size(), 2u);
    onYes();
    EXPECT_FALSE(mgrSdk::bExitPanelPoped);
    EXPECT_EQ(channel->count("/c/exitGame"), 1u);
    EXPECT_TRUE(log().contains("退出游戏"));
}

TEST_F(ExitTest, WithoutADialogPanelNothingStaysMarkedOpen) {
    // Takes away the recording dialog that SetUp installed, so the request passes every condition
    // and then finds nobody to show it.
    channel_alert::setDialog(nullptr);
    mgrSdk::isChnResult = true;
    loadMainPackage();
    mgrSdk::exitGame();
    // A mark left on here would make every later exit look like a second press, and no
    // confirmation could open again.
    EXPECT_FALSE(mgrSdk::bExitPanelPoped);
    EXPECT_TRUE(log().contains("no dialog panel is installed", kestle::LogLevel::Error));
}

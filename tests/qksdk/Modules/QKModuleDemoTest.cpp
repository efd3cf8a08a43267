// The demo channel's command answers: capability flags, replies, recording bounds,
// time-change checks, dialogs and the stored shortcut marker.
#include "tests/qksdk/Modules/QKModuleDemoTestEnv.h"

#include "qksdk/Base/QKChannelInfo.h"
#include "qksdk/Tools/QKStorageManager.h"

namespace {

using Json = nlohmann::ordered_json;
using QKSDK::UI::QKUiDriver;
using sdktest::DemoTest;

TEST_F(DemoTest, SetsTheChannelCapabilitiesAndBecomesTheStorageBackEnd) {
    // Written before create(), because the expected names must already be in the configuration
    // when the module is made; this one key fills both appName and channelName.
    writeLocalConfig({{"s_sdk_channel_name", "desk"}});
    create();
    auto ch = QKSDK::Base::QKChannelInfo::getTypeInfo(QKSDK::Base::QKChannelInfo::Type::channel);
    EXPECT_EQ(ch->appName, "desk");
    EXPECT_EQ(ch->channelName, "desk");
    EXPECT_TRUE(ch->isLoginEnabled && ch->isSupportHeadlineImRank && ch->isSupportLaunchReward && ch->isSupportUserInfo &&
                ch->isShareEnabled && ch->isSupportRecordShare && ch->isPayEnabled && ch->isSupportVibrate &&
                ch->isSupportOpenUrl && ch->isSupportFollowOfficialAccount && ch->isSupportFavoriteGuide &&
                ch->isSupportInstallShortcut);
    EXPECT_FALSE(ch->isSupportJumpList);
    // The module is held as a QKModuleBase and the delegate as a QKStorageInterface. The cast
    // brings both to the same interface type, since two bases of one object can have different
    // addresses.
    EXPECT_EQ(QKSDK::Tools::QKStorageManager::currentDelegate().get(),
              dynamic_cast<QKSDK::Tools::QKStorageInterface*>(module.get()));
}

// Replies that need no dialog, exactly as sent.
TEST_F(DemoTest, AnswersEachCommandWithItsSimulatedReply) {
    create();
    // The inputs are chosen for their edges: " v1 " comes back trimmed and also fills the missing
    // tag, the number 7 as userData is answered with an empty text, the 3 among the advIds is
    // skipped, and null data is answered with defaults. The cases share one module, so a command
    // that changes its state can affect those after it.
    struct Case {
        const char* cmd;
        const char* data;
        const char* reply;
    } cases[] = {
        {"/c/openAdv", R"({"advId":" v1 ","userData":"u"})",
         R"(/c/openAdvResult {"advId":"v1","tag":"v1","userData":"u","type":"","rewardType":"","code":1,"msg":"成功"})"},
        {"/c/closeAdv", R"({"userData":"u"})", R"(/c/closeAdvResult {"code":1,"msg":"成功","advId":"","userData":"u"})"},
        {"/c/closeNativeAdv", R"({"advId":"n"})", R"(/c/closeNativeAdvResult {"code":1,"msg":"成功","advId":"n","userData":""})"},
        {"/c/openShare", R"({"userData":"s"})", R"(/c/shareResult {"code":1,"msg":"success","userData":"s"})"},
        {"/c/queryShare", "null", R"(/c/queryShareResult {"code":1,"msg":"success","result":1,"userData":""})"},
        {"/c/getFollowOfficialAccountState", R"({"userData":"f"})",
         R"(/c/getFollowOfficialAccountState {"code":1,"state":"2","userData":"f"})"},
        {"/c/followOfficialAccount", R"({"type":"x"})", R"(/c/followOfficialAccountResult {"code":1,"type":"x","userData":""})"},
        {"/c/postTallisor", R"(["commonEvent","1"])", R"(/c/postTallisorResult {"code":1,"msg":"success"})"},
        {"/c/phoneVibrate", R"({"type":"short","intensity":"light","userData":7})",
         R"(/c/phoneVibrateResult {"code":1,"msg":"success","type":"short","intensity":"light","userData":""})"},
        {"/c/getAdvState", R"({"advIds":["a",3,"b"]})", R"(/c/getAdvStateResult {"code":1,"states":{"a":1,"b":1},"userData":""})"},
        {"/c/getAdvState", "null", R"(/c/getAdvStateResult {"code":1,"states":{},"userData":""})"},
        {"/c/getUserInfoMsg", "{}",
         R"(/c/getUserInfoMsgResult {"code":1,"msg":"success","userData":"","userInfo":{"avatarUrl":"https://picsum.photos/id/64/128/128","gender":"未知","nickName":"username123"}})"},
        {"/c/jumpOtherGame", R"({"gameIndex":"3"})",
         R"(/c/jumpOtherGameResult {"gameIndex":"3","type":"reward","userData":"","code":0,"msg":"this game is not exists"})"},
        {"/c/useCdkey", R"({"cdkStr":"X","userId":"u"})", R"(/c/useCdkey {"code":1,"data":[{"goodsid":"2","count":1000}]})"},
        {"/c/recorderGameVideo", R"({"action":"jump"})",
         R"(/c/recorderGameVideoResult {"code":0,"msg":"模拟失败","action":"jump","type":""})"},
    };
    for (const auto& c : cases) {
        // Uses ask() and not askText(), because a command may cause more than one reply, as
        // openAdv does with its reward; just the first is compared here.
        auto r = ask(c.cmd, Json::parse(c.data));
        ASSERT_FALSE(r.empty()) << c.cmd;
        EXPECT_EQ(r[0].path + " " + r[0].data.dump(), c.reply) << c.cmd << " " << c.data;
        // These replies are expected with lineUp set, unlike the cloud storage reply tested below.
        EXPECT_TRUE(r[0].lineUp) << c.cmd;
    }
}

TEST_F(DemoTest, AnAdWithoutDebugModeRewardsAtOnce) {
    create();
    auto r = ask("/c/openAdv", {{"advId", "v"}, {"tag", "t"}});
    // The ad result and the reward both arrive within the one dispatch, with no button or frame
    // between them. The tag sent is kept, where a missing one is filled from advId.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].path, "/c/rewardAdvResult");
    EXPECT_EQ(r[1].data.dump(), R"({"advId":"v","tag":"t","userData":"","code":1,"msg":"成功"})");
}

TEST_F(DemoTest, DebugModeAsksThroughADialogAndFailureSendsNoReward) {
    writeLocalConfig({{"i_debug_mode", 1}});
    create();
    // With debug mode on, the dispatch itself sends nothing. The reply comes with the button
    // press, so it is read from host and not from the copy ask() returned.
    EXPECT_TRUE(ask("/c/openAdv", {{"advId", "v"}}).empty()); // nothing before a button
    EXPECT_TRUE(QKUiDriver::IsShown("请求advId:v"));
    ASSERT_TRUE(QKUiDriver::PressButton("失败"));
    ASSERT_EQ(host->replies.size(), 1u);
    EXPECT_EQ(host->replies[0].data["code"], 0);
    EXPECT_EQ(host->replies[0].data["msg"], "失败");

    // ask() clears the recorded replies first, so the two counted below belong to this ad alone:
    // its result, then its reward.
    ask("/c/openAdv", {{"advId", "w"}});
    ASSERT_TRUE(QKUiDriver::PressButton("成功"));
    ASSERT_EQ(host->replies.size(), 2u);
    EXPECT_EQ(host->replies[1].path, "/c/rewardAdvResult");
}

TEST_F(DemoTest, LoginAnswersWithTextCodes) {
    create();
    // The codes are texts, not numbers, and the order matters: the login in between turns "0" into
    // "1" and sets the channelUserId, which must then show both in the reply and in the shared
    // channel info.
    EXPECT_EQ(askText("/c/userIsLogin", "{}"), R"(/c/userIsLoginResult {"code":"0","channelUserId":""})");
    EXPECT_EQ(askText("/c/userLogin", "{}"), R"(/c/userLoginResult {"code":"1"})");
    EXPECT_EQ(askText("/c/userIsLogin", "{}"), R"(/c/userIsLoginResult {"code":"1","channelUserId":"demo_channelUserId"})");
    EXPECT_EQ(QKSDK::Base::QKChannelInfo::getTypeInfo(QKSDK::Base::QKChannelInfo::Type::channel)->channelUserId,
              "demo_channelUserId");
}

// Recording durations against the bounds, both ends inclusive.
TEST_F(DemoTest, RecordingStopChecksItsDuration) {
    create();
    // Code 4 is a recording that counts, 0 one that does not. Without a type 3000 to 300000 ms
    // pass, so 2999 and 300001 fail; type "2" raises the lower bound to 15000 ms, so 14999 fails.
    struct Case {
        int64_t ms;
        const char* type;
        int code;
    } cases[] = {{300000, "", 4}, {300001, "", 0}, {3000, "", 4}, {2999, "", 0}, {15000, "2", 4}, {14999, "2", 0}};
    for (const auto& c : cases) {
        // A new start sets the point the next stop measures from. Without it the clock advances of
        // the earlier cases would add up and push the later ones past the upper bound.
        ask("/c/recorderGameVideo", {{"action", "start"}});
        kestle::Clock::advance(std::chrono::milliseconds(c.ms));
        auto r = ask("/c/recorderGameVideo", {{"action", "stop"}, {"type", c.type}});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].data["code"], c.code) << c.ms << " type " << c.type;
        EXPECT_EQ(r[0].data["action"], "stop");
    }
    // The clock has not moved since the 14999 ms case, so this stop fails as well; its message
    // names the type "2" bounds, 15 s and 300 s.
    EXPECT_EQ(ask("/c/recorderGameVideo", {{"action", "stop"}, {"type", "2"}})[0].data["msg"],
              "录屏时间不得低于15s或超过300s");
}

TEST_F(DemoTest, VideoShareNeedsASuccessfulRecording) {
    create();
    EXPECT_EQ(askText("/c/shareGameVideo", R"({"userData":"v"})"),
              R"(/c/shareGameVideoResult {"code":0,"msg":"failed:no video","userData":"v"})");
    ask("/c/recorderGameVideo", {{"action", "stop"}}); // measured from 1970: fails
    EXPECT_EQ(ask("/c/shareGameVideo")[0].data["code"], 0);
    // A failed stop left nothing to share. The 5 s recorded now lie between the 3 s and 300 s
    // bounds, so the same share command succeeds.
    ask("/c/recorderGameVideo", {{"action", "start"}});
    kestle::Clock::advance(std::chrono::seconds(5));
    ask("/c/recorderGameVideo", {{"action", "stop"}});
    EXPECT_EQ(ask("/c/shareGameVideo")[0].data["code"], 1);
}

TEST_F(DemoTest, TimeChangeReportsAChangeFromTheFourthCheck) {
    create();
    // The answer depends on how often this module was asked, while the clock stands still. Checks
    // 1 to 3 return the clock's own time; from the fourth the server time lies 400000 ms back,
    // more than the 300000 ms limit, and so counts as a change.
    for (int i = 1; i <= 5; ++i) {
        auto r = ask("/c/checkTimeChange");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].data["bChange"], i > 3) << i;
        EXPECT_EQ(r[0].data["serverTime"], i > 3 ? kNowMs - 400000 : kNowMs) << i;
        EXPECT_EQ(r[0].data["timeDeferenceLimit"], 300000);
    }
}

TEST_F(DemoTest, ShortcutStateFollowsTheStoredMarkerAcrossRuns) {
    create();
    // State 1 is the answer before the shortcut is installed, 3 the one after.
    EXPECT_EQ(ask("/c/getShortcutState")[0].data["state"], 1);
    ask("/c/installShortcut", {{"userData", "d"}});
    EXPECT_EQ(askText("/c/getShortcutState", "{}"),
              R"(/c/getShortcutStateResult {"code":1,"state":3,"bHasPrompt":false,"userData":""})");
    // A later run: a new module over the same preferences.
    module.reset();
    // The dispatcher and the storage manager are shared instances that outlive the module.
    // Resetting both leaves the stored preferences as the carrier of state 3 into the new run.
    QKSDK::Event::QKSDKEventDispatcher::getInstance().reset();
    QKSDK::Tools::QKStorageManager::ResetInstanceForTests();
    create();
    EXPECT_EQ(ask("/c/getShortcutState")[0].data["state"], 3);
}

TEST_F(DemoTest, JumpsMarkRewardedGamesAndShowADialog) {
    create();
    auto r = ask("/c/jumpOtherGame", {{"gameIndex", "2"}, {"userData", "j"}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].data.dump(), R"({"gameIndex":"2","type":"reward","userData":"j","code":1,"msg":"success"})");
    EXPECT_EQ(r[1].path, "/c/jumpOtherGameRewardResult");
    EXPECT_TRUE(QKUiDriver::IsShown("Game_2"));
    auto list = ask("/c/openJump", {{"count", 3}})[0].data;
    // gameIndex counts from 1 and the list from 0: the jump to game "2" marks entry 1, and entry 0
    // stays unreceived.
    EXPECT_EQ(list["jumpInfo"][0]["bReceived"], false);
    EXPECT_EQ(list["jumpInfo"][1]["bReceived"], true);
    EXPECT_EQ(list["count"], 3);
    EXPECT_EQ(ask("/c/openJump", {{"type", "single"}})[0].data["jumpInfo"].size(), 1u);
}

TEST_F(DemoTest, CashierAndLaunchRewardReplyOnlyWhenPressed) {
    create();
    // Opening the cashier shows the dialog and sends nothing; the reply, with an empty shopId for
    // the missing one, follows the press.
    EXPECT_TRUE(ask("/c/openPay", {{"payId", "p1"}, {"userData", "u"}}).empty());
    EXPECT_TRUE(QKUiDriver::IsShown("购买:p1"));
    ASSERT_TRUE(QKUiDriver::PressButton("确定"));
    ASSERT_EQ(host->replies.size(), 1u);
    EXPECT_EQ(host->replies[0].data.dump(),
              R"({"code":1,"msg":"success","payId":"p1","shopId":"","userData":"u"})");

    // This event is dispatched directly and not through ask(), which would have cleared the
    // replies, so the cashier's reply is removed by hand before the empty check.
    host->replies.clear();
    QKSDK::Event::QKSDKEventDispatcher::getInstance().dispatchEvent("/sdk/checkLaunchReward", Json::object());
    ASSERT_TRUE(QKUiDriver::PressButton("取消"));
    EXPECT_TRUE(host->replies.empty());
    // Cancelling sent nothing, so the dialog is opened again by command. Its button reads 确认, not
    // the cashier's 确定, and PressButton is given that text.
    ask("/c/navigateLaunchRewardScene");
    ASSERT_TRUE(QKUiDriver::PressButton("确认"));
    ASSERT_EQ(host->replies.size(), 1u);
    EXPECT_EQ(host->replies[0].path, "/c/launchRewardResult");
}

TEST_F(DemoTest, CloudStorageRepliesPromptly) {
    create();
    auto r = ask("/c/setUserCloudStorage", {{"data", "abc"}});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FALSE(r[0].lineUp);
    EXPECT_EQ(ask("/c/getUserCloudStorage")[0].data["data"], "abc");
    // A set without data stores an empty text in place of "abc"; it does not keep the old value.
    ask("/c/setUserCloudStorage", Json::object());
    EXPECT_EQ(ask("/c/getUserCloudStorage")[0].data["data"], "");
}

} // namespace

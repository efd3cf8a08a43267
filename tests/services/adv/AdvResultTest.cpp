// Ad requests and their results end to end: mgrAdv -> SdkBridge -> QKSdkMiddleware ->
// Android bridge -> the Java double of the channel SDK, and its replies back as engine
// messages. Music and item regeneration are real (mgrSound's music source, the
// regenerating items of the progress state).
#include "tests/services/adv/AdvFixture.h"

#include "services/adv/AdvNativePanels.h"

#include "framework/config/build_config.h"
#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/mgrSound.h"
#include "framework/view/ViewServiceHooks.h"
#include "framework/record/FileRecord.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Audio.h"
#include "platform/kestle/GameObject.h"
#include "progress/mAutoIncreaseItem.h"
#include "progress/mgrGame.h"

using namespace advtest;

// Drives ad requests through the manager with a scripted phone answer and checks what each result
// does to shared state: the music source, the regenerating item, the counts per point, the open
// requests and the engine messages. A test sets `answer` or sends a reply by hand, then steps
// frames, because replies take effect in a later frame and not inside the dispatch. SetUp leaves
// music and regeneration running, so both the pause and the resume can be seen. BusLog keeps
// message names and payloads in arrival order, so an index into one fits the other.
class AdvResult : public AdvFixture {
protected:
    void SetUp() override {
        AdvFixture::SetUp();
        // Item 3 is the one regenerating item here. regenPaused() looks up the same id, so the two
        // have to change together.
        loadTables(Json::parse(R"({
          "item_db": {"3": {"id": "3", "initCount": 2}},
          "auto_increase_db": {"3": {"itemId": "3", "maxAmount": 5, "increaseCount": 1, "increaseDelta": 300,
                                     "bAdPause": true}}})"));
        // A ratio of 100 passes on every draw from 1 to 100, so dispatching ad_video without
        // ignoring the check does not hang on chance. The count of 5 leaves room for the showings
        // in a test.
        db::cop_db::ad_video_ratios = {100};
        db::cop_db::ad_video_counts = {5};
        createManager();
        // Has to follow the cop_db lists and createManager(): it builds the point table from those
        // lists, and before its first run a point with a count key is refused as having no count
        // left.
        mgrAdv::hotfixCop();

        // Music playing, as mgrSound leaves it after playMusic.
        auto* music = kestle::GameObject::create("bgm_main.wav");
        auto* src = music->addComponent<kestle::AudioSource>();
        src->clip = kestle::AudioClip::make("bgm_main", 0);
        src->play();
        // The manager's handle and musicSrc refer to the same component, so a pause made through
        // mgrSound shows up in musicSrc->isPlaying().
        mgrSound::musicAudioSource = kestle::Handle<kestle::AudioSource>(src);
        mgrSound::lastMusicName = "bgm_main.wav";
        musicSrc = src;

        // Built by hand and not attached to a game object, so onCreated() is called explicitly
        // here.
        regen = std::make_unique<mAutoIncreaseItem>();
        regen->onCreated();
        regen->m_data.set("3", {});
    }
    void TearDown() override {
        // Destroyed before the base teardown, while everything the base fixture set up still
        // stands.
        regen.reset();
        AdvFixture::TearDown();
    }
    // True only for a stored non-zero value; a missing entry and a stored 0 both read as not
    // paused.
    bool regenPaused() {
        auto* p = regen->m_dataPaused.find("3");
        return p && *p != 0;
    }
    kestle::AudioSource* musicSrc = nullptr;
    std::unique_ptr<mAutoIncreaseItem> regen;
};

// Follows one video through its two halves: the dispatch pauses music and regeneration at once,
// and the answer, one step later, resumes them, counts the showing and sends the reward message.
TEST_F(AdvResult, RewardedVideoFromDispatchToShowSuccess) {
    mgrGame::usingModeId = 7;
    // Code 1 is success; the 2 is the show count, which comes back in the reward's actualShowCount
    // in place of the 0 that was sent.
    answer = [](const Json& openAdv) { return std::vector<std::string>{openAdvResult(openAdv, 1, 2)}; };
    BusLog bus({"ADV_SHOW_SUC", "ADV_SHOW_FAIL", "SDK_VIDEO_VISIBLE"});
    std::optional<std::string> savedAtReward;
    // Reads the record inside the handler. Read after the step, a record saved too late would look
    // just the same.
    QKEventDispatcher::RegisterCommonEvent("ADV_SHOW_SUC", [&](const std::any&) {
        savedAtReward = FileRecord::getData(mgrAdv::KEY_ADV_DATA);
    });

    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_video", "skin_12", false, false, std::vector<std::string>{"100", "200"}));
    auto sent = commands("/c/openAdv");
    ASSERT_EQ(sent.size(), 1u);
    // Compared as text, so key order counts too. userData is itself JSON text inside the command,
    // hence the escaped quotes, and the last argument of the dispatch travels as
    // multitonRewardMsg.
    EXPECT_EQ(sent[0].dump(),
              R"({"cmd":"/c/openAdv","data":{"advId":"unit_video","userData":"{\"advName\":\"ad_video\",\"param\":\"skin_12\",\"bClick\":false,\"actualShowCount\":0}","tag":"video_tag","multitonRewardMsg":["100","200"]}})");
    // No frame has run since the dispatch, so the pause cannot depend on the phone's answer.
    EXPECT_FALSE(musicSrc->isPlaying());
    EXPECT_TRUE(mgrAdv::bSoundPaused);
    EXPECT_TRUE(regenPaused());
    EXPECT_EQ(bus.names, std::vector<std::string>{"SDK_VIDEO_VISIBLE"});
    EXPECT_EQ(mgrAdv::pendingRequests(), 1);

    step(); // the phone's answer arrives
    // On success the closing SDK_VIDEO_VISIBLE, with payload false, comes ahead of ADV_SHOW_SUC.
    // On failure the order is the other way round.
    EXPECT_EQ(bus.names, (std::vector<std::string>{"SDK_VIDEO_VISIBLE", "SDK_VIDEO_VISIBLE", "ADV_SHOW_SUC"}));
    EXPECT_EQ(std::any_cast<bool>(bus.payloads[1]), false);
    auto got = bus.advData("ADV_SHOW_SUC");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].advName, "ad_video");
    EXPECT_EQ(got[0].param, "skin_12");
    EXPECT_EQ(got[0].actualShowCount, 2);
    EXPECT_EQ(savedAtReward, R"({"ad_video":1})"); // counted and saved before the reward message
    EXPECT_EQ(mgrAdv::advData["ad_video"], 1);
    EXPECT_TRUE(musicSrc->isPlaying());
    EXPECT_FALSE(mgrAdv::bSoundPaused);
    EXPECT_FALSE(regenPaused());
    EXPECT_EQ(mgrAdv::pendingRequests(), 0);
    EXPECT_TRUE(log().contains("广告弹出成功:ad_video"));

    // Statistics: the request ("2") before the command, the showing after the answer.
    auto t = tallies();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], Json::parse(R"(["videoPointEvent","video_tag","2","0"])"));
    EXPECT_EQ(t[1], Json::parse(R"(["commonEvent","video_tag","7","0","0"])"));
}

// A result counts only while a request is open for it, and the first final result closes that
// request. A reply with no request, or a second copy of one, therefore finds nothing to answer.
TEST_F(AdvResult, UnsolicitedOrRepeatedResultsGrantNothing) {
    BusLog bus({"ADV_SHOW_SUC", "ADV_SHOW_FAIL"});
    // Has the shape of a real command's data, with a known unit and readable user data, so what it
    // lacks is an open request.
    Json forged = Json::parse(R"({"advId":"unit_video",
        "userData":"{\"advName\":\"ad_video\",\"param\":null,\"bClick\":false,\"actualShowCount\":0}"})");
    runtime->channel()->reply(openAdvResult(forged, 1));
    step();
    EXPECT_EQ(bus.count("ADV_SHOW_SUC"), 0u);
    EXPECT_TRUE(mgrAdv::advData.empty());
    EXPECT_TRUE(log().contains("answers no open request; ignored", kestle::LogLevel::Warning));

    // One request answered twice: one reward.
    answer = [](const Json& openAdv) {
        return std::vector<std::string>{openAdvResult(openAdv, 1), openAdvResult(openAdv, 1)};
    };
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_video"));
    step();
    EXPECT_EQ(bus.count("ADV_SHOW_SUC"), 1u);
    EXPECT_EQ(mgrAdv::advData["ad_video"], 1);

    // Two requests of one point in flight: each answered once, both honoured.
    answer = [](const Json& openAdv) { return std::vector<std::string>{openAdvResult(openAdv, 1)}; };
    // Both requests carry the same point and parameter, so their user data is identical text. Each
    // answer must close one of them and leave the other open.
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_free", "a", true));
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_free", "a", true));
    step();
    // The log has run since the start of the test: one reward from the doubled answer and two from
    // this pair make 3.
    EXPECT_EQ(bus.count("ADV_SHOW_SUC"), 3u);
}

// A failed showing must undo the same pauses as a successful one, but it grants nothing, uses up
// no count and ends with a toast for the player.
TEST_F(AdvResult, FailureResumesMusicAndRegenerationAndTellsThePlayer) {
    BusLog bus({"ADV_SHOW_SUC", "ADV_SHOW_FAIL", "SDK_VIDEO_VISIBLE", "UI_SHOW_TIP"});
    answer = [](const Json& openAdv) { return std::vector<std::string>{openAdvResult(openAdv, 0)}; };
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_video", std::nullopt, true));
    ASSERT_FALSE(musicSrc->isPlaying());
    ASSERT_TRUE(regenPaused());
    step();
    EXPECT_TRUE(musicSrc->isPlaying());
    EXPECT_FALSE(mgrAdv::bSoundPaused);
    EXPECT_FALSE(regenPaused());
    EXPECT_EQ(bus.advData("ADV_SHOW_FAIL").size(), 1u);
    // ADV_SHOW_FAIL goes out before the closing SDK_VIDEO_VISIBLE, and the toast comes last.
    // Listeners that depend on this order would notice a change.
    EXPECT_EQ(bus.names,
              (std::vector<std::string>{"SDK_VIDEO_VISIBLE", "ADV_SHOW_FAIL", "SDK_VIDEO_VISIBLE", "UI_SHOW_TIP"}));
    // Payload 2 belongs to the second SDK_VIDEO_VISIBLE, the one that ends the showing.
    EXPECT_EQ(std::any_cast<bool>(bus.payloads[2]), false);
    EXPECT_EQ(std::any_cast<std::string>(bus.payloads[3]), "广告播放失败.");
    EXPECT_TRUE(mgrAdv::advData.empty());
    EXPECT_EQ(mgrAdv::pendingRequests(), 0);
}

// Codes other than 0 and 1 are logged and otherwise ignored: no message, no resume, and the
// request stays open for the result that settles it.
TEST_F(AdvResult, UnknownCodesKeepTheRequestOpenUntilItsFinalResult) {
    struct Case {
        int finalCode;
        size_t successes, failures;
    };
    // Code 1 has to end in one success and no failure, code 0 in one failure and no success.
    for (Case c : {Case{1, 1, 0}, Case{0, 0, 1}}) {
        SCOPED_TRACE(c.finalCode);
        log().clear();
        // Counts would carry over between the rounds: the success round leaves ad_video at 1,
        // while the failure round expects 0.
        mgrAdv::advData.clear();
        BusLog bus({"ADV_SHOW_SUC", "ADV_SHOW_FAIL"});
        ASSERT_TRUE(mgrAdv::dispatchAdv("ad_video", "p", true));
        // No `answer` is set, so the phone stays silent and the replies below are sent by hand.
        // back() picks this round's command, since those of earlier rounds are still in the list.
        const Json sent = commands("/c/openAdv").back()["data"];

        for (int code : {2, -1}) {
            runtime->channel()->reply(openAdvResult(sent, code));
            step();
            EXPECT_TRUE(log().contains("广告未知code:" + std::to_string(code), kestle::LogLevel::Warning));
        }
        EXPECT_TRUE(bus.names.empty());
        // Music and regeneration stay paused after both unknown codes, because the ad may still be
        // on screen.
        EXPECT_FALSE(musicSrc->isPlaying());
        EXPECT_TRUE(mgrAdv::bSoundPaused);
        EXPECT_TRUE(regenPaused());
        EXPECT_EQ(mgrAdv::pendingRequests(), 1);

        // The final result, then a repeat of it: honoured once.
        runtime->channel()->reply(openAdvResult(sent, c.finalCode));
        // Queued before the same step as the first copy, so the repeat arrives right behind the
        // result that closed the request.
        runtime->channel()->reply(openAdvResult(sent, c.finalCode));
        step();
        EXPECT_EQ(bus.count("ADV_SHOW_SUC"), c.successes);
        EXPECT_EQ(bus.count("ADV_SHOW_FAIL"), c.failures);
        // After a failure the point has no entry; operator[] then creates one with 0, which equals
        // c.successes.
        EXPECT_EQ(mgrAdv::advData["ad_video"], static_cast<int>(c.successes));
        EXPECT_TRUE(musicSrc->isPlaying());
        EXPECT_FALSE(regenPaused());
        EXPECT_EQ(mgrAdv::pendingRequests(), 0);
    }
}

// A request that gets no final result would keep music and regeneration paused for good, so it is
// ended as a failure. The code 2 sent first shows that an unknown code does not switch the
// time-out off.
TEST_F(AdvResult, ARequestWithoutFinalResultFailsAtItsTimeOut) {
    BusLog bus({"ADV_SHOW_SUC", "ADV_SHOW_FAIL", "SDK_VIDEO_VISIBLE", "UI_SHOW_TIP"});
    EXPECT_FLOAT_EQ(mgrAdv::resultTimeoutSeconds, 120.0f);
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_video", "p", true));
    const Json sent = commands("/c/openAdv").back()["data"];
    runtime->channel()->reply(openAdvResult(sent, 2));
    step();
    runFrames(118, 1.0f); // real time on the fixed clock, just short of 120 s
    EXPECT_EQ(bus.count("ADV_SHOW_FAIL"), 0u);
    EXPECT_FALSE(musicSrc->isPlaying());
    EXPECT_TRUE(regenPaused());

    // Cleared so that the count of 1 below covers just the lines written while the time-out
    // strikes.
    log().clear();
    // 118 frames and 2 more, of 1 s each, make 120 s on top of the earlier step, so the limit is
    // reached.
    runFrames(2, 1.0f);
    EXPECT_EQ(bus.count("ADV_SHOW_FAIL"), 1u);
    EXPECT_EQ(bus.count("ADV_SHOW_SUC"), 0u);
    EXPECT_TRUE(musicSrc->isPlaying());
    EXPECT_FALSE(regenPaused());
    EXPECT_EQ(mgrAdv::pendingRequests(), 0);
    EXPECT_EQ(log().count("within 120 s; ended as a failure"), 1u);

    // A late final result answers nothing any more; silence stays silent.
    runtime->channel()->reply(openAdvResult(sent, 1));
    // 200 s is longer than another full time-out, so a second failure for the closed request would
    // show up here.
    runFrames(200, 1.0f);
    EXPECT_EQ(bus.count("ADV_SHOW_SUC"), 0u);
    EXPECT_EQ(bus.count("ADV_SHOW_FAIL"), 1u);

    // The setting is the caller's: a shorter time-out ends sooner; an answered request
    // never times out.
    mgrAdv::resultTimeoutSeconds = 5.0f;
    // The answer function applies to the command being sent: ad_free gets its success, and with
    // `answer` cleared ad_inter stays silent.
    answer = [](const Json& openAdv) { return std::vector<std::string>{openAdvResult(openAdv, 1)}; };
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_free", std::nullopt, true));
    answer = nullptr;
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_inter", std::nullopt, true));
    // 6 s is past the new limit of 5 s but far short of the default 120 s.
    runFrames(6, 1.0f);
    EXPECT_EQ(bus.count("ADV_SHOW_SUC"), 1u);
    // One failure from the first request and one from ad_inter make 2. The answered ad_free adds
    // none.
    EXPECT_EQ(bus.count("ADV_SHOW_FAIL"), 2u);
}

// A reply whose user data cannot be read, or names a point with no row, must not close the open
// request: neither a reward nor a failure follows, and the pauses stay.
TEST_F(AdvResult, ResultsWithoutAUsableUserDataChangeNothing) {
    BusLog bus({"ADV_SHOW_SUC", "ADV_SHOW_FAIL"});
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_video"));
    // The four texts fail in different ways: empty, not JSON, a show count given as a string
    // instead of a number, and readable data for an unknown point.
    for (const char* userData : {"", "not json", R"({"advName":"ad_video","actualShowCount":"1"})",
                                 R"({"advName":"ad_gone"})"}) {
        SCOPED_TRACE(userData);
        phoneReply("/c/openAdvResult", Json{{"code", 1}, {"userData", userData}});
        // Each reply gets its own step, so a failed check inside it is reported with the text that
        // caused it.
        step();
    }
    EXPECT_TRUE(bus.names.empty());
    EXPECT_EQ(mgrAdv::pendingRequests(), 1); // the real answer may still come
    EXPECT_TRUE(log().contains("执行cmd:[/c/openAdvResult]异常", kestle::LogLevel::Error));
    // This user data parses, so it is refused later than the malformed ones, with a line that
    // names the point.
    EXPECT_TRUE(log().contains("no ad point \"ad_gone\"", kestle::LogLevel::Error));
    EXPECT_FALSE(musicSrc->isPlaying()); // still showing: nothing resumed early
}

// With DEBUG_MODE on, no command goes to the phone. The manager produces the success itself, and
// for an embedded point it adds native content too.
TEST_F(AdvResult, DebugBuildAnswersItselfAfterOneSecond) {
    build_config::DEBUG_MODE = true;
    BusLog bus({"ADV_SHOW_SUC", "UI_SHOW_TIP", "NATIVE_ADV_LOADED"});
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_embed", "p"));
    EXPECT_TRUE(commands("/c/openAdv").empty());
    // At 60 frames a second 55 frames are about 0.92 s, just short of the second; the 10 after
    // them bring it to about 1.08 s.
    runFrames(55);
    EXPECT_TRUE(bus.names.empty());
    runFrames(10);
    EXPECT_EQ(bus.names, (std::vector<std::string>{"ADV_SHOW_SUC", "UI_SHOW_TIP", "NATIVE_ADV_LOADED"}));
    EXPECT_EQ(std::any_cast<std::string>(bus.payloads[1]), "谢谢观看");
    auto loaded = std::any_cast<NativeAdvLoadedData>(bus.payloads[2]);
    // An ASSERT, because the next line dereferences nativeData.
    ASSERT_TRUE(loaded.nativeData);
    EXPECT_EQ(loaded.nativeData->targetTitle, "查看详情");
    EXPECT_EQ(loaded.userData.param, "p");
}

// Native content is routed by the type of the point: an embedded point sends NATIVE_ADV_LOADED, an
// interstitial goes to the openInterstitial hook, and a banner without an open panel goes to
// neither.
TEST_F(AdvResult, NativeContentGoesByTheAdType) {
    std::vector<NativeAdvLoadedData> interstitials;
    AdvNativePanels::Ops ops;
    ops.openInterstitial = [&](const NativeAdvLoadedData& d) { interstitials.push_back(d); };
    AdvNativePanels::set(ops);
    BusLog bus({"NATIVE_ADV_LOADED"});
    // Sends one native reply with fixed content and steps, so the calls below differ just in point
    // and code.
    auto native = [&](const std::string& point, int code) {
        Json data = Json::parse(R"({"msg":"m","nativeData":{"url":"u","desc":"d","title":"t","targetTitle":"go","adSource":"s"}})");
        data["code"] = code;
        // userData goes as JSON text and not as a nested object, the form it has in the commands
        // sent to the phone.
        data["userData"] = AdvUserData{point, "x"}.toJsonText();
        phoneReply("/c/openNativeAdvResult", data);
        step();
    };
    native("ad_embed", 1);
    ASSERT_EQ(bus.names.size(), 1u);
    auto d = std::any_cast<NativeAdvLoadedData>(bus.payloads[0]);
    EXPECT_EQ(d.userData.advName, "ad_embed");
    EXPECT_EQ(d.nativeData->title, "t");

    native("ad_inter", 1);
    ASSERT_EQ(interstitials.size(), 1u);
    EXPECT_EQ(interstitials[0].userData.advName, "ad_inter");

    native("ad_banner", 1); // no banner panel open: nothing
    native("ad_embed", 0);
    EXPECT_TRUE(log().contains("打开原生广告失败:m"));
    native("ad_gone", 1);
    EXPECT_TRUE(log().contains("mgrAdv.openNativeAdvResult userData数据异常", kestle::LogLevel::Error));
    // Still 1 and 1: the interstitial sent no bus message, and the banner, the failed reply and
    // the unknown point added nothing to either list.
    EXPECT_EQ(bus.names.size(), 1u);
    EXPECT_EQ(interstitials.size(), 1u);
}

// Covers both directions: which commands closing and clicking send, and which replies to a click
// become ADV_CLICK_SUC.
TEST_F(AdvResult, ClosingAndClickingSendTheirCommands) {
    BusLog bus({"ADV_CLOSE_NATIVE", "ADV_CLICK_SUC"});
    // Closing a banner sends two commands, closeNativeAdv and then closeAdv. The unknown and empty
    // names after it send none.
    mgrAdv::closeAdv("ad_banner");
    mgrAdv::closeAdv("ad_gone");
    mgrAdv::closeAdv("");
    mgrAdv::closeNativeAdv("ad_gone", true);
    // Passed with bClick false but sent with true: the click sets the flag on its way out.
    mgrAdv::onNativeAdvClick("ad_embed", AdvUserData{"ad_embed", "p"});
    mgrAdv::onNativeAdvClick("ad_gone", AdvUserData::onlyName("ad_gone"));
    std::vector<std::string> sent;
    // Statistics travel in the same command stream, so they are filtered out before the
    // comparison.
    for (auto& c : commands())
        if (c["cmd"] != "/c/postTallisor") sent.push_back(c.dump());
    // The user data as it looks inside a dumped command: a quoted string with its inner quotes
    // escaped. Both closing commands carry it.
    const std::string only = R"("{\"advName\":\"ad_banner\",\"param\":null,\"bClick\":false,\"actualShowCount\":0}")";
    EXPECT_EQ(sent, (std::vector<std::string>{
                        R"({"cmd":"/c/closeNativeAdv","data":{"advId":"unit_banner","closeType":0,"userData":)" + only + "}}",
                        R"({"cmd":"/c/closeAdv","data":{"advId":"unit_banner","userData":)" + only + "}}",
                        R"({"cmd":"/c/clickNativeAdv","data":{"advId":"unit_embed","userData":"{\"advName\":\"ad_embed\",\"param\":\"p\",\"bClick\":true,\"actualShowCount\":0}","tag":""}})"}));
    ASSERT_EQ(bus.names, std::vector<std::string>{"ADV_CLOSE_NATIVE"});
    EXPECT_EQ(std::any_cast<std::string>(bus.payloads[0]), "ad_banner");

    phoneReply("/c/clickAdvResult", Json{{"code", 1}, {"userData", AdvUserData::onlyName("ad_embed").toJsonText()}});
    phoneReply("/c/clickAdvResult", Json{{"code", 1}, {"userData", "garbage"}});
    phoneReply("/c/clickAdvResult", Json{{"code", 0}, {"userData", nullptr}});
    phoneReply("/c/clickNativeAdvResult", Json::object());
    step();
    // Of the four replies, the two with code 1 are announced, even the one with unreadable user
    // data. Code 0 and the native click result add none.
    EXPECT_EQ(bus.count("ADV_CLICK_SUC"), 2u);
    EXPECT_EQ(bus.advData("ADV_CLICK_SUC").size(), 1u); // the unreadable one carries no payload
    EXPECT_FALSE(bus.payloads.back().has_value());
    EXPECT_TRUE(log().contains("这个消息好像没有作用"));
}

// Calls go through ViewServiceHooks and not to mgrAdv directly, so a slot left unconnected would
// show here as a missing command or a wrong return value.
TEST_F(AdvResult, PanelsReachTheAdManagerAndStatisticsThroughTheirSlots) {
    GameStatistics::init();
    EXPECT_TRUE(ViewServiceHooks::callCheckActive("ad_free"));
    EXPECT_TRUE(ViewServiceHooks::callDispatchAdv("ad_free", false, false));
    // The slot takes the user data as std::any, so the caller has to wrap an AdvUserData in it.
    ViewServiceHooks::callOnNativeAdvClick("ad_embed", std::any(AdvUserData{"ad_embed", "p"}));
    ViewServiceHooks::callCloseAdv("ad_inter");
    ViewServiceHooks::callStatisOnStageStart("200001", "0");
    ViewServiceHooks::callStatisOnStageEnd("200001", "1", "0");
    EXPECT_EQ(ViewServiceHooks::callFindLocalBanner(), nullptr);
    std::vector<std::string> paths;
    for (auto& c : commands()) paths.push_back(c["cmd"]);
    // checkActive sends nothing, so five commands remain. Closing an interstitial sends closeAdv
    // alone, without the closeNativeAdv that a banner adds.
    EXPECT_EQ(paths, (std::vector<std::string>{"/c/openAdv", "/c/clickNativeAdv", "/c/closeAdv", "/c/postTallisor",
                                               "/c/postTallisor"}));
    EXPECT_EQ(commands("/c/clickNativeAdv")[0]["data"]["userData"],
              AdvUserData({"ad_embed", "p", true, 0}).toJsonText());
    EXPECT_EQ(tallies()[0][0], "levelStart");
}

namespace {

// A stand-in for the game-drawn banner panel (its class lives in the UI layer).
class TestBanner : public PanelBase {
public:
    std::string PANEL_NAME() override { return "PanelLocalBanner"; }
    void fillEmpty() { ++emptied; }
    AdvUserData userData;
    // Counts the calls of the fillEmpty hook, so a test can tell whether the panel has been
    // emptied.
    int emptied = 0;
};

} // namespace

// A banner point works on a panel that the hooks find or open: it is opened when there is none,
// shown again when there is one, and hidden on close.
TEST_F(AdvResult, BannerPointsShowHideAndFeedTheBannerPanel) {
    auto banner = std::make_shared<TestBanner>();
    int opened = 0;
    AdvNativePanels::Ops ops;
    // findBanner is left unset at first, so the manager finds no open panel and has to call
    // openBanner.
    ops.openBanner = [&] { ++opened; };
    AdvNativePanels::set(ops);

    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_banner", std::nullopt, true)); // none open: one is opened
    EXPECT_EQ(opened, 1);

    ops.findBanner = [&]() -> AdvNativePanels::PanelPtr { return banner; };
    // The cast holds because findBanner hands out this TestBanner and no other panel.
    ops.fillEmpty = [](const AdvNativePanels::PanelPtr& p) { std::static_pointer_cast<TestBanner>(p)->fillEmpty(); };
    ops.bannerUserData = [](PanelBase& p) { return std::any(static_cast<TestBanner&>(p).userData); };
    AdvNativePanels::set(ops);
    // Hidden first, so that visible() proves the dispatch showed it, while `opened` staying at 1
    // proves no second panel was opened.
    banner->setVisible(false);
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_banner", std::nullopt, true)); // the open one is shown again
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(banner->visible());

    // Content for the banner waits until the panel has loaded.
    BusLog bus({"NATIVE_ADV_LOADED", "ADV_CLOSE_NATIVE"});
    phoneReply("/c/openNativeAdvResult",
               Json{{"code", 1}, {"userData", AdvUserData::onlyName("ad_banner").toJsonText()}, {"nativeData", nullptr}});
    step();
    EXPECT_EQ(bus.count("NATIVE_ADV_LOADED"), 0u);

    // Hiding the panel and sending ADV_CLOSE_NATIVE happen at once; emptying it is the part that
    // waits.
    mgrAdv::closeAdv("ad_banner");
    EXPECT_FALSE(banner->visible());
    EXPECT_EQ(banner->emptied, 0); // emptied once loaded
    EXPECT_EQ(bus.count("ADV_CLOSE_NATIVE"), 1u);

    // Set on the panel itself, so the "b" that comes back must have been read through the
    // bannerUserData hook.
    banner->userData = AdvUserData{"ad_banner", "b"};
    auto d = std::any_cast<AdvUserData>(ViewServiceHooks::callLocalBannerUserData(*banner));
    EXPECT_EQ(d.param, "b");

    // Offer statistics: only points with a tag.
    mgrAdv::statisVideoShow("ad_video");
    mgrAdv::statisVideoShow("ad_banner");
    mgrAdv::statisVideoShow("ad_gone");
    // One tally in the whole test: of the three calls just ad_video has a tag, and the two banner
    // dispatches above left none either.
    ASSERT_EQ(tallies().size(), 1u);
    EXPECT_EQ(tallies()[0].dump(), R"(["videoPointEvent","video_tag","1","0"])");
}

// Listeners can ask which request a result message belongs to. The id is valid during delivery and
// is 0 at other times, so 0 must never be given to a request.
TEST_F(AdvResult, ResultMessagesCarryTheIdOfTheRequestTheyAnswer) {
    std::vector<std::pair<std::string, uint64_t>> seen;
    // The id is read inside the handler because it is back at 0 once delivery ends. msg is
    // captured by value, since the loop variable is gone by the time the handler runs.
    for (const char* msg : {"ADV_SHOW_SUC", "ADV_SHOW_FAIL"})
        QKEventDispatcher::RegisterCommonEvent(msg, [&seen, msg](const std::any&) {
            seen.emplace_back(msg, mgrAdv::answeringRequestId());
        });
    EXPECT_EQ(mgrAdv::lastRequestId(), 0u);
    EXPECT_FALSE(mgrAdv::dispatchAdv("no_such_point")); // refused: no id taken
    EXPECT_EQ(mgrAdv::lastRequestId(), 0u);

    // Two requests of one point and parameter: the oldest is answered first.
    answer = [](const Json&) { return std::vector<std::string>{}; };
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_free"));
    const uint64_t first = mgrAdv::lastRequestId();
    ASSERT_TRUE(mgrAdv::dispatchAdv("ad_free"));
    const uint64_t second = mgrAdv::lastRequestId();
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    auto sent = commands("/c/openAdv");
    ASSERT_EQ(sent.size(), 2u);
    // Both commands carry the same user data, so order alone decides the match. Failing the first
    // and granting the second makes a swapped match visible.
    runtime->channel()->reply(openAdvResult(sent[0]["data"], 0));
    runtime->channel()->reply(openAdvResult(sent[1]["data"], 1));
    step();
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, uint64_t>>{{"ADV_SHOW_FAIL", first}, {"ADV_SHOW_SUC", second}}));
    EXPECT_EQ(mgrAdv::answeringRequestId(), 0u); // only while a result is delivered

    // A message no result sent answers no request.
    QKEventDispatcher::DispatchEventImm("ADV_SHOW_SUC", AdvUserData::onlyName("ad_free"));
    EXPECT_EQ(seen.back(), (std::pair<std::string, uint64_t>{"ADV_SHOW_SUC", 0}));
}

// The ad system end to end: "/c/openAdv" through the middleware and the native bridge
// to the in-process SDK, down the show list to the scripted test channel and back as
// the exact reply texts the game receives.
#include "tests/qksdk/Base/Ad/AdTestEnv.h"

#include "qksdk/Base/Ad/QKAdvExpManager.h"

namespace adtest {
namespace {

// A request names a slot, the slot's scheme lists templates, and each argument of a template
// stands for one ad object. For "video" the order is therefore v1, v2, then v3 from t2. Sub ids
// are served by the slot that lists them, and the number 1001 is requested as the text "1001".
// Template tc earns its reward by a click instead of a completed view.
const char* kShowList = R"({
  "templates": {
    "t1": {"moduleName": "QKAdvTestVideo", "args": ["v1", "v2"]},
    "t2": {"moduleName": "QKAdvTestVideo", "args": ["v3"]},
    "tb": {"moduleName": "QKAdvTestBanner", "args": ["b1"]},
    "tc": {"moduleName": "QKAdvTestInter", "args": ["c1"], "rewardType": "click"}
  },
  "advSlots": {
    "video": {"schemes": [{"tids": ["t1", "t2"]}], "subAids": [1001, "x"]},
    "banner": {"schemes": [{"tids": ["tb"]}], "subAids": []},
    "clicky": {"schemes": [{"tids": ["tc"]}], "subAids": []}
  }
})";

TEST_F(AdSdkTest, WithoutAShowListEveryRequestIsUnconfiguredAndStillCounted) {
    startWith("");
    // The spaces around the user data are there on purpose: the reply returns it trimmed, as "u1".
    open("video", {{"tag", "revive"}, {"userData", " u1 "}});
    // The msg field is itself JSON text inside a string, which is why the quotes in the error list
    // are escaped.
    EXPECT_EQ(takeReplies(),
              std::vector<std::string>{
                  R"({"cmd":"/c/openAdvResult","data":{"code":0,"msg":"[{\"code\":0,\"errMsg\":\"该广告位【video】未配置广告\",\"desc\":\"QKAdvManager\"}]","advId":"video","tag":"revive","userData":"u1"}})"});
    // The request is reported although nothing could serve it. The channel fields stay empty
    // because no ad object was chosen, and no branch request follows.
    EXPECT_EQ(reports, std::vector<std::string>{"||totalAdvRequest|||video|revive|||"});
    EXPECT_TRUE(logs.contains("adv show list is null, please check"));
}

// Follows one request through a complete view: a single reply, five reports in a fixed order, and
// one step on the counters.
TEST_F(AdSdkTest, WatchedVideoAnswersOnceWithTheRewardAfterTheClose) {
    startWith(kShowList);
    // The script is set before the request because the channel runs it when it is asked to play.
    // The 2 passed to the close step turns up again in the expected reply and as the last field of
    // the success report.
    QKAdvTestObject::script("v1").onPlay = {Step::show(), Step::close(2)};
    open("video", {{"type", "video"}, {"rewardType", "coin"}});
    EXPECT_EQ(takeReplies(), successTexts("video", 2, "video", "coin"));
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "||totalAdvRequest|||video|video|||",
                           "qktest|video|branchAdvRequest|||video|video||v1|||",
                           "qktest|video|playStart|||video|video||v1|||",
                           "qktest|video|playCompletion|||video|video||v1|||",
                           "qktest|video|success|||video|video||v1|||2",
                       }));
    // An entry left here would make the next request for the same id fail as already playing.
    EXPECT_TRUE(ads().playingADCache.empty());
    // Counted for the template and the ad type in every period.
    auto& exps = QKSDK::Base::Ad::QKAdvExpManager::Instance();
    // A key is built from period letter, "tid", template name and suffix, so "ttidt1.rc" is period
    // "t" for template t1. The list mixes periods and suffixes to cover both at once.
    for (const char* key : {"ttidt1.rc", "dtidt1.sc", "wtidt1.sc", "mtidt1.sc", "ytidt1.sc", "datypevideo.sc"})
        EXPECT_EQ(exps.getStoreValue(key), 1) << key;
    EXPECT_EQ(exps.getStoreValue("dtidt1.mcc"), 0); // the channel closed it, not the user
}

TEST_F(AdSdkTest, SkippedVideoIsAnsweredAsClosedWithoutReward) {
    startWith(kShowList);
    // The close step passes 1, as in rewarded views, but the skip before it decides the outcome,
    // so the close must not turn it into a reward.
    QKAdvTestObject::script("v1").onPlay = {Step::show(), Step::skip(), Step::close(1)};
    open("video");
    // Without a tag in the request, the reply uses the ad id as its tag.
    EXPECT_EQ(takeReplies(),
              std::vector<std::string>{
                  R"({"cmd":"/c/openAdvResult","data":{"code":0,"msg":"[{\"code\":0,\"errMsg\":\"广告已经关闭\",\"desc\":\"\"}]","advId":"video","tag":"video","userData":""}})"});
    EXPECT_EQ(reports.back(), "qktest|video|failed|跳过了广告||video|video||v1|||");
}

// One fallback chain. The scripts replace the default behaviour of the named objects, plays is the
// expected order of play calls, and the error list is compared only when the request is expected
// to fail.
struct FallbackCase {
    const char* name;
    std::vector<std::pair<std::string, std::vector<Step>>> scripts;
    std::vector<std::string> plays;
    bool success;
    // Error list of a failed request, as (errMsg, desc).
    std::vector<std::pair<std::string, std::string>> errors;
};

class AdFallback : public AdSdkTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(AdFallback, TriesObjectsThenTemplatesInOrderAndGathersTheErrors) {
    const auto& c = GetParam();
    startWith(kShowList);
    // By default all three objects show and close with a reward, so a case needs to name only the
    // objects that fail.
    for (const char* arg : {"v1", "v2", "v3"}) QKAdvTestObject::script(arg).onPlay = {Step::show(), Step::close(1)};
    for (const auto& [arg, steps] : c.scripts) QKAdvTestObject::script(arg).onPlay = steps;
    open("video");
    auto texts = takeReplies();
    std::vector<std::string> plays;
    // Calls are recorded as "action:argument". The prefix test keeps the play calls, and dropping
    // five characters leaves the argument, so "play:v1" gives "v1".
    for (const auto& call : QKAdvTestObject::calls())
        if (call.rfind("play:", 0) == 0) plays.push_back(call.substr(5));
    EXPECT_EQ(plays, c.plays);
    if (c.success) {
        EXPECT_EQ(texts, successTexts("video", 1));
        return;
    }
    // The replies are compared as whole texts, so the entries and the fields inside them must be
    // in the same order as the manager writes them.
    Json errs = Json::array();
    for (const auto& [msg, desc] : c.errors) errs.push_back({{"code", 0}, {"errMsg", msg}, {"desc", desc}});
    EXPECT_EQ(texts, std::vector<std::string>{openFailText("video", errs.dump())});
    EXPECT_TRUE(ads().playingADCache.empty());
}

// In the last case the errors follow the walk through the list: each object's own error, a summary
// once a template has run out of objects, and one for the scheme at the end. Three objects, two
// templates and one scheme give six entries.
INSTANTIATE_TEST_SUITE_P(
    Chains, AdFallback,
    ::testing::Values(
        FallbackCase{"FirstObjectWorks", {}, {"v1"}, true, {}},
        FallbackCase{"SecondObjectAfterAFailedShow", {{"v1", {Step::showFail("no fill")}}}, {"v1", "v2"}, true, {}},
        FallbackCase{"NextTemplateAfterEveryObjectFailed",
                     {{"v1", {Step::showFail("no fill")}}, {"v2", {Step::showFail("timeout")}}},
                     {"v1", "v2", "v3"},
                     true,
                     {}},
        FallbackCase{"AllFailed",
                     {{"v1", {Step::showFail("no fill")}},
                      {"v2", {Step::showFail("timeout")}},
                      {"v3", {Step::showFail("net")}}},
                     {"v1", "v2", "v3"},
                     false,
                     {{"no fill", "QKAdvTest_v1"},
                      {"timeout", "QKAdvTest_v2"},
                      {"该模板 所有广告对象都不可用", "Template:t1"},
                      {"net", "QKAdvTest_v3"},
                      {"该模板 所有广告对象都不可用", "Template:t2"},
                      {"该策略 所有模板都不可用", "QKAdvScheme"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdSdkTest, ASecondRequestForAPlayingIdIsRefusedAndTheFirstAnswersLater) {
    startWith(kShowList);
    open("video"); // v1 waits for the channel
    open("video");
    auto first = takeReplies();
    // The one reply is the refusal of the second request. The first is still open and must not be
    // answered by it.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].find(R"(广告位【video】已有广告请求中或正在展示)"), std::string::npos);
    // A sub id is its own request, served by the next object of the same slot.
    QKAdvTestObject::script("v2").onPlay = {Step::show(), Step::close(1)};
    // 1001 is a sub id of the video slot, and v1 is still held by the first request, so v2 gets
    // the play call.
    open("1001");
    EXPECT_EQ(takeReplies(), successTexts("1001", 1));
    // The first request is finished by hand. Its reply shows that neither the refusal nor the sub
    // id request disturbed it.
    object("v1")->run({Step::show(), Step::close(3)});
    EXPECT_EQ(takeReplies(), successTexts("video", 3));
}

TEST_F(AdSdkTest, GameCloseDuringAVideoIsAClosedAdNeverAReward) {
    startWith(kShowList);
    // The script shows the ad and stops, which leaves it open until the game closes it.
    QKAdvTestObject::script("v1").onPlay = {Step::show()};
    open("video");
    send("/c/closeAdv", {{"advId", "video"}, {"closeType", 1}});
    // The order matters to the game: the open request is answered as closed first, then the close
    // command gets its own successful reply.
    EXPECT_EQ(takeReplies(),
              (std::vector<std::string>{
                  R"({"cmd":"/c/openAdvResult","data":{"code":0,"msg":"[{\"code\":0,\"errMsg\":\"广告已经关闭\",\"desc\":\"\"}]","advId":"video","tag":"video","userData":""}})",
                  R"({"cmd":"/c/closeAdvResult","data":{"code":1,"msg":"成功","advId":"video","tag":"video","userData":""}})"}));
    EXPECT_EQ(QKAdvTestObject::calls().back(), "close:v1");
    EXPECT_EQ(QKSDK::Base::Ad::QKAdvExpManager::Instance().getStoreValue("dtidt1.mcc"), 1); // the user's close
    EXPECT_FALSE(object("v1")->isPlaying());
    // The channel's own close report arriving afterwards changes nothing.
    object("v1")->qk_didClosed(1);
    // The request was already answered, so a rewarding close from the channel must not produce a
    // second reply.
    EXPECT_TRUE(takeReplies().empty());
}

TEST_F(AdSdkTest, GameCloseStaysUnrewardedWhenTheChannelReportsItsCloseAtOnce) {
    startWith(kShowList);
    QKAdvTestObject::script("v1").onPlay = {Step::show()};
    // This report arrives while the game's close is still being handled. A reward would mean that
    // the channel's report had overtaken the game's close.
    QKAdvTestObject::script("v1").onClose = {Step::close(1)}; // reported from inside closeAdv
    open("video");
    send("/c/closeNativeAdv", {{"advId", "video"}});
    auto texts = takeReplies();
    ASSERT_EQ(texts.size(), 2u); // the closed answer and the close reply, no reward
    EXPECT_NE(texts[0].find("广告已经关闭"), std::string::npos);
    EXPECT_NE(texts[1].find("/c/closeNativeAdvResult"), std::string::npos);
}

TEST_F(AdSdkTest, ALateCloseOfAFinishedChainKeepsTheNewerRequestPlaying) {
    // The list has a single object, so both requests have to use v1 and the delegates of the two
    // chains can be compared.
    startWith(R"({"templates": {"t1": {"moduleName": "QKAdvTestVideo", "args": ["v1"]}},
                  "advSlots": {"video": {"schemes": [{"tids": ["t1"]}], "subAids": []}}})");
    QKAdvTestObject::script("v1").onPlay = {Step::showFail("no fill")};
    open("video");
    auto failed = takeReplies();
    ASSERT_EQ(failed.size(), 1u);
    // Keeps hold of the failed chain's delegate, so it can still report after the second request
    // has put its own in place.
    auto oldLeaf = object("v1")->dele();
    ASSERT_TRUE(oldLeaf);

    // An empty script leaves v1 waiting, so the second request stays open for the rest of the
    // test.
    QKAdvTestObject::script("v1").onPlay = {};
    open("video"); // a newer request for the same id, now playing
    // If both requests shared one delegate, the late close would belong to the newer one and the
    // test would prove nothing.
    ASSERT_NE(object("v1")->dele(), oldLeaf);
    oldLeaf->setIsClosed(true, 1); // the first request's chain reports a close late
    // This third request is a probe: it is refused only if the entry of the second one survived
    // the late close.
    open("video");
    auto texts = takeReplies();
    ASSERT_EQ(texts.size(), 1u); // nothing for the first request, a refusal for the third
    EXPECT_NE(texts[0].find("已有广告请求中或正在展示"), std::string::npos);
    ASSERT_EQ(ads().playingADCache.count("video"), 1u);
}

TEST_F(AdSdkTest, ARequestWithoutOutcomeTimesOutAndFreesItsId) {
    // Shortened before the ad system starts, so the limit falls within a few hundred frames.
    QKSDK::Base::Ad::QKAdvManager::requestTimeoutSeconds = 5.0f;
    startWith(kShowList);
    open("video"); // v1 never reports
    // At 60 frames a second this is 4 s, still below the limit of 5 s. The 60 frames further down
    // bring it to 5 s.
    frames(60 * 4);
    EXPECT_TRUE(takeReplies().empty());
    frames(60);
    EXPECT_EQ(takeReplies(),
              std::vector<std::string>{
                  R"({"cmd":"/c/openAdvResult","data":{"code":0,"msg":"[{\"code\":0,\"errMsg\":\"广告请求超时\",\"desc\":\"QKAdvManager\"}]","advId":"video","tag":"video","userData":""}})"});
    EXPECT_EQ(QKAdvTestObject::calls().back(), "close:v1"); // the object was released
    // The same id and the same object are used again, so the timeout must have freed both.
    QKAdvTestObject::script("v1").onPlay = {Step::show(), Step::close(1)};
    open("video");
    EXPECT_EQ(takeReplies(), successTexts("video", 1));
    // Six more seconds exceed the limit, so a timer left over from the answered request would show
    // up as an extra reply.
    frames(60 * 6); // an answered request's timer is gone
    EXPECT_TRUE(takeReplies().empty());
}

// A show list with one fault and the errors a request for "video" must then report, in order.
struct ListCase {
    const char* name;
    const char* showList;
    std::vector<std::pair<std::string, std::string>> errors;
};

class AdListFaults : public AdSdkTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(AdListFaults, EveryRequestEndsWithOneReply) {
    const auto& c = GetParam();
    startWith(c.showList);
    // The object itself would succeed, so a failure can only come from the fault in the list.
    QKAdvTestObject::script("v1").onPlay = {Step::show(), Step::close(1)};
    open("video");
    Json errs = Json::array();
    for (const auto& [msg, desc] : c.errors) errs.push_back({{"code", 0}, {"errMsg", msg}, {"desc", desc}});
    EXPECT_EQ(takeReplies(), std::vector<std::string>{openFailText("video", errs.dump())});
    EXPECT_TRUE(ads().playingADCache.empty());
}

// The errors show how far a request got. Zero object weights reach the template and add its error
// and the scheme's, whereas a zero template weight leaves the scheme nothing to try and adds only
// its own. A false scheme condition stops before the templates, and slot faults end at the slot.
// An empty subAids array is accepted, but leaving it out makes the slot unusable.
INSTANTIATE_TEST_SUITE_P(
    Lists, AdListFaults,
    ::testing::Values(
        ListCase{"ZeroObjectWeights",
                 R"({"templates": {"t1": {"moduleName": "QKAdvTestVideo", "args": ["v1"], "argWeightsData": [0]}},
                     "advSlots": {"video": {"schemes": [{"tids": ["t1"]}], "subAids": []}}})",
                 {{"该模板 所有广告对象都不可用", "Template:t1"}, {"该策略 所有模板都不可用", "QKAdvScheme"}}},
        ListCase{"ZeroTemplateWeights",
                 R"({"templates": {"t1": {"moduleName": "QKAdvTestVideo", "args": ["v1"]}},
                     "advSlots": {"video": {"schemes": [{"tids": ["t1"], "tidWeights": [0]}], "subAids": []}}})",
                 {{"该策略 所有模板都不可用", "QKAdvScheme"}}},
        ListCase{"UnknownModuleName",
                 R"({"templates": {"t1": {"moduleName": "Nope", "args": ["v1"]}},
                     "advSlots": {"video": {"schemes": [{"tids": ["t1"]}], "subAids": []}}})",
                 {{"该模板 所有广告对象都不可用", "Template:t1"}, {"该策略 所有模板都不可用", "QKAdvScheme"}}},
        ListCase{"TemplateWithoutModuleName",
                 R"({"templates": {"t1": {"args": ["v1"]}},
                     "advSlots": {"video": {"schemes": [{"tids": ["t1"]}], "subAids": []}}})",
                 {{"该模板【t1】未初始化成功，请检查配置", "Template:t1"}, {"该策略 所有模板都不可用", "QKAdvScheme"}}},
        ListCase{"SchemeConditionFalse",
                 R"({"templates": {"t1": {"moduleName": "QKAdvTestVideo", "args": ["v1"]}},
                     "advSlots": {"video": {"schemes": [{"tids": ["t1"], "exp": "false"}], "subAids": []}}})",
                 {{"该策略 calcExp false exp:false", "QKAdvScheme"}}},
        ListCase{"SlotWithoutSubAids",
                 R"({"templates": {"t1": {"moduleName": "QKAdvTestVideo", "args": ["v1"]}},
                     "advSlots": {"video": {"schemes": [{"tids": ["t1"]}]}}})",
                 {{"该广告位【video】未初始化成功，请检查配置", "QKAdvSlot"}}},
        ListCase{"SlotWithoutSchemes",
                 R"({"templates": {}, "advSlots": {"video": {"schemes": [], "subAids": []}}})",
                 {{"该广告位【video】没有合适的策略", "QKAdvSlot"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdSdkTest, ConditionsReadTheCountersOfEarlierRequests) {
    // The condition allows one success a day: it holds at 0<1, and after the first view it reads
    // 1<1 and fails.
    startWith(R"({"templates": {"t1": {"moduleName": "QKAdvTestVideo", "args": ["v1"], "exp": "dtidt1.sc<1"}},
                  "advSlots": {"video": {"schemes": [{"tids": ["t1"]}], "subAids": []}}})");
    QKAdvTestObject::script("v1").onPlay = {Step::show(), Step::close(1)};
    open("video");
    EXPECT_EQ(takeReplies(), successTexts("video", 1));
    open("video");
    // The error quotes the failed condition, and the scheme's error follows because no other
    // template is left.
    Json errs = Json::array({{{"code", 0}, {"errMsg", "该模板 calcExp false exp:dtidt1.sc<1"}, {"desc", "Template:t1"}},
                             {{"code", 0}, {"errMsg", "该策略 所有模板都不可用"}, {"desc", "QKAdvScheme"}}});
    EXPECT_EQ(takeReplies(), std::vector<std::string>{openFailText("video", errs.dump())});
    // The next day the counter reads 0 again.
    kestle::Clock::advance(std::chrono::hours(24));
    // With the counter back at 0 the unchanged condition holds again, and v1 still has its script.
    open("video");
    EXPECT_EQ(takeReplies(), successTexts("video", 1));
}

TEST_F(AdSdkTest, SlotCoolDownHoldsAlsoAfterAFailureUntilARebuild) {
    // The cool-down is given as text and counts in milliseconds, so "60000" is one minute.
    const char* list = R"({"templates": {"t1": {"moduleName": "QKAdvTestVideo", "args": ["v1"]}},
                           "advSlots": {"video": {"schemes": [{"tids": ["t1"]}], "subAids": [], "rcd": "60000"}}})";
    startWith(list);
    QKAdvTestObject::script("v1").onPlay = {Step::showFail("no fill")};
    open("video");
    takeReplies();
    // 59 s is still inside the minute. The only request so far failed, so the refusal shows that a
    // failed request starts the cool-down too.
    kestle::Clock::advance(std::chrono::seconds(59));
    open("video");
    auto texts = takeReplies();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("该广告位【video】处在CD中"), std::string::npos);
    setShowList(list); // a rebuild ends the cool-down
    QKAdvTestObject::script("v1").onPlay = {Step::show(), Step::close(1)};
    // The clock still stands at 59 s, so this success comes from the rebuilt list and not from
    // time passing.
    open("video");
    EXPECT_EQ(takeReplies(), successTexts("video", 1));
}

TEST_F(AdSdkTest, LaunchCoolDownRefusesAtTheObjectLevel) {
    // The launch limit is in milliseconds: a request right after the start falls inside the 30 s,
    // and one made 31 s later is past them.
    startWith(kShowList, {{"i_sdk_adv_video_launch_cd", 30000}});
    QKAdvTestObject::script("v1").onPlay = {Step::show(), Step::close(1)};
    open("video");
    auto texts = takeReplies();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("该广告对象暂时不允许播放"), std::string::npos);
    // The refusal comes from the ad object, so the error names its class and argument instead of a
    // slot or template.
    EXPECT_NE(texts[0].find("QKSDK::Modules::QKModuleAdvTest::QKAdvTestVideo_v1"), std::string::npos);
    kestle::Clock::advance(std::chrono::seconds(31));
    open("video");
    EXPECT_EQ(takeReplies(), successTexts("video", 1));
}

TEST_F(AdSdkTest, ClickRewardedTemplateRewardsOnTheGamesClick) {
    startWith(kShowList);
    // The ad is shown and never closed, so that the click alone has to bring the reward.
    QKAdvTestObject::script("c1").onPlay = {Step::show()};
    QKAdvTestObject::script("c1").onClick = {Step::click(), Step::click()}; // the channel reports it twice
    open("clicky");
    EXPECT_TRUE(takeReplies().empty()); // shown, not yet rewarded
    send("/c/clickNativeAdv", {{"advId", "clicky"}});
    // One reward is expected although two clicks are reported, followed by the reply to the click
    // command itself.
    auto texts = successTexts("clicky", 1);
    texts.push_back(R"({"cmd":"/c/clickNativeAdvResult","data":{"code":1,"msg":"成功","advId":"clicky","tag":"clicky","userData":""}})");
    EXPECT_EQ(takeReplies(), texts);
    EXPECT_EQ(QKAdvTestObject::calls().back(), "click:c1");
    EXPECT_TRUE(ads().playingADCache.count("clicky")); // a reward alone does not end it
    // The repeated report does not count either.
    EXPECT_EQ(QKSDK::Base::Ad::QKAdvExpManager::Instance().getStoreValue("dtidtc.cc"), 1);
}

TEST_F(AdSdkTest, OrdinaryObjectNotReadyLoadsThenPlays) {
    startWith(kShowList);
    // An object that is not ready is told to load, and the request waits for it instead of moving
    // on to v2.
    QKAdvTestObject::script("v1").ready = false;
    QKAdvTestObject::script("v1").onLoad = {Step::startLoad()};
    QKAdvTestObject::script("v1").onPlay = {Step::show(), Step::close(1)};
    open("video");
    EXPECT_TRUE(takeReplies().empty());
    // The object remembers that a request is waiting, so the load success below starts the play
    // without a new request.
    EXPECT_TRUE(object("v1")->loadWillShow());
    object("v1")->qk_loadSuccess();
    EXPECT_EQ(takeReplies(), successTexts("video", 1));
}

TEST_F(AdSdkTest, PreloadObjectAnswersWithItsLoadErrorAndRetriesLater) {
    // Starts without a list so that the script of p1 is in place before the list creates the
    // object, which begins loading at that point.
    startWith("");
    QKAdvTestObject::script("p1").onLoad = {Step::startLoad(), Step::loadFail("no fill")};
    setShowList(R"({"templates": {"t1": {"moduleName": "QKAdvTestVideo", "args": ["p1"], "loadTypes": [2]}},
                    "advSlots": {"video": {"schemes": [{"tids": ["t1"]}], "subAids": []}}})");
    ASSERT_EQ(object("p1")->loadType(), QKSDK::Base::Ad::QKAdvEnum::preload);
    // A preload object that failed to load does not start a load for the request: it answers at
    // once with the stored error.
    open("video");
    auto texts = takeReplies();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(R"(\"errMsg\":\"no fill\")"), std::string::npos);
    // The new script must be set before the retry runs, because the next load follows it.
    QKAdvTestObject::script("p1").onLoad = {Step::startLoad(), Step::loadSuccess()};
    QKAdvTestObject::script("p1").onPlay = {Step::show(), Step::close(1)};
    // 60 frames make a second, so 21 s are run, one more than the retry needs.
    frames(60 * 21); // the retry 20 s after the failed load
    EXPECT_TRUE(object("p1")->isLoaded());
    open("video");
    EXPECT_EQ(takeReplies(), successTexts("video", 1));
}

TEST_F(AdSdkTest, SharedObjectServesOneRequestAtATime) {
    startWith(R"({"templates": {"t1": {"moduleName": "QKAdvTestVideo", "args": ["v1"]},
                                "t2": {"moduleName": "QKAdvTestVideo", "args": ["v1", "v2"]}},
                  "advSlots": {"a": {"schemes": [{"tids": ["t1"]}], "subAids": []},
                               "b": {"schemes": [{"tids": ["t2"]}], "subAids": []}}})");
    // v1 has no script, so it keeps waiting once "a" has started it. Both templates name v1 with
    // the same class and therefore share one object.
    QKAdvTestObject::script("v2").onPlay = {Step::show(), Step::close(1)};
    open("a"); // v1 waits
    open("b"); // v1 is busy: t2 goes on to v2
    // The one reply belongs to "b". The request for "a" is still open.
    EXPECT_EQ(takeReplies(), successTexts("b", 1));
}

// A second channel whose ad module lists the same ad-object classes.
struct SecondChannel : QKSDK::Base::QKSdkModule {
    // The name is looked up among the registered ad types. Without a registration under it, the
    // module brings no ad objects.
    std::string getAdvMainType() override { return "QKAdvTestBaseB"; }
    void OnInitModule() override {}
};

TEST_F(AdSdkTest, AnAdObjectClassReportedTwiceBelongsToTheLaterModule) {
    // Both registrations come before startWith, which sets up the modules named in its last
    // argument.
    QKSDK::Base::QKModuleRegistry::registerModule("QKModuleAdvTestB", [] { return std::make_shared<SecondChannel>(); });
    // The factory creates the first channel's ad class again, so both modules list the same
    // ad-object classes.
    QKSDK::Base::Ad::QKAdvBase::registerAdvType("QKAdvTestBaseB", [] {
        return std::make_shared<QKSDK::Modules::QKModuleAdvTest::QKAdvTestBase>();
    });
    startWith(kShowList, Json::object(), "QKModuleAdvTest,QKModuleAdvTestB");
    EXPECT_EQ(ads().allAdvObjectTypeCache.size(), 5u); // one registration per class name
    const auto& owner = ads().advObjectTypeToAdvBaseCache.at("QKSDK::Modules::QKModuleAdvTest::QKAdvTestVideo");
    // The class name leads to the module listed last, and the object for v1 is bound there, so a
    // request reaches one owner.
    EXPECT_EQ(owner->className(), "QKAdvTestBaseB");
    EXPECT_TRUE(owner->boundObject("QKSDK::Modules::QKModuleAdvTest::QKAdvTestVideo", "v1"));
    QKAdvTestObject::script("v1").onPlay = {Step::show(), Step::close(1)};
    open("video");
    EXPECT_EQ(takeReplies(), successTexts("video", 1));
}

TEST_F(AdSdkTest, AnAdModuleNameWithoutAClassIsSkipped) {
    // No ad type is registered for the name this module returns, unlike in the test above. The
    // start must go on without it.
    QKSDK::Base::QKModuleRegistry::registerModule("QKModuleAdvTestB", [] { return std::make_shared<SecondChannel>(); });
    startWith(kShowList, Json::object(), "QKModuleAdvTestB");
    EXPECT_TRUE(ads().allAdvObjectTypeCache.empty());
    open("video");
    auto texts = takeReplies();
    ASSERT_EQ(texts.size(), 1u);
    // The show list itself is intact, so the request walks it and ends with the scheme's ordinary
    // error instead of hanging.
    EXPECT_NE(texts[0].find("该策略 所有模板都不可用"), std::string::npos);
}

#if HOLE_DEBUG_TOOLS
// Even without a show list the request succeeds. The empty reports and calls show that the switch
// answers before the request is reported or an object is chosen.
TEST_F(AdSdkTest, ReturnSuccessSwitchAnswersWithoutAnAd) {
    startWith("");
    QKSDK::Base::Ad::QKAdvManager::isReturnSuccess() = true;
    open("anything");
    EXPECT_EQ(takeReplies(), successTexts("anything", 1));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(QKAdvTestObject::calls().empty());
}
#endif

} // namespace
} // namespace adtest

// Native ad items: the reload rule, one channel load at a time with its time-out, the
// content shared among handles and the "/c/openNativeAdvResult" answer to every show.
#include "tests/qksdk/Base/Ad/AdItemTestEnv.h"

namespace adtest {
namespace {

using QKSDK::Base::Ad::QKAdvEnum;
using QKSDK::Base::Ad::QKAdvGameNativeAd;
using QKSDK::Base::Ad::QKAdvNativeAd;
using QKSDK::Base::Ad::QKAdvNativeAdShowType;
using QKSDK::Base::Ad::QKAdvNativeData;
using QKSDK::Base::Ad::QKAdvNativeManager;
using QKSDK::Base::Ad::QKNativeItem;
using QKSDK::Modules::QKModuleAdvTest::QKTestNativeAd;

// Handles made with the same arg share one item, which the tests look up as
// nativeItemCache.at(arg). The type is fixed to inter and comes back as nativeType in the replies.
std::shared_ptr<QKAdvNativeAd> makeNative(const std::string& arg,
                                          QKAdvNativeAdShowType showType = QKAdvNativeAdShowType::game) {
    return QKAdvNativeManager::CreateNativeAd<QKTestNativeAd>(arg, QKAdvEnum::AdvType::inter, showType);
}

// One row is a state of the item, written straight into its fields, plus the answer allowLoad()
// must give for it. No load, show or clock is needed to reach that state.
struct AllowCase {
    const char* name;
    bool gameShowing, hadClick;
    int remainRequest;
    bool hasData, hadshown;
    int remainShowTime;
    bool sdkShowing;
    int remainShowNumber;
    bool expected;
};

// Rows also carry values that a later step would judge differently, so the order of the steps is
// tested along with each step. The second row has 9 left on the cool-down and an sdk handle
// showing, yet it may load because the click is looked at first. The last and the third-last row
// both have no shows left; the showing sdk handle alone turns the answer from true to false.
TEST_F(AdItemTest, NativeAllowLoadFollowsItsNineStepsInOrder) {
    startItems();
    const AllowCase cases[] = {
        {"game handle showing beats a click", true, true, 0, false, false, 0, false, 0, false},
        {"click beats the cool-down", false, true, 9, true, true, 5, true, 1, true},
        {"cool-down running", false, false, 3, false, false, 0, false, 0, false},
        {"no content", false, false, 0, false, false, 5, false, 2, true},
        {"content not shown yet", false, false, 0, true, false, 0, false, 0, false},
        {"shown and stale", false, false, 0, true, true, 0, true, 2, true},
        {"shown, fresh, sdk handle showing", false, false, 0, true, true, 4, true, 0, false},
        {"shown, fresh, shows left", false, false, 0, true, true, 4, false, 1, false},
        {"shown, fresh, used up", false, false, 0, true, true, 4, false, 0, true},
    };
    // Declared before the items because their lists keep its address; it has to outlive each of
    // them.
    QKAdvGameNativeAd dummy("t", QKAdvEnum::AdvType::inter, nullptr, nullptr, nullptr, nullptr, nullptr);
    for (const auto& c : cases) {
        // A fresh item per row, so that nothing set for one row reaches the next.
        QKNativeItem item("t", nullptr);
        if (c.gameShowing) item.gameShowNativeAdList.push_back(&dummy);
        if (c.sdkShowing) item.sdkShowNativeAdList.push_back(&dummy);
        item.hadClick = c.hadClick;
        item.remainRequestTime = c.remainRequest;
        if (c.hasData) item.inUseData = QKAdvNativeData{};
        item.hadshown = c.hadshown;
        item.remainShowTime = c.remainShowTime;
        item.remainShowNumber = c.remainShowNumber;
        EXPECT_EQ(item.allowLoad(), c.expected) << c.name;
    }
}

// The channel's answer is held back until both handles have asked, so the second show joins the
// load under way. One answer then settles both: each handle gets its own reply and its own onShow,
// while the channel hears of a single show.
TEST_F(AdItemTest, NativeTwoHandlesShareOneLoadAndTheChannelHearsOneShow) {
    startItems();
    QKTestChannelAds::script("n1").deferred = true;
    auto a = makeNative("n1"), b = makeNative("n1");
    int shown = 0;
    a->onShow([&] { ++shown; });
    b->onShow([&] { ++shown; });
    // The tag is sent with blanks and comes back as "t1". The second handle sends no tag, so its
    // advId "nat2" is used as the tag in its reply.
    a->show({{"advId", "nat"}, {"tag", " t1 "}, {"userData", "u"}});
    b->show({{"advId", "nat2"}});
    EXPECT_EQ(count("load:n1"), 1u);
    ASSERT_TRUE(QKTestChannelAds::answerLoad("n1"));
    auto out = takeReplies();
    ASSERT_EQ(out.size(), 2u);
    // Compared as text, so the order of the keys matters as well as their values.
    EXPECT_EQ(out[0],
              R"({"cmd":"/c/openNativeAdvResult","data":{"code":1,"msg":"播放成功","userData":"u","advId":"nat","tag":"t1","nativeType":"inter","nativeData":{"title":"test title","desc":"test desc","icon":"http://127.0.0.1/icon.png","url":"http://127.0.0.1/img.png","targetTitle":"open","adSource":"qktest"}}})");
    EXPECT_NE(out[1].find(R"("advId":"nat2","tag":"nat2")"), std::string::npos) << out[1];
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(count("shown:n1"), 1u);
    auto& item = *QKAdvNativeManager::Instance().nativeItemCache.at("n1");
    EXPECT_EQ(item.remainShowNumber, 0); // two shows of the default two
    EXPECT_TRUE(a->showing() && b->showing());
}

// A time-out ends the show for good: the game gets one failed reply, the handle gets one error
// with the same message, and the handle no longer counts as showing.
TEST_F(AdItemTest, NativeLoadTimesOutAfter20SecondsAndTheLateAnswerIsIgnored) {
    startItems();
    QKTestChannelAds::script("n1").deferred = true;
    auto ad = makeNative("n1");
    std::vector<std::string> errors;
    ad->onError([&](const QKSDK::Tools::QKError& e) { errors.push_back(*e.errMsg()); });
    ad->show({{"advId", "nat"}});
    // 60 * 20 - 10 = 1190 frames end just short of the limit, where nothing may have been said
    // yet; the further second carries the load past it.
    frames(60 * 20 - 10);
    EXPECT_TRUE(takeReplies().empty());
    seconds(1);
    auto out = repliesTo("/c/openNativeAdvResult");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["code"], 0);
    EXPECT_EQ(out[0]["msg"], "加载超时");
    EXPECT_TRUE(out[0]["nativeData"]["title"].is_null());
    EXPECT_EQ(errors, std::vector<std::string>{"加载超时"});
    EXPECT_FALSE(ad->showing()); // a failed show is over
    replies.clear();

    // The channel answers after all: nothing changes, nobody hears of it.
    ASSERT_TRUE(QKTestChannelAds::answerLoad("n1"));
    EXPECT_TRUE(takeReplies().empty());
    // The late content is not kept either, so the item does not pass for loaded after its load was
    // reported as failed.
    EXPECT_FALSE(QKAdvNativeManager::Instance().nativeItemCache.at("n1")->inUseData.has_value());
}

// The counterpart of the late answer: 25 seconds go well past the 20 second limit, and a time-out
// still running would add a second reply or end the show.
TEST_F(AdItemTest, NativeAnswerBeforeTheTimeOutCountsAndTheTimeOutDoesNothing) {
    startItems();
    QKTestChannelAds::script("n1").deferred = true;
    auto ad = makeNative("n1");
    ad->show({{"advId", "nat"}});
    ASSERT_TRUE(QKTestChannelAds::answerLoad("n1"));
    seconds(25);
    auto out = repliesTo("/c/openNativeAdvResult");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["code"], 1);
    EXPECT_TRUE(ad->showing());
}

// The failure starts the cool-down and leaves its error in the item. The second show falls within
// those 15 seconds and is answered from that error without asking the channel; the third comes
// after them, loads again and gets the content.
TEST_F(AdItemTest, NativeFailedLoadIsAnsweredFromTheStoredErrorDuringTheCoolDown) {
    startItems({{"i_sdk_adv_native_life_time", 5000}}); // cool-down floor: 15 s
    QKTestChannelAds::script("n1").loadError = "no fill";
    auto ad = makeNative("n1");
    ad->show({{"advId", "nat"}});
    EXPECT_EQ(QKAdvNativeManager::Instance().nativeItemCache.at("n1")->remainRequestTime, 15);
    EXPECT_FALSE(ad->showing());
    // From here the channel would deliver, so a "no fill" for the next show can only come from the
    // stored error.
    QKTestChannelAds::script("n1").loadError.reset();
    ad->show({{"advId", "nat"}}); // within the cool-down: no new load
    EXPECT_EQ(count("load:n1"), 1u);
    auto out = repliesTo("/c/openNativeAdvResult");
    frames(7);
    out = repliesTo("/c/openNativeAdvResult");
    // Two replies by now, one for the failed load and one for the show answered from the stored
    // error.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]["msg"], "no fill");
    replies.clear();
    seconds(15);
    ad->show({{"advId", "nat"}});
    EXPECT_EQ(count("load:n1"), 2u);
    frames(7);
    out = repliesTo("/c/openNativeAdvResult");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["code"], 1);
}

// Closing a handle neither stops the channel's load nor drops the answer owed to the show. When
// the content arrives, the closed show is answered with code 0 and the later show of the same
// handle with code 1, and onShow runs only for the later one.
TEST_F(AdItemTest, NativeHandleClosedBeforeItsContentStillGetsAnAnswer) {
    startItems();
    QKTestChannelAds::script("n1").deferred = true;
    auto ad = makeNative("n1");
    int shown = 0;
    ad->onShow([&] { ++shown; });
    ad->show({{"advId", "first"}});
    ad->close();
    ad->show({{"advId", "second"}}); // joins the same load
    ASSERT_TRUE(QKTestChannelAds::answerLoad("n1"));
    frames(7);
    auto out = repliesTo("/c/openNativeAdvResult");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["advId"], "first");
    EXPECT_EQ(out[0]["code"], 0);
    EXPECT_EQ(out[1]["advId"], "second");
    EXPECT_EQ(out[1]["code"], 1);
    EXPECT_EQ(shown, 1);
}

// A handle may remove the cached item only while that item is its own. Otherwise a handle left
// over from an earlier item would, on a second destroy(), take away an item that newer handles are
// using.
TEST_F(AdItemTest, NativeDestroyDropsOnlyItsOwnItem) {
    startItems();
    auto old = makeNative("n1");
    old->destroy();
    auto fresh = makeNative("n1");
    EXPECT_EQ(count("init:n1"), 2u);
    auto item = QKAdvNativeManager::Instance().nativeItemCache.at("n1");
    auto second = makeNative("n1");
    second->destroy();           // drops the new item
    EXPECT_EQ(QKAdvNativeManager::Instance().nativeItemCache.count("n1"), 0u);
    auto third = makeNative("n1");
    old->destroy();              // a stale handle again: the third item stays
    EXPECT_EQ(QKAdvNativeManager::Instance().nativeItemCache.count("n1"), 1u);
    old->show({{"advId", "x"}}); // a destroyed handle is not shown again
    frames(7);
    EXPECT_TRUE(repliesTo("/c/openNativeAdvResult").empty());
}

// The click on g1 would allow a reload at once, but a handle the game is drawing is checked before
// the click, so 40 seconds pass without one. Closing that handle lifts the bar, and the tick loads
// within the next second.
TEST_F(AdItemTest, NativeTickReloadsStaleSdkContentButNeverWhileTheGameDraws) {
    startItems({{"i_sdk_native_autoRefresh_mode", 1}, {"i_sdk_native_autoRefresh_intervals", 3}});
    auto sdk = makeNative("s1", QKAdvNativeAdShowType::sdk);
    auto game = makeNative("g1");
    sdk->show({{"advId", "a"}});
    game->show({{"advId", "b"}});
    game->click();
    EXPECT_EQ(count("click:g1"), 1u);
    // Beyond the 30 second cool-down, so s1 can reload once, but too short for a second cool-down
    // to end after that.
    seconds(40);
    EXPECT_EQ(count("load:g1"), 1u); // the game is drawing it: never reloaded
    // s1: loaded at once, stale after 3 s on screen, reloaded when the 30 s cool-down ends.
    EXPECT_EQ(count("load:s1"), 2u);
    game->close();
    seconds(1);
    EXPECT_EQ(count("load:g1"), 2u); // clicked and no longer drawn
}

} // namespace
} // namespace adtest

// Banner and custom ad items: the style of a show, one channel load at a time with its
// time-out, handles that outlive their item's destroy, and the custom ad's close.
#include "tests/qksdk/Base/Ad/AdItemTestEnv.h"

namespace adtest {
namespace {

using QKSDK::Base::Ad::QKAdvBannerManager;
using QKSDK::Base::Ad::QKAdvCustomManager;
using QKSDK::Base::Ad::QKAdvStripAd;
using QKSDK::Modules::QKModuleAdvTest::QKTestBannerAd;
using QKSDK::Modules::QKModuleAdvTest::QKTestCustomAd;

// Collects what one handle reports. The callbacks hold the address of this object, so it must not
// be moved or copied once watch() has run.
struct Outcome {
    int shown = 0, closed = 0;
    std::vector<std::string> errors;
    // Has to run before show(): the channel may answer within that call, and the event would then
    // be missed.
    void watch(QKAdvStripAd& ad) {
        ad.onShow([this] { ++shown; });
        ad.onClose([this] { ++closed; });
        ad.onError([this](const QKSDK::Tools::QKError& e) { errors.push_back(*e.errMsg()); });
    }
};

// Both helpers return the common strip type, which lets one test body run for banners and custom
// ads alike.
std::shared_ptr<QKAdvStripAd> banner(const std::string& arg) {
    return QKAdvBannerManager::CreateBannerAd<QKTestBannerAd>(arg);
}
std::shared_ptr<QKAdvStripAd> custom(const std::string& arg) {
    return QKAdvCustomManager::CreateCustomAd<QKTestCustomAd>(arg);
}

// The first source that fits supplies the whole style; fields it lacks come from the defaults and
// not from the next source. With a layout of x 1 and width 0.5, y becomes 0 and height 1, although
// the entry for "top" has 0.2 and 0.4. A value that is not a number, such as the "0.5" given as
// text, is treated like a missing one.
TEST_F(AdItemTest, StyleComesFromLayoutThenTagThenStarThenDefaults) {
    startItems({{"t_sdk_adv_banner_tags_style_setting",
                 {{"top", {{"x", 0.1}, {"y", 0.2}, {"width", 0.3}, {"height", 0.4}}},
                  {"*", {{"x", 0.9}, {"y", "0.5"}}}}},
                {"t_sdk_adv_custom_args_style_setting", {{"c1", {{"x", 2}, {"height", 3}}}}}});
    struct Case {
        const char* name;
        Json data;
        const char* expected;
    };
    const Case cases[] = {
        {"layout wins over the tag's entry", {{"tag", "top"}, {"layout", {{"x", 1}, {"width", 0.5}}}},
         "x:1 y:0 width:0.5 height:1"},
        {"the tag's entry", {{"tag", " top "}}, "x:0.1 y:0.2 width:0.3 height:0.4"},
        {"advId stands in for a missing tag", {{"advId", "top"}}, "x:0.1 y:0.2 width:0.3 height:0.4"},
        {"any other tag takes *; a text value is ignored", {{"tag", "bottom"}}, "x:0.9 y:0 width:1 height:1"},
        {"a layout that is not an object is ignored", {{"tag", "top"}, {"layout", "big"}},
         "x:0.1 y:0.2 width:0.3 height:0.4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QKAdvBannerManager::Instance().core.resolveStyle("b1", c.data).toString(), c.expected) << c.name;
    // Custom ads key the table by placement and ignore the request; no "*": defaults.
    auto& customs = QKAdvCustomManager::Instance().core;
    // The x of 7 in the request is passed over for the 2 in the table. The y of 1 and width of 0
    // are the custom ad's own defaults, which differ from the banner's.
    EXPECT_EQ(customs.resolveStyle("c1", {{"layout", {{"x", 7}}}}).toString(), "x:2 y:1 width:0 height:3");
    EXPECT_EQ(customs.resolveStyle("c2", Json::object()).toString(), "x:0 y:1 width:0 height:0");
}

// With no table there is neither a tag entry nor a "*" to find. The tick test below expects the
// same default style in its show calls.
TEST_F(AdItemTest, BannerWithoutAStyleTableUsesItsDefaults) {
    startItems();
    EXPECT_EQ(QKAdvBannerManager::Instance().core.resolveStyle("b1", {{"tag", "x"}}).toString(),
              "x:0.5 y:0 width:1 height:1");
}

// A second show during a load is refused here, while native handles join the load. The refusal
// goes to the second handle alone; the first stays in its show until the time-out ends it.
TEST_F(AdItemTest, BannerLoadsOnceAtATimeTimesOutAt20SecondsAndIgnoresTheLateAnswer) {
    startItems();
    QKTestChannelAds::script("b1").deferred = true;
    auto first = banner("b1"), second = banner("b1");
    Outcome a, b;
    a.watch(*first);
    b.watch(*second);
    first->show({{"tag", "t"}});
    second->show({{"tag", "t"}});
    EXPECT_EQ(b.errors, std::vector<std::string>{"正在播放中"});
    EXPECT_FALSE(second->isShowing());
    EXPECT_EQ(count("load:b1"), 1u);
    frames(60 * 20 - 10);
    EXPECT_TRUE(a.errors.empty());
    seconds(1);
    EXPECT_EQ(a.errors, std::vector<std::string>{"加载超时"});
    EXPECT_FALSE(first->isShowing());
    ASSERT_TRUE(QKTestChannelAds::answerLoad("b1")); // too late: no show follows
    // The whole call log is compared, so anything sent to the channel after the late answer would
    // be noticed, not just a show.
    EXPECT_EQ(calls(), (std::vector<std::string>{"init:b1", "load:b1"}));
    // The item must not pass for loaded after a load that was already reported as timed out.
    EXPECT_FALSE(QKAdvBannerManager::Instance().bannerItemCache.at("b1")->loadSuccess);
}

// The load is done and the channel is putting the banner up when close() comes. That close reaches
// the channel before there is a banner to take down, so it has to be repeated once the channel
// reports the show, or the banner would stay on screen with no handle showing it. The handle hears
// of one close and nothing else.
TEST_F(AdItemTest, BannerClosedWhileGoingUpIsTakenDownWithoutAnAnswer) {
    startItems();
    auto ad = banner("b1");
    Outcome o;
    o.watch(*ad);
    QKTestChannelAds::script("b1").deferred = true;
    ad->show({{"tag", "t"}});
    ASSERT_TRUE(QKTestChannelAds::answerLoad("b1"));
    ad->close();
    EXPECT_EQ(o.closed, 1);
    ASSERT_TRUE(QKTestChannelAds::answerShow("b1"));
    EXPECT_EQ(count("close:b1"), 2u); // the close, then again once it reported shown
    EXPECT_EQ(o.shown, 0);
    EXPECT_TRUE(o.errors.empty());
    // Shown again later: the loaded banner is reused without a new load.
    QKTestChannelAds::script("b1").deferred = false;
    ad->show({{"tag", "t"}});
    EXPECT_EQ(o.shown, 1);
    EXPECT_EQ(count("load:b1"), 1u);
}

// Two handles share one channel object, hence the single init. After one of them destroys it, the
// other must fail with an error on show() and stay silent towards the channel on close() and
// destroy().
TEST_F(AdItemTest, HandlesMadeBeforeADestroyNeverReachTheDestroyedChannelAd) {
    startItems();
    for (bool isCustom : {false, true}) {
        const std::string arg = isCustom ? "c1" : "b1";
        auto make = [&] { return isCustom ? custom(arg) : banner(arg); };
        // Emptied for each kind, so that the exact lists below hold only the calls of this round.
        calls().clear();
        auto stale = make(), killer = make();
        killer->destroy();
        EXPECT_EQ(calls(), (std::vector<std::string>{"init:" + arg, "close:" + arg, "destroy:" + arg})) << arg;
        Outcome o;
        o.watch(*stale);
        stale->show({{"tag", "t"}});
        EXPECT_EQ(o.errors, std::vector<std::string>{"广告已销毁"}) << arg;
        EXPECT_FALSE(stale->isShowing());
        stale->close();
        auto fresh = make(); // a new item with a new channel object
        stale->destroy();    // does not drop the new item
        // Only the init of the fresh item was added; the show, close and destroy of the stale
        // handle left no call behind.
        EXPECT_EQ(calls(), (std::vector<std::string>{"init:" + arg, "close:" + arg, "destroy:" + arg, "init:" + arg}))
            << arg;
        Outcome f;
        f.watch(*fresh);
        fresh->show({{"tag", "t"}});
        EXPECT_EQ(f.shown, 1) << arg;
    }
}

// A show can end in three ways: by the user, by its own handle, or by another handle's destroy().
// Each must raise onClose once, and a close() on a handle that is already closed must not raise it
// again.
TEST_F(AdItemTest, CustomCloseReachesTheHandleExactlyOnceWhicheverWayItHappens) {
    startItems();
    // The user closes it in the channel's view: the channel is not asked to close.
    auto ad = custom("c1");
    Outcome o;
    o.watch(*ad);
    ad->show(Json::object());
    ASSERT_EQ(o.shown, 1);
    ASSERT_TRUE(QKTestChannelAds::userClose("c1"));
    EXPECT_EQ(o.closed, 1);
    EXPECT_FALSE(ad->isShowing());
    // The item keeps its own flag beside the handle's, and both have to fall when the user closes
    // the view; the same handle is shown again below.
    EXPECT_FALSE(QKAdvCustomManager::Instance().customItemCache.at("c1")->isShowing);
    EXPECT_EQ(count("close:c1"), 0u);
    ad->close();
    EXPECT_EQ(o.closed, 1);

    // The handle closes it.
    ad->show(Json::object());
    ad->close();
    EXPECT_EQ(o.closed, 2);
    // The user's close added nothing to this count, so the one call belongs to the handle's
    // close().
    EXPECT_EQ(count("close:c1"), 1u);

    // Another handle of the same placement destroys the item.
    ad->show(Json::object());
    auto other = custom("c1");
    // This handle was never shown itself, yet its destroy() ends the show of the other one because
    // they share the item.
    other->destroy();
    EXPECT_EQ(o.closed, 3);
    EXPECT_FALSE(ad->isShowing());
    ad->close();
    EXPECT_EQ(o.closed, 3);
}

// A placement's own entry goes before "*": c2 has 0 and stays unloaded, while c1 and c3 have no
// entry and take the 1. The loads come from the tick, as no handle is shown here.
TEST_F(AdItemTest, CustomAutoRefreshIsSetPerPlacement) {
    startItems({{"t_sdk_adv_custom_args_auto_refresh_setting", {{"*", 1}, {"c2", 0}}}});
    auto a = custom("c1"), b = custom("c2"), c = custom("c3");
    seconds(2);
    EXPECT_EQ(count("load:c1"), 1u);
    EXPECT_EQ(count("load:c2"), 0u);
    EXPECT_EQ(count("load:c3"), 1u);
}

// A refresh loads and shows again in the channel with the same style, but it answers no request of
// the game, so the handle's onShow count stays at 1.
TEST_F(AdItemTest, BannerTickRefreshesAShowingBannerAfterItsIntervalWithoutANewAnswer) {
    startItems({{"i_sdk_banner_autoRefresh_mode", 1}, {"i_sdk_banner_refresh_intervals", 3}});
    auto ad = banner("b1");
    Outcome o;
    o.watch(*ad);
    ad->show({{"tag", "t"}});
    EXPECT_EQ(o.shown, 1);
    seconds(31); // stale after 3 s on screen; the 30 s cool-down decides the reload
    EXPECT_EQ(count("load:b1"), 2u);
    EXPECT_EQ(count("show:b1 x:0.5 y:0 width:1 height:1"), 2u);
    EXPECT_EQ(o.shown, 1);
}

} // namespace
} // namespace adtest

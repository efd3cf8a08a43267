// The test channel's scripted native, banner and custom handles answer from their
// scripts, at once or when told, and report clicks and user closes on command.
#include "qksdk/Modules/QKModuleAdvTest/QKTestChannelAds.h"

#include <gtest/gtest.h>

namespace {

using namespace QKSDK::Modules::QKModuleAdvTest;
using QKSDK::Tools::QKError;

// Drives the scripted ad handles end to end: each gets an id through Init, and the static
// QKTestChannelAds finds its script, pending answers and shown state by that id. A load or show
// calls back during the call unless the script is deferred; then the test releases the answer with
// answerLoad or answerShow. Because that state is static, it is reset before and after each test
// so that no script or call log carries over.
class TestChannelAds : public ::testing::Test {
protected:
    void SetUp() override { QKTestChannelAds::reset(); }
    void TearDown() override { QKTestChannelAds::reset(); }
};

TEST_F(TestChannelAds, NativeLoadGivesContentOrTheScriptedError) {
    QKTestNativeAd ok, bad;
    ok.Init("n1");
    bad.Init("n2");
    // The script is set after Init and still applies, as it is consulted when load runs. Only n2
    // is affected; n1 keeps the default content.
    QKTestChannelAds::script("n2").loadError = "no fill";
    std::vector<std::string> got;
    auto record = [&](const std::optional<QKSDK::Base::Ad::QKAdvNativeData>& d, const std::optional<QKError>& e) {
        got.push_back(d ? *d->title : "error:" + *e->errMsg());
    };
    ok.load(record);
    bad.load(record);
    EXPECT_EQ(got, (std::vector<std::string>{"test title", "error:no fill"}));
}

TEST_F(TestChannelAds, DeferredBannerAnswersWhenToldAndClicksUntilClosed) {
    QKTestBannerAd banner;
    banner.Init("b1");
    QKTestChannelAds::script("b1").deferred = true;
    int loads = 0, shows = 0, clicks = 0;
    // Adding !e counts successes only: a callback that carries an error adds 0.
    banner.load([&](const std::optional<QKError>& e) { loads += !e; });
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(QKTestChannelAds::answerLoad("b1"));
    EXPECT_FALSE(QKTestChannelAds::answerLoad("b1")); // answered once
    banner.show({}, [&](const std::optional<QKError>& e) { shows += !e; }, [&] { ++clicks; });
    EXPECT_TRUE(QKTestChannelAds::answerShow("b1"));
    EXPECT_TRUE(QKTestChannelAds::click("b1"));
    EXPECT_TRUE(QKTestChannelAds::click("b1"));
    banner.close();
    EXPECT_FALSE(QKTestChannelAds::click("b1"));
    EXPECT_EQ((std::vector<int>{loads, shows, clicks}), (std::vector<int>{1, 1, 2}));
    // The empty placement passed to show is logged with its defaults.
    EXPECT_EQ(QKTestChannelAds::calls()[2], "show:b1 x:0.5 y:0 width:1 height:0");
}

TEST_F(TestChannelAds, CustomShowFailureAndUserClose) {
    QKTestCustomAd custom;
    custom.Init("c1");
    std::vector<std::string> seen;
    QKTestChannelAds::script("c1").showError = "not now";
    custom.show({}, [&](const std::optional<QKError>& e) { seen.push_back(e ? *e->errMsg() : "shown"); }, [] {},
                [&] { seen.push_back("closed"); });
    QKTestChannelAds::script("c1").showError.reset();
    custom.show({}, [&](const std::optional<QKError>& e) { seen.push_back(e ? *e->errMsg() : "shown"); }, [] {},
                [&] { seen.push_back("closed"); });
    // The failed first show leaves nothing to close, so its close callback stays silent and
    // "closed" appears once. Closing uses up the shown state, hence false the second time.
    EXPECT_TRUE(QKTestChannelAds::userClose("c1"));
    EXPECT_FALSE(QKTestChannelAds::userClose("c1"));
    EXPECT_EQ(seen, (std::vector<std::string>{"not now", "shown", "closed"}));
}

} // namespace

// The game-drawn native ads through the ad manager and the demo channel: the banner's
// fill (empty and picture forms, the picture address rule, only its own banner
// request), the tiny-picture fallback of both panels, taps and closing as the channel
// sees them, the banner strip's place, and the interstitial's click styles.
#include "tests/ui/panels/GamePanelsFixture.h"
#include "tests/ui/hud/DemoChannelTap.h"

#include "ui/panels/GamePanels.h"
#include "ui/panels/native/PanelLocalBanner.h"
#include "ui/panels/native/PanelLocalInterstitial.h"

#include "framework/config/cop_db.h"
#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/view/ObjExtentions.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Text.h"
#include "services/adv/AdvNativePanels.h"
#include "services/adv/NativeAdvLoadedData.h"
#include "services/adv/mgrAdv.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panel_test {
namespace {

// Answers every external picture at once with the size the test set for its address
// (none set: a failed download) and remembers what was asked.
struct SizedLoader : wexa::Loader {
    // Static because the loaders are made by the factory and the tests hold none of them. SetUp
    // clears both containers, so nothing of an earlier test is seen.
    static inline std::map<std::string, std::pair<int, int>> sizes;
    static inline std::vector<std::string> asked;
    void loadExternal() override {
        // Noted before the size is looked up, so a download that fails is remembered too.
        asked.push_back(url());
        auto it = sizes.find(url());
        if (it == sizes.end()) {
            onExternalLoadFailed();
            return;
        }
        // The texture carries a size and no picture, which is enough for the panels' choice
        // between the ad picture and the default one.
        auto t = std::make_shared<wexa::Texture>();
        t->width = it->second.first;
        t->height = it->second.second;
        onExternalLoadSuccess(t);
    }
};

// The description is built from the title, so a title of T gives 描述T, and a check on either text
// tells which ad is shown. Without a source the adSource field is left as constructed.
SdkStruct::NativeData ad(const std::string& url, const std::string& title = "标题",
                         std::optional<std::string> source = std::nullopt) {
    SdkStruct::NativeData d;
    d.url = url;
    d.title = title;
    d.desc = "描述" + title;
    if (source) d.adSource = *source;
    return d;
}

// Ad data reaches a panel in two ways here: answer() goes through the ad manager as a channel
// result, while a NATIVE_ADV_LOADED event goes straight to panels that are already open. The tap
// records what the panels send back to the channel.
class NativeAdPanelsTest : public GamePanelsTest {
protected:
    void SetUp() override {
        GamePanelsTest::SetUp();
        // The tap is made after the base set-up and dropped after the base tear-down, so it is
        // still there for whatever is sent while the panels are torn down.
        demo = std::make_unique<hud_test::DemoChannelTap>();
        SizedLoader::sizes.clear();
        SizedLoader::asked.clear();
        // Set before the game starts and before a panel is built, so that their picture loaders
        // are made from this class.
        wexa::Factory::setLoaderClass<SizedLoader>();
        // The id is the name with id_ in front. Checks on advId therefore expect id_ad_banner for
        // the point ad_banner.
        auto row = [](const char* name, const char* type) {
            return Json{{"advName", name}, {"advId", std::string("id_") + name}, {"advType", type}};
        };
        start({{"adv_db",
                {{"ad_banner", row("ad_banner", "banner")},
                 {"ad_banner2", row("ad_banner2", "banner")},
                 {"ad_embed", row("ad_embed", "embedded")},
                 {"ad_int", row("ad_int", "interstitial")},
                 {"ad_int2", row("ad_int2", "interstitial")}}}});
        game_panels::registerOpeners();
    }
    void TearDown() override {
        GamePanelsTest::TearDown();
        demo.reset();
        SizedLoader::sizes.clear();
    }
    // The channel's answer to a native request of that ad point, as the ad manager gets it.
    static void answer(const std::string& advName, std::optional<SdkStruct::NativeData> data) {
        // The point's name travels inside the userData text, as the result has no other field set
        // that tells which request it belongs to. Data of nullopt makes an answer that succeeds
        // with code 1 but brings no ad.
        SdkStruct::R_openNativeAdvResult r;
        r.code = 1;
        AdvUserData u;
        u.advName = advName;
        r.userData = u.toJsonText();
        r.nativeData = std::move(data);
        mgrAdv::openNativeAdvResult(r);
    }
    // The banner is looked up anew after each step until it is found and loaded, for at most 60
    // steps. An earlier banner must be closed first, or the lookup could return that one.
    std::shared_ptr<PanelLocalBanner> openBanner() {
        AdvNativePanels::openBanner();
        std::shared_ptr<PanelLocalBanner> b;
        for (int i = 0; i < 60 && !(b && b->isLoaded()); ++i) {
            step();
            b = std::dynamic_pointer_cast<PanelLocalBanner>(AdvNativePanels::findBanner());
        }
        EXPECT_TRUE(b && b->isLoaded());
        return b;
    }
    // Nothing here opens the panel directly: the answer for an interstitial point makes the ad
    // manager's side open it, and the loop waits until the Director knows it and it is loaded.
    std::shared_ptr<PanelLocalInterstitial> openInterstitial(const std::string& advName,
                                                             std::optional<SdkStruct::NativeData> data) {
        answer(advName, std::move(data));
        std::shared_ptr<PanelLocalInterstitial> p;
        for (int i = 0; i < 60 && !(p && p->isLoaded()); ++i) {
            step();
            p = Director::findPanel<PanelLocalInterstitial>();
        }
        EXPECT_TRUE(p && p->isLoaded());
        runFrames(30); // past the opening animation
        return p;
    }
    // The closeType of the latest native close request, or -1 when none was sent or it has no such
    // field. The tests below expect 0 after a successful click and 1 after the close button.
    int closeType() const {
        auto c = demo->last("/c/closeNativeAdv");
        return c.is_object() ? c.value("closeType", -1) : -1;
    }

    std::unique_ptr<hud_test::DemoChannelTap> demo;
};

TEST_F(NativeAdPanelsTest, BannerDrawsOnlyItsOwnBannerRequestsData) {
    auto b = openBanner();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->contentShown());
    EXPECT_FALSE(b->buttonFull->visible());

    // Native data of an embedded ad point is not the banner's.
    answer("ad_embed", ad("http://ads.example/e.png"));
    runFrames(1);
    EXPECT_FALSE(b->contentShown());
    EXPECT_EQ(b->advName, "");

    // The address goes on after its picture extension. Everything behind .jpg is cut, so
    // pic.jpg.short.webp is asked for as pic.jpg.
    answer("ad_banner", ad("http://ads.example/pic.jpg.short.webp", "游戏A"));
    runFrames(1);
    EXPECT_TRUE(b->contentShown());
    EXPECT_EQ(b->advName, "ad_banner");
    EXPECT_EQ(b->advIcon->url(), "http://ads.example/pic.jpg");
    // The shortened address must be the one really requested, not just the one the loader reports.
    EXPECT_EQ(SizedLoader::asked.back(), "http://ads.example/pic.jpg");
    EXPECT_EQ(b->advTitle->text(), "游戏A");
    EXPECT_EQ(b->advDesc->text(), "描述游戏A");
    EXPECT_FALSE(b->advOrigin->visible()); // no source line
    // The failed download leaves the picture empty, without the default picture.
    EXPECT_FALSE(b->spriteDefaultAdvIcon->visible());

    answer("ad_banner", ad("http://ads.example/b.png", "游戏B", "广告来源"));
    runFrames(1);
    EXPECT_TRUE(b->advOrigin->visible());
    EXPECT_EQ(b->advOrigin->text(), "广告来源");

    // An answer without data empties a banner that was showing an ad, and leaves a line in the
    // log.
    answer("ad_banner", std::nullopt);
    runFrames(1);
    EXPECT_FALSE(b->contentShown());
    EXPECT_TRUE(log().contains("PanelNativeBanner nativeData is nil"));
}

TEST_F(NativeAdPanelsTest, TinyPicturesGiveWayToTheDefaultPicture) {
    // 1x1 is small on both sides and 300x5 on one side only, which shows that a single short side
    // is enough to reject a picture. 300x200 is the control that must stay.
    SizedLoader::sizes = {{"http://a/tiny.png", {1, 1}}, {"http://a/flat.png", {300, 5}}, {"http://a/ok.png", {300, 200}}};
    for (auto [url, replaced] : {std::pair{"http://a/tiny.png", true}, {"http://a/flat.png", true},
                                 {"http://a/ok.png", false}}) {
        // Each address needs a banner of its own, because a banner that has once changed to the
        // default picture keeps it for later ads.
        auto b = openBanner();
        ASSERT_TRUE(b);
        answer("ad_banner", ad(url, "T"));
        runFrames(2);
        EXPECT_EQ(b->advIcon->visible(), !replaced) << url;
        EXPECT_EQ(b->spriteDefaultAdvIcon->visible(), replaced) << url;
        EXPECT_EQ(b->labelDefaultAdvDesc->visible(), replaced) << url;
        if (replaced) {
            // The default form has its own description label, which must carry the ad's text as
            // well.
            EXPECT_EQ(b->labelDefaultAdvDesc->text(), "描述T") << url;
            // The banner keeps the default picture for later ads.
            answer("ad_banner", ad("http://a/ok.png", "U"));
            runFrames(2);
            EXPECT_FALSE(b->advIcon->visible());
            EXPECT_TRUE(b->spriteDefaultAdvIcon->visible());
        }
        b->closePanelOnly();
        runFrames(2);
    }

    // The interstitial shows the ad picture again on every fill.
    auto p = openInterstitial("ad_int", ad("http://a/tiny.png", "I"));
    ASSERT_TRUE(p);
    runFrames(1);
    EXPECT_FALSE(p->advIcon->visible());
    EXPECT_TRUE(p->spriteDefaultAdvIcon->visible());
    EXPECT_EQ(p->labelDefaultAdvDesc->text(), "描述I");
    // The event is handled inside the call and SizedLoader answers at once, so the new picture and
    // title can be checked without running a frame.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED,
                                        NativeAdvLoadedData{ad("http://a/ok.png", "J"), AdvUserData::onlyName("ad_int")});
    EXPECT_TRUE(p->advIcon->visible());
    EXPECT_EQ(p->advTitle->text(), "J");
    EXPECT_TRUE(p->spriteDefaultAdvIcon->visible());
}

TEST_F(NativeAdPanelsTest, BannerTapsAndClosingReachTheChannel) {
    auto b = openBanner();
    ASSERT_TRUE(b);
    // An empty banner ignores taps.
    b->on_click_btnClick();
    EXPECT_EQ(demo->count("/c/clickNativeAdv"), 0u);

    answer("ad_banner", ad("http://a/x.png"));
    runFrames(1);
    // A real click on the button this time, through the input path, where the empty case above
    // called the handler directly.
    ASSERT_TRUE(wexa::input::click(*b->btnClick));
    ASSERT_EQ(demo->count("/c/clickNativeAdv"), 1u);
    const auto click = demo->last("/c/clickNativeAdv");
    EXPECT_EQ(click["advId"], "id_ad_banner");
    // userData is JSON held as text, so the click mark is searched for in the string.
    EXPECT_NE(click["userData"].get<std::string>().find("\"bClick\":true"), std::string::npos);

    // A click success of another ad point leaves the banner; its own closes it.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLICK_SUC, AdvUserData::onlyName("ad_banner2"));
    runFrames(5);
    // Compared as objects: the same banner must still be open, not a new one in its place.
    EXPECT_EQ(AdvNativePanels::findBanner(), b);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLICK_SUC, AdvUserData::onlyName("ad_banner"));
    runFrames(5);
    EXPECT_TRUE(b->isClosed());
    EXPECT_EQ(closeType(), 0);
    // Closing after a click sends two messages, one for the native ad and one for the ad point
    // itself.
    EXPECT_EQ(demo->last("/c/closeAdv")["advId"], "id_ad_banner");

    // The first banner is closed for good, so the close button is tried on a new one. The expected
    // closeType changes from 0 to 1, so the old request cannot satisfy the check.
    auto again = openBanner();
    ASSERT_TRUE(again);
    answer("ad_banner", ad("http://a/x.png"));
    runFrames(1);
    ASSERT_TRUE(wexa::input::click(*again->button_close));
    runFrames(2);
    EXPECT_TRUE(again->isClosed());
    EXPECT_EQ(closeType(), 1);
}

TEST_F(NativeAdPanelsTest, BannerStripSitsAtTheBottomOrRaisedWithTheContinueStyle) {
    ASSERT_NE(wexa::Package::addPackage("Assets/Game/wexa/channel/channel"), nullptr);
    // The bare package item is built without the panel's class to read where the package puts the
    // strip. Both expected positions are worked out from this y, so moving the strip in the
    // package does not break the test.
    auto item = wexa::Package::createObjectFromURL("ui://channel/PanelLocalBanner");
    // Stays -1 if the item or its strip is not found, and the check after the disposal then ends
    // the test.
    float packageY = -1;
    if (auto* c = dynamic_cast<wexa::Component*>(item.get()))
        if (auto* strip = c->getChild("CC_comBanner")) packageY = strip->y();
    if (item) item->dispose();
    ASSERT_GT(packageY, 0);

    auto b = openBanner();
    ASSERT_TRUE(b);
    // Anchored to the screen's bottom edge: moved by the screen's extra height.
    EXPECT_FLOAT_EQ(b->comBanner->y(), packageY + ObjExtentions::uiOffsetY());
    EXPECT_FLOAT_EQ(b->stayBannerY, 0);
    b->closePanelOnly();
    runFrames(2);

    // Set before the second banner opens, and after the first is closed, so that openBanner()
    // gives a banner laid out under the new style.
    db::cop_db::b_word_continue_close_ui = 1;
    auto raised = openBanner();
    ASSERT_TRUE(raised);
    EXPECT_FLOAT_EQ(raised->stayBannerY, packageY);
    // The raised strip is placed from the package's y alone, without the extra screen height that
    // the bottom form adds.
    EXPECT_FLOAT_EQ(raised->comBanner->y(), packageY - PanelLocalBanner::RAISED_BY);
}

TEST_F(NativeAdPanelsTest, InterstitialClickStylesFollowTheRemoteMode) {
    struct Case {
        int mode;
        bool small, panel, full;
    };
    // Modes 2 and 4 show the small button, mode 3 the full one, and modes 0 and 1 neither.
    // buttonPanel is expected hidden in all five, while btnClick is there in each.
    for (const Case c : {Case{1, false, false, false}, Case{2, true, false, false}, Case{3, false, false, true},
                         Case{4, true, false, false}, Case{0, false, false, false}}) {
        db::cop_db::native_insert_mode = c.mode;
        auto p = openInterstitial("ad_int", ad("http://a/x.png"));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->buttonPanelSmall->visible(), c.small) << c.mode;
        EXPECT_EQ(p->buttonPanel->visible(), c.panel) << c.mode;
        EXPECT_EQ(p->buttonFull->visible(), c.full) << c.mode;
        EXPECT_TRUE(p->btnClick->visible()) << c.mode;
        if (c.mode == 1) {
            // Only the always-present click area reacts.
            demo->clear();
            // A click on a hidden button finds no target and returns false, and nothing may reach
            // the channel.
            EXPECT_FALSE(wexa::input::click(*p->buttonPanelSmall));
            EXPECT_FALSE(wexa::input::click(*p->buttonFull));
            EXPECT_EQ(demo->count("/c/clickNativeAdv"), 0u);
            ASSERT_TRUE(wexa::input::click(*p->btnClick));
            EXPECT_EQ(demo->count("/c/clickNativeAdv"), 1u);
        }
        // The frames let the closing animation end, so the next pass opens a new panel with its
        // own mode instead of finding this one.
        p->close(false);
        runFrames(40);
    }
}

// Follows one open interstitial through foreign data, no data, new data, a second result and a
// click success. The name of the ad point in each event decides whether the panel reacts.
TEST_F(NativeAdPanelsTest, InterstitialKeepsItsAdPointAndClosesOnItsClickSuccess) {
    auto p = openInterstitial("ad_int", ad("http://a/x.png", "A"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->state, PanelState::Fill);
    // Data of another interstitial point changes nothing; its own replaces the ad.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED,
                                        NativeAdvLoadedData{ad("http://a/y.png", "B"), AdvUserData::onlyName("ad_int2")});
    EXPECT_EQ(p->advTitle->text(), "A");
    // No data for its own point empties the panel but leaves it open, so a later event can fill it
    // again.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED,
                                        NativeAdvLoadedData{std::nullopt, AdvUserData::onlyName("ad_int")});
    EXPECT_EQ(p->state, PanelState::Empty);
    EXPECT_EQ(p->advTitle->text(), "");
    p->on_click_btnClick(); // empty: ignored
    EXPECT_EQ(demo->count("/c/clickNativeAdv"), 0u);
    QKEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED,
                                        NativeAdvLoadedData{ad("http://a/z.png", "C"), AdvUserData::onlyName("ad_int")});
    EXPECT_EQ(p->state, PanelState::Fill);
    EXPECT_EQ(p->advTitle->text(), "C");

    // A second result while it is open keeps the shown ad.
    answer("ad_int", ad("http://a/w.png", "D"));
    runFrames(2);
    EXPECT_EQ(Director::findPanel<PanelLocalInterstitial>(), p);
    EXPECT_EQ(p->advTitle->text(), "C");

    // The success of another point must not start the closing, just as with the banner.
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLICK_SUC, AdvUserData::onlyName("ad_int2"));
    runFrames(10);
    EXPECT_FALSE(p->isClosed());
    QKEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLICK_SUC, AdvUserData::onlyName("ad_int"));
    runFrames(40); // 0.05 s, then the closing animation
    EXPECT_TRUE(p->isClosed());
    EXPECT_EQ(closeType(), 0);

    // Opened anew because the click success has closed the first panel. The close button must
    // report 1 where the click reported 0.
    auto q = openInterstitial("ad_int", ad("http://a/x.png"));
    ASSERT_TRUE(q);
    ASSERT_TRUE(wexa::input::click(*q->button_close));
    runFrames(40);
    EXPECT_TRUE(q->isClosed());
    EXPECT_EQ(closeType(), 1);
}

} // namespace
} // namespace panel_test

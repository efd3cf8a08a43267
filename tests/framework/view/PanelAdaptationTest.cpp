// The configuration-driven adaptations every panel gets: cross-promotion icon,
// interstitial on open, native banner with its go button, view-time statistics. The
// services are recorded through ViewServiceHooks; rows come from a small document.
#include "tests/framework/view/ViewTestSupport.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/cop_db.h"
#include "framework/config/db.h"
#include "framework/view/PanelBase.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Root.h"

#include <string>
#include <vector>

using namespace viewtest;

namespace {

// A panel with no exported nodes: the tests look nodes up by name through child(). The source is a
// field so that subclasses can replace it in their constructors, before the panel is loaded.
template <int Layer = PANEL_LAYER::UI>
class AdPanel : public PanelBase {
public:
    std::string source = "ui://vta/PanelAd";
    AdPanel() { panelLayer = Layer; }
    std::string PANEL_NAME() override { return "ad"; }
    std::string getSourceName() override { return source; }
    void getExportNodeNames() override {}
};

// The tables in kTables have no row named PanelPlain, so this panel shows what happens without
// configuration.
class PlainPanel : public AdPanel<> {
public:
    PlainPanel() { source = "ui://vta/PanelPlain"; }
};

// Plays the local banner that findLocalBanner hands out. It opens on a layer of its own, so it
// does not compete for focus with the UI panels being tested.
class BannerPanel : public AdPanel<PANEL_LAYER::NET_RECONECT> {
public:
    BannerPanel() {
        source = "ui://vta/Banner";
        bShowMask = false;
    }
};

class JumpView : public ViewBase {
public:
    std::string getSourceName() override { return "ui://vta/ViewJump"; }
    void getExportNodeNames() override {}
};

// Each table has one row, for PanelAd, with a different index: 4, 3 and 7. The switch lists in
// cop_db refer to these numbers, and the statistics report 7, so a lookup in the wrong table would
// show in the results.
const char* kTables = R"({
    "jump_point_event_db": {"PanelAd": {"viewName": "PanelAd", "index": 4}},
    "ad_banner_int_ui_db": {"PanelAd": {"viewName": "PanelAd", "index": 3,
                             "intEventId": "int_ad", "bannerEventId": "banner_ad"}},
    "ui_statis_duration_db": {"PanelAd": {"viewName": "PanelAd", "index": 7}}})";

class PanelAdaptationTest : public ViewTest {
protected:
    // Hook calls in the order they arrive, as text with the parts joined by colons, such as
    // "close:banner_ad".
    std::vector<std::string> calls;
    // The answers the hooks give. The lambdas read them through this at call time, so a test can
    // change an answer while a panel is open.
    bool guideFinished = true, guideRunning = false, active = true, accept = true;
    // Counts how often the banner is looked up. A go button watcher looks once per step, so the
    // count after one step tells how many watchers run.
    int bannerLookups = 0;
    std::shared_ptr<PanelBase> banner;

    void SetUp() override {
        ViewTest::SetUp();
        ASSERT_NE(wexa::Package::addPackage(dataPackage("vta")), nullptr);
        wexa::Root::inst().setSize(640, 1136);
        // The cop_db values and the banner state are static and outlive a test, so they are reset
        // before the panels open and again in TearDown.
        db::cop_db::resetDefaults();
        PanelBase::resetBannerState();
        Director::init();
        loadTables(kTables);
        using H = ViewServiceHooks;
        H::isGuideAllFinished = [this] { return guideFinished; };
        H::isGuideRunning = [this] { return guideRunning; };
        H::dispatchAdv = [this](const std::string& n, bool ignoreCheck, bool showLoading) {
            // The two flags print as digits, ignoreCheck first: "dispatch:banner_ad:10" skips the
            // checks and shows no loading.
            calls.push_back("dispatch:" + n + ":" + std::to_string(ignoreCheck) + std::to_string(showLoading));
            return accept;
        };
        H::checkActive = [this](const std::string& n) {
            calls.push_back("check:" + n);
            return active;
        };
        H::closeAdv = [this](const std::string& n) { calls.push_back("close:" + n); };
        H::onNativeAdvClick = [this](const std::string& n, const std::any& ud) {
            calls.push_back("click:" + n + ":" + std::any_cast<std::string>(ud));
        };
        H::findLocalBanner = [this] {
            ++bannerLookups;
            return banner;
        };
        // The value must be a std::string inside the any, because the click hook casts to exactly
        // that type. A string literal would be stored as const char* and the cast would throw.
        H::localBannerUserData = [](PanelBase&) { return std::any(std::string("ud")); };
        H::statisOnStageStart = [this](const std::string& s, const std::string& r) {
            calls.push_back("start:" + s + ":" + r);
        };
        H::statisOnStageEnd = [this](const std::string& s, const std::string& res, const std::string& r) {
            calls.push_back("end:" + s + ":" + res + ":" + r);
        };
        H::createJumpGameSingle = [] { return std::make_shared<JumpView>(); };
    }
    void TearDown() override {
        banner.reset();
        db::reset();
        db::cop_db::resetDefaults();
        PanelBase::resetBannerState();
        ViewTest::TearDown();
    }
    // Replaces the whole set of tables. Passing "{}" gives loaded tables without rows, which
    // differs from db::reset(), after which nothing counts as loaded.
    static void loadTables(const char* json) { db::_allDbs = CfgLoader::decode(json).tables; }

    // The calls whose text starts with `prefix`.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        // With start position 0, rfind can match at the beginning only, so this is a prefix test:
        // "dispatch:banner" takes "dispatch:banner_ad:10" and leaves "dispatch:int_ad:00".
        for (auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

// Gives null for a panel without a resNode, so callers assert the result before using it.
wexa::Node* child(PanelBase& p, const char* name) { return p.resNode ? p.resNode->getChild(name) : nullptr; }

} // namespace

TEST_F(PanelAdaptationTest, CrossPromotionIconByRowGuideAndSwitch) {
    struct Case {
        const char* name;
        bool tables, row, guide, switchOn;
        bool anchored, view;
    } cases[] = {
        {"all on", true, true, true, true, true, true},
        {"switch off", true, true, true, false, true, false},
        {"guide not finished", true, true, false, true, false, false},
        {"no row", true, false, true, true, false, false},
        {"tables not loaded", false, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        // The tables of the previous case must go first, or the "tables not loaded" case would
        // still find its row.
        db::reset();
        if (c.tables) loadTables(c.row ? kTables : "{}");
        // The row's index is 4, so {1, 4} switches the icon on and {1} leaves it out. The switch
        // decides on the view inside the icon but not on the anchoring, as the "switch off" case
        // shows.
        db::cop_db::jump_single_switchs = c.switchOn ? db_d::IntArr{1, 4} : db_d::IntArr{1};
        guideFinished = c.guide;
        auto p = Director::openPanel<AdPanel<>>();
        auto* icon = dynamic_cast<wexa::Component*>(child(*p, "CC_LLT_comJumpSingle"));
        ASSERT_NE(icon, nullptr) << c.name;
        // 640 x 1136 stage: 32 and 56 beyond the design size on each side.
        EXPECT_FLOAT_EQ(icon->x(), c.anchored ? -12 : 20) << c.name;
        // Anchored, the icon moves out to the real corner: x is 20 - 32 = -12 and y is 30 - 56 =
        // -26. Otherwise it keeps its 20 and 30.
        EXPECT_FLOAT_EQ(icon->y(), c.anchored ? -26 : 30) << c.name;
        // An assertion, because getChildAt(0) below needs the child to exist.
        ASSERT_EQ(icon->numChildren(), c.view ? 1 : 0) << c.name;
        if (c.view) {
            auto* v = dynamic_cast<JumpView*>(icon->getChildAt(0));
            ASSERT_NE(v, nullptr);
            EXPECT_TRUE(v->isLoaded());
            EXPECT_FLOAT_EQ(v->x(), 60);
            EXPECT_FLOAT_EQ(v->y(), 40);
        }
        p->close(true);
    }
}

TEST_F(PanelAdaptationTest, InterstitialOnOpenByRowAndGuide) {
    struct Case {
        const char* name;
        bool row;
        int inGuide;
        bool finished, running, asked;
    } cases[] = {
        {"guide over", true, 0, true, false, true},
        {"guide unfinished", true, 0, false, false, false},
        {"guide step running", true, 0, true, true, false},
        {"allowed in guide", true, 1, false, true, true},
        {"no row", false, 0, true, false, false},
    };
    for (const auto& c : cases) {
        calls.clear();
        loadTables(c.row ? kTables : "{}");
        // With 1 the guide state is ignored. With 0 the interstitial is asked for when the guide
        // is finished and no guide step is running, so "guide step running" is refused although
        // finished is true.
        db::cop_db::b_inst_in_guide = c.inGuide;
        guideFinished = c.finished;
        guideRunning = c.running;
        auto p = Director::openPanel<AdPanel<>>();
        // The same row also makes the panel ask for its banner, so the calls are filtered by the
        // interstitial's id. The digits 00 mean that, unlike for the banner, the checks are not
        // skipped.
        EXPECT_EQ(only("dispatch:int_ad"), c.asked ? std::vector<std::string>{"dispatch:int_ad:00"}
                                                    : std::vector<std::string>{})
            << c.name;
        p->close(true);
    }
    calls.clear();
    // Unloaded tables must silence banner and statistics calls too, so the whole list is checked
    // here and not a filtered part.
    db::reset();
    auto p = Director::openPanel<AdPanel<>>();
    EXPECT_TRUE(calls.empty()); // nothing before the tables have loaded
}

TEST_F(PanelAdaptationTest, NativeBannerShownKeptForItsRefreshTimeThenReplacedOrClosed) {
    // In seconds. It has to be set before the panel opens, since opening already asks for the
    // banner and takes over the interval.
    db::cop_db::ad_banner_refresh_cd = 10;
    auto p = Director::openPanel<AdPanel<>>();
    EXPECT_EQ(only("dispatch:banner"), std::vector<std::string>{"dispatch:banner_ad:10"}); // checks skipped
    EXPECT_EQ(PanelBase::showingBannerAdvId, "banner_ad");
    EXPECT_FLOAT_EQ(PanelBase::NATIVE_BANNER_REFRESH_INTERVALE, 10);

    calls.clear();
    // At 60 frames a second this is 1 s of the 10 s.
    runFrames(60);
    p->onFocus(true); // within the refresh time: the banner stays
    EXPECT_TRUE(only("dispatch").empty());
    EXPECT_TRUE(only("close").empty());

    // Together with the 60 frames before, 11 s have passed since the banner was asked for.
    runFrames(600);
    p->onFocus(true); // past it: closed and asked again
    EXPECT_EQ(only("close"), std::vector<std::string>{"close:banner_ad"});
    EXPECT_EQ(only("dispatch:banner"), std::vector<std::string>{"dispatch:banner_ad:10"});

    calls.clear();
    active = false; // no longer wanted: closed
    p->onFocus(true);
    EXPECT_EQ(only("close"), std::vector<std::string>{"close:banner_ad"});
    EXPECT_TRUE(PanelBase::showingBannerAdvId.empty());

    calls.clear();
    active = true;
    // The previous block left no banner showing, so the panel asks at once without waiting for the
    // refresh time.
    accept = false; // a refused request leaves no banner showing
    p->onFocus(true);
    EXPECT_EQ(only("dispatch:banner").size(), 1u);
    EXPECT_TRUE(PanelBase::showingBannerAdvId.empty());

    calls.clear();
    accept = true;
    p->onFocus(false); // no focus: nothing asked
    EXPECT_TRUE(only("check").empty());
    EXPECT_TRUE(only("dispatch").empty());
}

TEST_F(PanelAdaptationTest, NativeBannerLeftAloneOutsideTheUiLayers) {
    // A made-up id, so that any change to the banner state by this panel would be seen. With
    // active set to false below, a panel on the UI layer would close the banner.
    PanelBase::showingBannerAdvId = "other";
    auto p = Director::openPanel<AdPanel<PANEL_LAYER::FUNCTION>>();
    active = false;
    p->onFocus(false);
    p->onFocus(true);
    EXPECT_TRUE(only("check").empty());
    EXPECT_TRUE(only("dispatch:banner").empty());
    EXPECT_TRUE(only("close").empty());
    EXPECT_EQ(PanelBase::showingBannerAdvId, "other");
}

TEST_F(PanelAdaptationTest, OneGoButtonWatcherPerPanelHowEverOftenTheFocusChanges) {
    // The two lists are read in parallel: index 3 stands in the second place, so its ratio is 50.
    // Taking the first place by mistake would give 0 and hide the button.
    db::cop_db::ad_banner_switchs = {1, 3};
    db::cop_db::ad_banner_ratios = {0, 50};
    db::cop_db::ad_banner_go_switchs = {3};
    banner = Director::openPanel<BannerPanel>();
    auto p = Director::openPanel<AdPanel<>>();
    auto* go = child(*p, "CC_LB_buttonNativeBannerGo");
    ASSERT_NE(go, nullptr);
    p->onFocus(false);
    p->onFocus(true); // three focus changes in all
    // Opening, losing and regaining focus each ask for a watcher. Starting the count from zero
    // here means that a duplicate would show as 2 or 3 lookups in the single step below.
    bannerLookups = 0;
    step();
    EXPECT_EQ(bannerLookups, 1);
    EXPECT_TRUE(go->visible());
    EXPECT_FLOAT_EQ(go->x(), 50); // bottom edge only
    EXPECT_FLOAT_EQ(go->y(), 956);

    go->bubbleEvent(wexa::EventType::Click);
    // The last part is what localBannerUserData returned for the banner, passed on to the click
    // hook unchanged.
    EXPECT_EQ(only("click"), std::vector<std::string>{"click:banner_ad:ud"});

    // The watcher stays alive while the banner is hidden, which is why the button can come back
    // without a focus change.
    banner->setVisible(false);
    step();
    EXPECT_FALSE(go->visible());
    banner->setVisible(true);
    db::cop_db::ad_banner_go_switchs = {};
    step();
    EXPECT_FALSE(go->visible());
    EXPECT_TRUE(p->bannerWatcherRunning()); // the switch only hides the button
    db::cop_db::ad_banner_go_switchs = {3};
    step();
    EXPECT_TRUE(go->visible());

    db::cop_db::ad_banner_ratios = {0, 0}; // ratio 0: hidden for good
    step();
    EXPECT_FALSE(go->visible());
    EXPECT_FALSE(p->bannerWatcherRunning());
    // A hidden button could still have a watcher polling behind it. Zero lookups in a step show
    // that it has really ended.
    bannerLookups = 0;
    step();
    EXPECT_EQ(bannerLookups, 0);
    // Losing focus starts the watcher as well as gaining it. The ratio is still 0, so the check is
    // made before another step could end it again.
    p->onFocus(false); // a later focus change watches again
    EXPECT_TRUE(p->bannerWatcherRunning());
}

TEST_F(PanelAdaptationTest, GoButtonWatcherEndsWithoutAButtonAndWithItsPanel) {
    db::cop_db::ad_banner_switchs = {3};
    db::cop_db::ad_banner_ratios = {50};
    banner = Director::openPanel<BannerPanel>();
    auto plain = Director::openPanel<PlainPanel>();
    step();
    // Without a go button there is nothing to show or hide, so the watcher ends by the first step.
    EXPECT_FALSE(plain->bannerWatcherRunning());

    auto p = Director::openPanel<AdPanel<>>();
    step();
    // Shows that the watcher was running before the close. Otherwise the zero lookups afterwards
    // would prove nothing.
    EXPECT_TRUE(p->bannerWatcherRunning());
    p->close(true);
    bannerLookups = 0;
    runFrames(3);
    EXPECT_EQ(bannerLookups, 0); // nothing runs on a disposed panel
}

TEST_F(PanelAdaptationTest, ViewTimeStatisticsFollowTheFocus) {
    auto p = Director::openPanel<AdPanel<>>();
    auto q = Director::openPanel<PlainPanel>(); // no row: reports nothing of its own
    q->close(true);
    // The first start comes from opening p, the end from q taking the focus, and the second start
    // from p getting it back when q closes.
    EXPECT_EQ(only("start"), (std::vector<std::string>{"start:7:0", "start:7:0"}));
    EXPECT_EQ(only("end"), std::vector<std::string>{"end:7:0:0"});

    calls.clear();
    // With the tables gone the row cannot be found, so losing focus reports no end, even though a
    // start was sent earlier.
    db::reset();
    p->onFocus(false);
    EXPECT_TRUE(calls.empty());
}

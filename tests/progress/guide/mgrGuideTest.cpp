// The guide engine: refusals, waiting for a node or preceding events and resuming,
// the overlay's context, finishing with the nextId chain, chains that loop, reset and
// force-finish, and bad tables and saves.
#include "progress/guide/mgrGuide.h"

#include "progress/ProgressPanels.h"
#include "progress/ProgressStatistics.h"

#include "services/statistics/GameStatistics.h"

#include "framework/config/cop_db.h"
#include "framework/view/ViewServiceHooks.h"
#include "platform/kestle/GameObject.h"
#include "platform/wexa/Component.h"
#include "platform/wexa/Package.h"

#include "tests/progress/ProgressFixture.h"

using progress_test::MessageLog;
using progress_test::ProgressFixture;

namespace {

// Guides of the tests:
//   1 -> 2   node "buttonStart" and a tip, finishes on the mask click; 2 waits for
//            "stageLoaded", has neither node nor tip, finishes on "joyBegin"; both saved
//   10       node "nodeA" dragged with "dragB", start and complete messages, two
//            finishing events, not saved
//   20 -> 21 -> 20   a chain that loops, not saved, no node, no events
//   30 -> 99  the next guide has no row
const char* kGuideConfig = R"({
  "guide_db": {
    "1": {"id": "1", "nextId": "2", "statisPoint": 7001, "bSave": true, "bindNodeName": "buttonStart",
          "finishEventId": ["clickGuideMask"], "nodeExtArena": 10, "tipContent": "点击开始游戏",
          "tipStyle": 1, "tipWidgetX": 1, "maskType": 2, "bScene": true},
    "2": {"id": "2", "nextId": "", "bSave": true, "preEventId": ["stageLoaded"], "finishEventId": ["joyBegin"]},
    "10": {"id": "10", "bindNodeName": "nodeA", "dragNodeName": ["dragB"], "finishEventId": ["e1", "e2"],
           "startGuideEvent": "GUIDE10_START", "completeGuideEvent": "GUIDE10_DONE"},
    "20": {"id": "20", "nextId": "21"},
    "21": {"id": "21", "nextId": "20"},
    "30": {"id": "30", "nextId": "99", "bSave": true}
  }
})";

// Smallest panel that can serve as the guide overlay. Its source name must match the package and
// item that SetUp adds, and it exports no nodes because that component has no children. Tests look
// at the context it was opened with, not at anything drawn.
class GuidePanel : public PanelBase {
public:
    GuidePanel() {
        panelLayer = PANEL_LAYER::UI_TOP;
        bShowMask = false;
    }
    std::string PANEL_NAME() override { return "PanelGuide"; }
    std::string getSourceName() override { return "ui://guidetest/PanelGuide"; }
    void getExportNodeNames() override {}
};

// Keeps each common event as "id,a,b" so a test can compare the full sequence; the other callbacks
// are ignored.
class StatisSink : public IProgressStatisticsSink {
public:
    std::vector<std::string> events;
    void statisOnStageEnd(const std::string&, const std::string&, const std::string&) override {}
    void statisCommonEvent(const std::string& id, const std::string& a, const std::string& b) override {
        events.push_back(id + "," + a + "," + b);
    }
    void statisOnAddItemAmount(const std::string&, int, const std::string&) override {}
    void statisOnSubItemAmount(const std::string&, int, const std::string&) override {}
};

class GuideTest : public ProgressFixture {
protected:
    // mgrGuide, ViewServiceHooks and Director are reached through static calls, so their state
    // outlives a single test and is cleared before anything is installed. The guide table, overlay
    // package, panel class and sink are all in place before the manager starts. If the package
    // cannot be added, the fatal assertion ends SetUp and the test body is skipped.
    void SetUp() override {
        ProgressFixture::SetUp();
        mgrGuide::reset();
        ViewServiceHooks::reset();
        Director::reset();
        progress_test::loadConfig(kGuideConfig);
        ASSERT_NE(wexa::Package::addPackageFromText(
                      R"({"name": "guidetest", "items": [{"name": "PanelGuide", "type": "component", "width": 576, "height": 1024}]})",
                      ""),
                  nullptr);
        mgrGuide::setGuidePanel<GuidePanel>();
        stats = std::make_shared<StatisSink>();
        ProgressStatistics::setSink(stats);
        startManager();
    }
    // ProgressPanels is reset here because one test registers an overlay under its class name. The
    // base fixture is torn down last, after everything built on top of it.
    void TearDown() override {
        ProgressStatistics::setSink(nullptr);
        ProgressPanels::reset();
        Director::reset();
        wexa::Package::removePackage("guidetest");
        mgrGuide::reset();
        ViewServiceHooks::reset();
        GameStatistics::reset();
        ProgressFixture::TearDown();
    }
    // The manager as start-up adds it to Main's object.
    void startManager() {
        auto* main = kestle::GameObject::create("Main");
        main->addComponent<mgrGuide>();
        step();
    }
    // The extra reference in nodes keeps each node alive until the fixture is destroyed, so a test
    // may pass makeNode() straight to registerGuideNode without holding the result.
    std::shared_ptr<wexa::Node> makeNode() {
        std::shared_ptr<wexa::Node> n = std::make_shared<wexa::Component>();
        nodes.push_back(n);
        return n;
    }
    static std::shared_ptr<GuidePanel> overlay() { return Director::findPanel<GuidePanel>(); }
    // The reference points into the panel's own std::any, so it is valid only as long as the panel
    // lives. A context of another type throws std::bad_any_cast.
    static const PanelGuideContext& contextOf(const std::shared_ptr<GuidePanel>& p) {
        return std::any_cast<const PanelGuideContext&>(p->context);
    }

    std::shared_ptr<StatisSink> stats;
    std::vector<std::shared_ptr<wexa::Node>> nodes;
};

} // namespace

TEST_F(GuideTest, StartIsRefusedForFinishedAndWhileAnotherRunsUnlessForced) {
    // Marks "2" as finished without running it, which is what the first refusal needs.
    mgrGuide::forceFinishGuide("2");
    log().clear();
    mgrGuide::startGuide("2", false);
    EXPECT_TRUE(log().contains("引导已完成:2,请勿重复触发!"));
    EXPECT_FALSE(mgrGuide::isGuiding());

    mgrGuide::startGuide("1", false); // waits for its node
    ASSERT_EQ(mgrGuide::curExecutingGuideId, "1");
    mgrGuide::startGuide("10", false);
    EXPECT_TRUE(log().contains("正在执行新手引导1"));
    EXPECT_EQ(mgrGuide::curExecutingGuideId, "1");
    // Force replaces the running guide even though "10" cannot be created yet: its node "nodeA" is
    // not registered, so it takes over the waiting state.
    mgrGuide::startGuide("10", true);
    EXPECT_EQ(mgrGuide::curExecutingGuideId, "10");
    EXPECT_TRUE(ViewServiceHooks::guideRunning());
    EXPECT_TRUE(ViewServiceHooks::guideAllFinished());
    EXPECT_TRUE(GameStatistics::isGuiding());
    mgrGuide::endGuide();
    EXPECT_FALSE(GameStatistics::isGuiding());
}

TEST_F(GuideTest, DefaultUnlockFinishesEverythingQuietly) {
    db::cop_db::b_defaultUnlock = 1;
    log().clear();
    for (const char* id : {"1", "10", "no-such-guide"}) EXPECT_TRUE(mgrGuide::isFinished(id)) << id;
    // The unlock switch also wins over a forced start, and silently: the refusal for a guide that
    // really was finished logs a line, this one logs nothing.
    mgrGuide::startGuide("1", true);
    EXPECT_FALSE(mgrGuide::isGuiding());
    EXPECT_TRUE(log().lines().empty());
}

TEST_F(GuideTest, WaitsForItsNodeAndResumesWhenItIsRegistered) {
    mgrGuide::startGuide("1", false);
    EXPECT_TRUE(mgrGuide::isGuiding());
    // A guide has two stages. From startGuide on it is the executing guide and isGuiding() is
    // true; bStartGuide turns true only when its conditions are met and it is created. A waiting
    // guide therefore already blocks others.
    EXPECT_FALSE(mgrGuide::bStartGuide);
    EXPECT_TRUE(log().contains("当前引导1所需要的绑定节点尚未注册, 等待..."));
    EXPECT_EQ(overlay(), nullptr);

    auto node = makeNode();
    // Registering the awaited node is itself the trigger: the guide is created inside this call,
    // with no second startGuide.
    mgrGuide::registerGuideNode("buttonStart", node);
    ASSERT_TRUE(mgrGuide::bStartGuide);
    EXPECT_TRUE(mgrGuide::bWaittingFinishEvent);
    EXPECT_TRUE(log().contains("创建新手引导:1"));
    // 7001 is the statisPoint of guide "1". The comparison covers the whole list, so waiting and
    // resuming together report exactly one event.
    EXPECT_EQ(stats->events, (std::vector<std::string>{"7001,0,0"}));
    auto panel = overlay();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(mgrGuide::guideMaskDialog.sameAs(kestle::Handle<PanelBase>(panel)));
    const auto& ctx = contextOf(panel);
    EXPECT_EQ(ctx.target.get(), node.get());
    EXPECT_FALSE(ctx.dragTargets.has_value());
    EXPECT_EQ(ctx.content, "点击开始游戏");
    EXPECT_FLOAT_EQ(ctx.extraArena, 10.0f);
    // The row sets tipWidgetX to 1 and gives no Y value, which arrives as 0.
    EXPECT_EQ(ctx.widget, glm::vec2(1.0f, 0.0f));
    // type and maskType share an enum but are separate fields and differ for this guide; the row's
    // maskType 2 arrives as nomask_click.
    EXPECT_EQ(ctx.type, E_GUIDE_MASK_TYPE::mask_noclick);
    EXPECT_EQ(ctx.maskType, E_GUIDE_MASK_TYPE::nomask_click);
    EXPECT_TRUE(ctx.bScene);
}

TEST_F(GuideTest, ADisposedNodeIsWaitedForUntilANewOneIsRegistered) {
    auto old = makeNode();
    mgrGuide::registerGuideNode("buttonStart", old);
    // The fixture still holds the old node, so it is recognised as unusable by its disposed state,
    // not by an expired pointer.
    old->dispose();
    mgrGuide::startGuide("1", false);
    EXPECT_TRUE(log().contains("当前引导1所需要的绑定节点已失效, 等待..."));
    EXPECT_FALSE(mgrGuide::bStartGuide);
    mgrGuide::unregisterGuideNode("buttonStart");
    mgrGuide::registerGuideNode("buttonStart", makeNode());
    EXPECT_TRUE(mgrGuide::bStartGuide);
}

TEST_F(GuideTest, ResumesOnItsPrecedingEventAndForgetsEarlierFinishingEvents) {
    mgrGuide::startGuide("2", false);
    EXPECT_TRUE(log().contains("当前引导的前置事件尚未完成:stageLoaded"));
    mgrGuide::sendGuideMsg("joyBegin"); // reported too early: forgotten at creation
    EXPECT_FALSE(mgrGuide::bStartGuide);
    // This text lacks the colon of the one startGuide logged, so it cannot match that earlier
    // line. It shows that "joyBegin" caused a fresh check of the preceding events.
    EXPECT_TRUE(log().contains("当前引导的前置事件尚未完成stageLoaded"));
    mgrGuide::sendGuideMsg("stageLoaded");
    ASSERT_TRUE(mgrGuide::bStartGuide);
    // Neither node nor tip: no overlay, yet it waits for its finishing event.
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(mgrGuide::bWaittingFinishEvent);
    // If the early "joyBegin" had been kept, the guide would have nothing left to wait for. The
    // unrelated event makes it check its list, and the log names "joyBegin" as still missing.
    mgrGuide::sendGuideMsg("somethingElse");
    EXPECT_TRUE(log().contains("尝试完成引导:2事件joyBegin尚未完成!"));
    mgrGuide::sendGuideMsg("joyBegin");
    EXPECT_FALSE(mgrGuide::isGuiding());
    EXPECT_TRUE(mgrGuide::isFinished("2"));
}

TEST_F(GuideTest, FinishingSavesAndStartsTheNextGuideOfTheChain) {
    mgrGuide::registerGuideNode("buttonStart", makeNode());
    mgrGuide::startGuide("1", false);
    auto panel = overlay();
    ASSERT_NE(panel, nullptr);
    mgrGuide::sendGuideMsg(mgrGuide::EVENT_CLICK_GUIDE_MASK);
    // The local shared_ptr keeps the panel object alive, so its closed state can still be asked
    // after Director no longer finds it.
    EXPECT_TRUE(panel->isClosed());
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(saved(mgrGuide::SAVE_KEY), R"({"1":"1"})");
    // The nextId guide starts within the same call that finished "1". Only "1" is in the save at
    // this point, because "2" is merely waiting.
    EXPECT_EQ(mgrGuide::curExecutingGuideId, "2"); // waiting for "stageLoaded"
    mgrGuide::sendGuideMsg("stageLoaded");
    mgrGuide::sendGuideMsg("joyBegin");
    EXPECT_FALSE(mgrGuide::isGuiding());
    EXPECT_EQ(saved(mgrGuide::SAVE_KEY), R"({"1":"1","2":"2"})");

    // A later start loads the finished guides.
    mgrGuide::reset();
    // reset() clears the finished guides in memory but leaves the saved text alone, so loadRecord
    // can bring them back.
    EXPECT_FALSE(mgrGuide::isFinished("1"));
    mgrGuide::loadRecord();
    EXPECT_TRUE(mgrGuide::isFinished("1"));
    EXPECT_TRUE(mgrGuide::isFinished("2"));
}

TEST_F(GuideTest, ResumeNeedsEveryDragNodeAndTheGuideSendsItsMessages) {
    MessageLog msgs({"GUIDE10_START", "GUIDE10_DONE"});
    mgrGuide::startGuide("10", false);
    mgrGuide::registerGuideNode("nodeA", makeNode());
    // Registering "nodeA" triggers a resume attempt, but guide "10" also needs its drag node. The
    // attempt fails and the guide keeps waiting instead of opening with half its targets.
    EXPECT_TRUE(log().contains("尝试恢复失败10:dragB所需要的拖动绑定节点尚未注册"));
    EXPECT_FALSE(mgrGuide::bStartGuide);
    auto drag = makeNode();
    mgrGuide::registerGuideNode("dragB", drag);
    ASSERT_TRUE(mgrGuide::bStartGuide);
    EXPECT_EQ(msgs.names, (std::vector<std::string>{"GUIDE10_START"}));
    // overlay() returns a temporary pointer, so ctx relies on the panel staying open. Do not read
    // it after the finishing events below.
    const auto& ctx = contextOf(overlay());
    ASSERT_TRUE(ctx.dragTargets.has_value());
    ASSERT_EQ(ctx.dragTargets->size(), 1u);
    EXPECT_EQ((*ctx.dragTargets)[0].get(), drag.get());

    // Finishing events may come in any order: the row lists "e1" then "e2", and the guide ends
    // only once both have been reported.
    mgrGuide::sendGuideMsg("e2");
    EXPECT_TRUE(mgrGuide::isGuiding());
    mgrGuide::sendGuideMsg("e1");
    EXPECT_FALSE(mgrGuide::isGuiding());
    EXPECT_EQ(msgs.names, (std::vector<std::string>{"GUIDE10_START", "GUIDE10_DONE"}));
    // Without bSave a completed guide is neither remembered nor written, so it can be started
    // again.
    EXPECT_FALSE(mgrGuide::isFinished("10")); // not a saved guide
    EXPECT_EQ(saved(mgrGuide::SAVE_KEY), "");
}

TEST_F(GuideTest, EndGuideDropsTheGuideAndClosesTheOverlay) {
    mgrGuide::registerGuideNode("buttonStart", makeNode());
    mgrGuide::startGuide("1", false);
    auto panel = overlay();
    ASSERT_NE(panel, nullptr);
    // Ending differs from finishing: the guide is not marked as finished and its nextId is not
    // started, so the late mask click has nothing to complete.
    mgrGuide::endGuide();
    EXPECT_TRUE(panel->isClosed());
    EXPECT_FALSE(mgrGuide::isGuiding());
    EXPECT_FALSE(mgrGuide::bStartGuide);
    EXPECT_FALSE(mgrGuide::bWaittingFinishEvent);
    mgrGuide::sendGuideMsg(mgrGuide::EVENT_CLICK_GUIDE_MASK);
    EXPECT_FALSE(mgrGuide::isFinished("1"));
}

TEST_F(GuideTest, AChainThatLoopsEndsWhenItComesBack) {
    mgrGuide::startGuide("20", false);
    ASSERT_TRUE(mgrGuide::bStartGuide);
    // Guides "20" and "21" list no finishing events, so whatever message comes next finishes them.
    // The first finishes "20" and starts "21"; the second finishes "21", whose nextId "20" already
    // ran in this chain, so the chain stops with an error. Being unsaved, neither counts as
    // finished, so without that stop the two would alternate endlessly.
    mgrGuide::sendGuideMsg("any");
    EXPECT_EQ(mgrGuide::curExecutingGuideId, "21");
    mgrGuide::sendGuideMsg("any");
    EXPECT_FALSE(mgrGuide::isGuiding());
    EXPECT_TRUE(log().contains("mgrGuide: guide 21 leads back to guide 20", kestle::LogLevel::Error));
    // Started again by the game, the chain runs once more.
    mgrGuide::startGuide("21", false);
    // The memory of visited guides ends with the chain: "21" has just run, yet a direct start is
    // accepted.
    EXPECT_EQ(mgrGuide::curExecutingGuideId, "21");
}

TEST_F(GuideTest, ResetAndForceFinishWalkTheChainOnce) {
    // from is where the walk begins; finishedAfterForce is the exact saved text once everything
    // reachable through nextId is marked.
    struct Case {
        const char* from;
        std::string finishedAfterForce;
    };
    const Case cases[] = {
        {"1", R"({"1":"1","2":"2"})"},
        {"2", R"({"2":"2"})"},
        {"20", R"({"20":"20","21":"21"})"}, // loops back to 20
        {"30", R"({"30":"30"})"},           // next guide has no row
        {"99", R"({})"},
    };
    // Resetting from the same id must undo all that forcing wrote, which also leaves an empty
    // record for the next case. Forcing records "20" and "21" although their rows lack bSave,
    // while an id without a row, such as "99", is never recorded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        mgrGuide::forceFinishGuide(c.from);
        EXPECT_EQ(saved(mgrGuide::SAVE_KEY), c.finishedAfterForce);
        mgrGuide::resetGuide(c.from);
        EXPECT_EQ(saved(mgrGuide::SAVE_KEY), "{}");
    }
    mgrGuide::forceFinishGuide("1");
    // The walk only follows nextId forward, so resetting "2" does not touch "1", the guide that
    // leads to it.
    mgrGuide::resetGuide("2");
    EXPECT_TRUE(mgrGuide::isFinished("1"));
    EXPECT_FALSE(mgrGuide::isFinished("2"));
}

TEST_F(GuideTest, MalformedTablesAndSavesLeaveNoGuideStuck) {
    // A guide the table lacks, or whose row the loader left out.
    auto decoded = CfgLoader::decode(R"({"guide_db": {"5": "not a row", "6": {"id": "6", "nextId": "5"}}})");
    ASSERT_TRUE(decoded.tables);
    // Replaces the table loaded in SetUp. Row "5" is a string instead of an object, so the loader
    // leaves it out while the rest of the table stays usable.
    db::_allDbs = decoded.tables;
    for (const char* id : {"5", "404"}) {
        log().clear();
        mgrGuide::startGuide(id, false);
        EXPECT_TRUE(log().contains(std::string("mgrGuide: no guide row ") + id, kestle::LogLevel::Error));
        EXPECT_FALSE(mgrGuide::isGuiding());
    }
    // "6" has a valid row but its nextId is the dropped "5". Finishing it must leave no guide
    // running, or later starts would be refused.
    mgrGuide::startGuide("6", false);
    mgrGuide::sendGuideMsg("x");
    EXPECT_FALSE(mgrGuide::isGuiding());

    // Unreadable saves carry the guide's own tag and are kept aside.
    for (const char* bad : {"{oops", "[\"1\"]", R"({"1":1})"}) {
        // The three texts fail at different levels: broken syntax, an array where an object is
        // needed, and an object whose value is a number instead of a string.
        SCOPED_TRACE(bad);
        setSaved(mgrGuide::SAVE_KEY, bad);
        log().clear();
        mgrGuide::loadRecord();
        EXPECT_TRUE(log().contains("mgrGuide.loadRecord error", kestle::LogLevel::Error));
        EXPECT_FALSE(log().contains("mgrDeployStage"));
        EXPECT_TRUE(mgrGuide::finishedGuideIds.empty());
        // The bad text is kept under a second key, so a later save to SAVE_KEY does not destroy
        // it.
        EXPECT_EQ(saved(std::string(mgrGuide::SAVE_KEY) + "_unreadable"), bad);
    }
}

TEST_F(GuideTest, WithoutAnOverlayClassTheGuideStillRuns) {
    mgrGuide::setGuidePanelOpener(nullptr);
    mgrGuide::registerGuideNode("buttonStart", makeNode());
    mgrGuide::startGuide("1", false);
    // Guide "1" has a node and a tip and so asks for an overlay. A missing one costs only a
    // warning; the guide is still created and its finishing event still counts, so it cannot get
    // stuck.
    EXPECT_TRUE(mgrGuide::bStartGuide);
    EXPECT_TRUE(log().contains("no guide overlay panel is installed", kestle::LogLevel::Warning));
    mgrGuide::sendGuideMsg(mgrGuide::EVENT_CLICK_GUIDE_MASK);
    EXPECT_TRUE(mgrGuide::isFinished("1"));
}

TEST_F(GuideTest, AnOverlayRegisteredByClassNameIsOpenedAndClosed) {
    mgrGuide::setGuidePanelOpener(nullptr);
    // With no opener set, the overlay is looked up by class name. The callback has to pass the
    // context on unchanged, since the panel gets its target and tip only from there.
    ProgressPanels::registerPanel(mgrGuide::PANEL_GUIDE, [](std::any ctx) { Director::openPanel<GuidePanel>(std::move(ctx)); });
    mgrGuide::registerGuideNode("buttonStart", makeNode());
    mgrGuide::startGuide("1", false);
    auto panel = overlay();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(contextOf(panel).content, "点击开始游戏");
    // The callback returns nothing, yet guideMaskDialog must end up referring to the panel it
    // opened, just as with setGuidePanel.
    EXPECT_TRUE(mgrGuide::guideMaskDialog.sameAs(kestle::Handle<PanelBase>(panel)));
    mgrGuide::sendGuideMsg(mgrGuide::EVENT_CLICK_GUIDE_MASK);
    EXPECT_TRUE(panel->isClosed());
}

/*
 * Follows a view from create through binding, queued calls and clicks to dispose. When the package
 * is already loaded, create finishes before it returns; otherwise the fixture's loader posts the
 * work to the engine and the result arrives once frames run. The test view writes each stage into
 * a shared trace, so the order of binding, opener callback, onCreate and delayed calls can be
 * compared as one list.
 */
#include "tests/framework/view/ViewTestSupport.h"

#include "framework/view/CustomComponent.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/Text.h"

#include <vector>

using viewtest::ViewTest;

namespace {

// Stands in the package under its own address and binds its own label, which shows that nested
// widgets go through binding and onCreate just as the outer view does.
class WidgetW : public CustomComponent {
public:
    wexa::Text* label = nullptr;
    int created = 0;
    std::string getSourceName() override { return "ui://vt/WidgetW"; }
    void getExportNodeNames() override { ExportViewTool::bindNode(*this, getSourceName(), "label", label); }
    void onCreate() override { ++created; }
};

class ViewA : public ViewBase {
public:
    wexa::Text* title = nullptr;
    wexa::Button* buttonOk = nullptr;
    wexa::Graph* shape = nullptr;
    WidgetW* widget = nullptr;
    wexa::Button* missing = nullptr;
    // Points at a list owned by the test, so that list must outlive the view. When null, the
    // stages are simply not recorded.
    std::vector<std::string>* trace = nullptr;
    int clicks = 0;
    std::string source = "ui://vt/ViewA";

    std::string getSourceName() override { return source; }
    void getExportNodeNames() override {
        const std::string s = getSourceName();
        ExportViewTool::bindNode(*this, s, "title", title);
        ExportViewTool::bindButton(*this, s, "buttonOk", buttonOk, [this] { on_click_buttonOk(); });
        ExportViewTool::bindNode(*this, s, "shape", shape);
        ExportViewTool::bindNode(*this, s, "widget", widget);
        // The package has no node for this name. The pointer stays null and the miss is logged,
        // while the rest of the view still loads.
        ExportViewTool::bindButton(*this, s, "missing", missing, [this] { on_click_buttonOk(); });
        if (trace) trace->push_back("bind");
    }
    void onCreate() override {
        if (trace) trace->push_back("onCreate");
    }
    void on_click_buttonOk() { ++clicks; }
};

} // namespace

TEST_F(ViewTest, BindsCcAndCCNodesDepthFirstAndReportsAMissingOne) {
    // The class has to be bound before the view's content is built; the library then makes the
    // nested node a WidgetW, which the typed widget pointer needs.
    wexa::Factory::bind<WidgetW>("ui://vt/WidgetW");
    loadVt();
    std::vector<std::string> trace;
    auto v = std::make_shared<ViewA>();
    v->trace = &trace;
    v->create([&](bool ok) { trace.push_back(ok ? "cb:true" : "cb:false"); });
    v->callIfLoaded([&] { trace.push_back("delayed"); });
    // Package already loaded, nothing to preload: done before create returns.
    EXPECT_EQ(trace, (std::vector<std::string>{"bind", "cb:true", "onCreate", "delayed"}));
    ASSERT_TRUE(v->isLoaded());
    EXPECT_EQ(v->viewName, "ViewA");
    ASSERT_NE(v->title, nullptr);
    EXPECT_EQ(v->title->text(), "deep"); // first in depth-first order, two components deep
    EXPECT_NE(v->buttonOk, nullptr);
    EXPECT_NE(v->shape, nullptr); // "CC_" prefix
    ASSERT_NE(v->widget, nullptr); // the game's widget class, built by the library
    EXPECT_NE(v->widget->label, nullptr);
    EXPECT_EQ(v->widget->created, 1);
    EXPECT_EQ(v->missing, nullptr);
    EXPECT_TRUE(log().contains("exported node \"cc_missing\" not found"));
    // Content placed at its pivot.
    EXPECT_FLOAT_EQ(v->resNode->x(), 150);
    EXPECT_FLOAT_EQ(v->resNode->y(), 100);
}

TEST_F(ViewTest, LoadsTheMissingPackageAndQueuesCallsUntilLoaded) {
    std::vector<std::string> trace;
    auto v = std::make_shared<ViewA>();
    v->trace = &trace;
    v->create([&](bool ok) { trace.push_back(ok ? "cb:true" : "cb:false"); });
    // The package is not loaded here, and the fixture's loader only posts its work, so nothing is
    // traced until runFrames.
    EXPECT_TRUE(v->isLoading());
    v->callIfLoaded([&] { trace.push_back("d1"); });
    v->callIfLoaded([&] {
        trace.push_back("d2");
        v->callIfLoaded([&] { trace.push_back("d3-now"); });
    });
    bool second = true;
    // A second create during loading is answered false at once and leaves the first request
    // running, whose callback still reports true later.
    v->create([&](bool ok) { second = ok; });
    EXPECT_FALSE(second);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log().contains("异步加载资源:ui://vt/ViewA"));
    runFrames(2);
    // Calls queued while loading run after onCreate, in the order they were queued. The one made
    // from inside d2 runs too, although the view has finished loading by then.
    EXPECT_EQ(trace, (std::vector<std::string>{"bind", "cb:true", "onCreate", "d1", "d2", "d3-now"}));
}

TEST_F(ViewTest, FailedContentTellsTheOpenerAndCanBeCreatedAgain) {
    auto v = std::make_shared<ViewA>();
    v->source = "ui://vt/NoSuchItem";
    int falses = 0;
    v->create([&](bool ok) { falses += ok ? 0 : 1; });
    runFrames(2);
    EXPECT_EQ(falses, 1);
    EXPECT_FALSE(v->isLoading());
    v->source = "ui://vt/ViewA";
    bool ok = false;
    // The failed attempt has already loaded the vt package and only its item was absent, so this
    // create succeeds without running a frame.
    v->create([&](bool r) { ok = r; });
    EXPECT_TRUE(ok);

    auto empty = std::make_shared<ViewA>();
    empty->source = "";
    bool r = true;
    empty->create([&](bool x) { r = x; });
    EXPECT_FALSE(r);
    EXPECT_TRUE(log().contains("AsyncObject.create: can't find resourceName."));
}

TEST_F(ViewTest, DisposedWhileItsPackageLoadsReportsFalse) {
    auto v = std::make_shared<ViewA>();
    int calls = 0;
    bool result = true;
    v->create([&](bool ok) { ++calls; result = ok; });
    // Disposing does not swallow the pending answer: the opener hears false exactly once. The call
    // queued afterwards is dropped, which is why the shared counter stops at 1.
    v->dispose();
    v->callIfLoaded([&] { ++calls; });
    runFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_EQ(v->resNode, nullptr);
    EXPECT_FALSE(v->isListenerValid());
}

TEST_F(ViewTest, ClickIntervalAndClickSound) {
    loadVt();
    std::vector<std::string> sounds;
    ExportViewTool::setSoundPlayer([&](const std::string& s) { sounds.push_back(s); });
    auto v = std::make_shared<ViewA>();
    v->create();
    ASSERT_NE(v->buttonOk, nullptr);
    int parentClicks = 0;
    v->on(wexa::EventType::Click, [&](wexa::EventContext&) { ++parentClicks; });

    // No default sound yet: nothing plays.
    EXPECT_TRUE(v->buttonOk->bubbleEvent(wexa::EventType::Click));
    EXPECT_EQ(v->clicks, 1);
    EXPECT_TRUE(sounds.empty());

    ExportViewTool::setDefaultClickSound("click.mp3");
    v->buttonOk->clickDeltaTime = 0.5f;
    runFrames(1);
    // The first click was made before the interval was set and does not hold this one back, though
    // only one frame has passed.
    EXPECT_TRUE(v->buttonOk->bubbleEvent(wexa::EventType::Click));
    runFrames(12); // 0.2 s later: too soon, the parent gets it
    EXPECT_FALSE(v->buttonOk->bubbleEvent(wexa::EventType::Click));
    EXPECT_EQ(v->clicks, 2);
    EXPECT_EQ(parentClicks, 1);
    runFrames(30);
    v->buttonOk->clickSound = ExportViewTool::NO_CLICK_SOUND;
    // 12 + 30 frames, about 0.7 s, have passed since the last accepted click, so the 0.5 s
    // interval is over. The click counts but adds no sound, because the button's own setting
    // overrides the default.
    EXPECT_TRUE(v->buttonOk->bubbleEvent(wexa::EventType::Click));
    v->buttonOk->clickSound = "own.mp3";
    runFrames(31);
    v->buttonOk->bubbleEvent(wexa::EventType::Click);
    EXPECT_EQ(v->clicks, 4);
    EXPECT_EQ(sounds, (std::vector<std::string>{"click.mp3", "own.mp3"}));
}

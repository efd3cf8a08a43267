/*
 * Opens small test panels through the static Director and checks what it does to its layer stacks,
 * to focus, to visibility and to the wait panel, then runs scenes through it. The panels are
 * TPanel classes that differ by tag, layer and style, so a test can tell them apart by type
 * although they share one source. The scene classes write to a common log, and the load messages
 * are collected through event handlers. Director state is static, so SetUp prepares it before each
 * test, and frames must be run before asynchronous results can be checked.
 */
#include "tests/framework/view/PanelTestSupport.h"

#include "framework/event/BASE_MSG.h"
#include "framework/task/TaskManager.h"
#include "platform/wexa/Root.h"

#include <functional>
#include <optional>
#include <stdexcept>

using namespace viewtest;

namespace {

// The base SetUp runs first, then the trace is emptied, because that list is a function static
// that would otherwise carry entries from one test to the next. The wait panel class is registered
// here because showWait and openPanelByWait are not told which class to open.
class DirectorTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        trace().clear();
        loadVt();
        Director::setWaitPanel<WaitPanel>();
    }
};

using Dlg = TPanel<10>;
using Dlg2 = TPanel<11>;
using Full = TPanel<12, PANEL_LAYER::UI, PANEL_STYLE::FULL>;
using Special = TPanel<13, PANEL_LAYER::UI, PANEL_STYLE::SPECIAL>;
using Bottom = TPanel<14, PANEL_LAYER::BOTTOM>;
using UiTop = TPanel<15, PANEL_LAYER::UI_TOP>;
using Top = TPanel<16, PANEL_LAYER::TOP>;

} // namespace

TEST_F(DirectorTest, LayersAreMadeOnceOnTheStage) {
    Director::init();
    // The repeated call must add nothing: if it made the layers again, the root would hold 14
    // children instead of 7.
    Director::init();
    auto& root = wexa::Root::inst();
    ASSERT_EQ(root.numChildren(), 7);
    for (int i = 0; i < 7; ++i) {
        auto* l = Director::getLayer(i);
        EXPECT_EQ(l->name(), "Layer" + std::to_string(i));
        // The layers are spaced 500 apart in depth, so layer 2 sits at -1000 and layer 6 at -3000.
        EXPECT_FLOAT_EQ(l->z(), i * -500.0f);
        EXPECT_FLOAT_EQ(l->width(), root.width());
    }
    EXPECT_EQ(Director::getDialogLayer(), Director::getLayer(1));
}

TEST_F(DirectorTest, SingletonRegistryKeepsTheFirstPanelOfAClass) {
    auto first = Director::openPanel<Dlg>(1);
    auto second = Director::openPanel<Dlg>(2);
    // Plain openPanel does not reuse an open panel of the same class, so both instances are on the
    // stack.
    EXPECT_EQ(Director::stack(1).size(), 2u);
    second->close(true);
    // Only the entry of the closed panel goes: the first one is still the singleton.
    auto other = Director::openPanel<Dlg2>();
    // This panel covers the first one, so the singleton call below has to reorder the stack from
    // first, other to other, first and move the focus as well.
    EXPECT_TRUE(other->isFocus);
    std::any ctxAtCallback;
    Director::openPanelWithSingleton<Dlg>(3, [&](bool ok) {
        EXPECT_TRUE(ok);
        ctxAtCallback = first->context;
    });
    EXPECT_EQ(std::any_cast<int>(ctxAtCallback), 1); // callback before the new context
    EXPECT_EQ(std::any_cast<int>(first->context), 3);
    EXPECT_EQ(Director::stack(1).back(), first);
    EXPECT_TRUE(first->isFocus);
    EXPECT_FALSE(other->isFocus);
    EXPECT_EQ(Director::findPanel<Dlg>(), first);
    first->close(true);
    Director::openPanelWithSingleton<Dlg>();
    // The closed singleton must not be reused: the stack holds the other dialog and a fresh Dlg.
    EXPECT_EQ(Director::stack(1).size(), 2u); // a new one
    EXPECT_NE(Director::findPanel<Dlg>(), first);
}

TEST_F(DirectorTest, FullPanelHidesTheDialogsBeneathButSpecialOnes) {
    auto d1 = Director::openPanel<Dlg>();
    auto s = Director::openPanel<Special>();
    auto d2 = Director::openPanel<Dlg2>();
    auto f = Director::openPanel<Full>();
    // Both dialogs are hidden, although the special panel lies between them in the stack: hiding
    // skips that panel and carries on below it.
    EXPECT_FALSE(d1->visible());
    EXPECT_FALSE(d2->visible());
    EXPECT_TRUE(s->visible());
    EXPECT_TRUE(f->visible());
    f->close(true);
    EXPECT_TRUE(d1->visible());
    EXPECT_TRUE(d2->visible());
    EXPECT_TRUE(d2->isFocus);
    Director::closeTop();
    EXPECT_TRUE(d2->isDisposed());
    EXPECT_TRUE(log().contains("close top:ui://vt/PanelA"));
    EXPECT_TRUE(s->isFocus);
}

TEST_F(DirectorTest, FocusPassesDownOnlyFromTheLowLayers) {
    auto b = Director::openPanel<Bottom>();
    auto u = Director::openPanel<UiTop>();
    EXPECT_TRUE(b->isFocus && u->isFocus); // one focus per layer
    // Focus is taken away by hand because the panel kept it while the other layer was in use.
    // Without this the next check would pass even if nothing were handed down.
    b->onFocus(false);
    u->close(true);
    EXPECT_TRUE(b->isFocus); // layer 1 is empty: layer 0 gets it
    auto d = Director::openPanel<Dlg>();
    auto u2 = Director::openPanel<UiTop>();
    // The dialog still has its focus while the UI_TOP panel is open, so the flag alone could not
    // show a new onFocus(true). The counter does.
    int before = d->focusGained;
    u2->close(true);
    EXPECT_EQ(d->focusGained, before + 1);
    auto t = Director::openPanel<Top>();
    // Same preparation as for the bottom panel, but the panel closed next is on the TOP layer, and
    // the dialog must stay without focus.
    d->onFocus(false);
    t->close(true);
    EXPECT_FALSE(d->isFocus);
    // Closing twice or a foreign panel is harmless.
    Director::closePanel(t);
    // Two open panels have the source PanelA here, the one on BOTTOM and the dialog on UI. The
    // lookup returns the one on BOTTOM.
    EXPECT_EQ(Director::findPanelByName("PanelA"), b);
}

namespace {

// A dialog of layer L, and a way to read how often it gained focus without its type.
template <int L>
using LayerPanel = TPanel<40 + L, L>;

struct Opened {
    Director::PanelPtr panel;
    std::function<int()> gained;
};

// The returned PanelPtr no longer shows focusGained, so the lambda keeps its own copy of the typed
// handle and reads the counter through that.
template <int L>
Opened openIn() {
    auto p = Director::openPanel<LayerPanel<L>>();
    return {p, [p] { return p->focusGained; }};
}

// Template arguments must be compile-time constants, so the layer number from the table is mapped
// by a switch. Values outside 0 to 5 end up in layer 6.
Opened openIn(int layer) {
    switch (layer) {
    case 0: return openIn<0>();
    case 1: return openIn<1>();
    case 2: return openIn<2>();
    case 3: return openIn<3>();
    case 4: return openIn<4>();
    case 5: return openIn<5>();
    default: return openIn<6>();
    }
}

} // namespace

TEST_F(DirectorTest, FocusOnCloseLayerByLayer) {
    // Per layer: whether closing the bottom of two panels focuses the remaining top
    // again, and whether closing the last panel focuses the top of layer 0 (layer 1
    // in between stays empty, so layer 2 must skip it).
    struct Row {
        int layer;
        int topRefocused;
        int baseFocused;
    };
    // Row {2, 1, 1} reads: with two panels in layer 2, closing the lower adds one focus gain to
    // the upper, and closing the upper adds one to the panel in layer 0. Layers 3 to 6 do neither.
    // Layer 0 has a 0 in the last column because no base panel is opened for it.
    const Row rows[] = {{0, 1, 0}, {1, 1, 1}, {2, 1, 1}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE("layer " + std::to_string(r.layer));
        // Panels left from the previous row would still be on the stacks and could take the focus
        // this row measures.
        Director::disposeAllPanel();
        std::optional<Opened> base;
        // For layer 0 a base panel would share the stack with the two panels under test, so none
        // is opened.
        if (r.layer > 0) base = openIn(0);
        Opened bottom = openIn(r.layer);
        Opened top = openIn(r.layer);
        ASSERT_TRUE(top.panel->isFocus);
        ASSERT_FALSE(bottom.panel->isFocus);
        const int topBefore = top.gained();
        const int baseBefore = base ? base->gained() : 0;

        bottom.panel->close(true);
        EXPECT_EQ(top.gained() - topBefore, r.topRefocused);
        // This holds for every row: where the count did not rise, the top panel has simply kept
        // the focus it had.
        EXPECT_TRUE(top.panel->isFocus);
        if (base) {
            EXPECT_EQ(base->gained(), baseBefore); // another layer's focus is its own
        }

        // The base panel still has its layer's focus, so it is removed first to make a return
        // visible. This call raises focusLost and leaves focusGained alone, so baseBefore stays
        // valid.
        if (base) base->panel->onFocus(false);
        top.panel->close(true);
        if (base) {
            EXPECT_EQ(base->gained() - baseBefore, r.baseFocused);
            EXPECT_EQ(base->panel->isFocus, r.baseFocused == 1);
        }
    }
}

TEST_F(DirectorTest, WaitPanelFollowsItsRouters) {
    Director::showWait("a");
    Director::showWait("b");
    ASSERT_EQ(Director::stack(PANEL_LAYER::TOP).size(), 1u);
    auto w = Director::findPanel<WaitPanel>();
    // Two routers share one wait panel, so removing one must leave it open for the other.
    Director::hideWait("a");
    EXPECT_FALSE(w->isDisposed());
    Director::hideWait("b");
    EXPECT_TRUE(w->isDisposed());
    // Hiding a router that is already gone must not fail or bring a panel back.
    Director::hideWait("b");
    EXPECT_TRUE(Director::stack(PANEL_LAYER::TOP).empty());

    // Two panels behind the wait panel: it goes with the first report.
    wexa::Package::removePackage("vt");
    int reports = 0;
    Director::openPanelByWait<Dlg>({}, [&](bool) { ++reports; });
    Director::openPanelByWait<Dlg2>({}, [&](bool) { ++reports; });
    ASSERT_NE(Director::findPanel<WaitPanel>(), nullptr);
    runFrames(3);
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(Director::findPanel<WaitPanel>(), nullptr);
}

namespace {

// runScene creates the scene from its type, so a test has no instance to hand a log to. The list
// is static instead, and the tests that read it clear it first.
struct SceneLog {
    static std::vector<std::string>& v() {
        static std::vector<std::string> s;
        return s;
    }
};

class OkScene : public IDirectorScene {
public:
    std::shared_ptr<TaskManager> getTaskManager() override {
        auto t = std::make_shared<TaskManager>("scene");
        t->addCall([](SuccessCallback done) { done(true); });
        t->addCall([](SuccessCallback done) { done(true); });
        return t;
    }
    void onEnter(const std::any&) override { SceneLog::v().push_back("enter"); }
    void onExit() override { SceneLog::v().push_back("exit"); }
};

class FailScene : public OkScene {
public:
    std::shared_ptr<TaskManager> getTaskManager() override {
        auto t = std::make_shared<TaskManager>("scene");
        // The step throws without calling its callback, so the failure has to be noticed through
        // the exception and not through done(false).
        t->addCall([](SuccessCallback) { throw std::runtime_error("broken step"); });
        return t;
    }
};

// This one fails in its constructor, before there is an object whose tasks could be asked for.
class ThrowScene : public OkScene {
public:
    ThrowScene() { throw std::runtime_error("no scene"); }
};

} // namespace

TEST_F(DirectorTest, RunSceneSendsLoadMessagesInOrderAndRefusesWhileBusy) {
    SceneLog::v().clear();
    std::vector<std::string> msgs;
    for (const char* m : {BASE_MSG::RES_LOAD_START, BASE_MSG::RES_LOAD_PROGRESS, BASE_MSG::RES_LOAD_END}) {
        // The handler keeps its own string copy, so comparing it with the BASE_MSG constants
        // compares text, not pointers. The casts also check the payload types, since any_cast
        // throws on a mismatch.
        std::string name = m;
        QKEventDispatcher::RegisterCommonEvent(name, [&msgs, name](const std::any& d) {
            if (name == BASE_MSG::RES_LOAD_END) msgs.push_back("END " + std::to_string(std::any_cast<int>(d)));
            else if (name == BASE_MSG::RES_LOAD_START) msgs.push_back("START " + std::any_cast<std::string>(d));
            else msgs.push_back("PROGRESS");
        });
    }
    Director::runScene<OkScene, WaitPanel>();
    EXPECT_TRUE(Director::isSceneOpening());
    // The refused call must not use up a number: sceneOpenId stays 1 and the message log later
    // holds one START and one END for it.
    Director::runScene<OkScene, WaitPanel>();
    EXPECT_TRUE(log().contains("mgr scene is busy"));
    EXPECT_EQ(Director::sceneOpenId(), 1);
    runFrames(10);
    EXPECT_FALSE(Director::isSceneOpening());
    // This must stop the test on failure, because front and back on an empty vector are undefined.
    ASSERT_GE(msgs.size(), 3u);
    EXPECT_EQ(msgs.front(), "START 收集能量");
    EXPECT_EQ(msgs.back(), "END 1");
    for (size_t i = 1; i + 1 < msgs.size(); ++i) EXPECT_EQ(msgs[i], "PROGRESS");
    EXPECT_EQ(SceneLog::v(), (std::vector<std::string>{"enter"}));
    Director::runScene<OkScene, WaitPanel>();
    runFrames(10);
    EXPECT_EQ(msgs.back(), "END 2");
    // The old scene's exit comes before the new scene's enter.
    EXPECT_EQ(SceneLog::v(), (std::vector<std::string>{"enter", "exit", "enter"}));
}

TEST_F(DirectorTest, AFailedOrThrowingSceneLeavesTheDirectorUsable) {
    SceneLog::v().clear();
    std::vector<int> failed; // the cover panel is told, with the scene-open number
    QKEventDispatcher::RegisterCommonEvent(BASE_MSG::RES_LOAD_FAIL,
                                           [&](const std::any& d) { failed.push_back(std::any_cast<int>(d)); });
    Director::runScene<FailScene, WaitPanel>();
    runFrames(5);
    EXPECT_TRUE(log().contains("mgrSceen.onResComplete error."));
    EXPECT_FALSE(Director::isSceneOpening());
    EXPECT_EQ(failed, (std::vector<int>{1}));
    Director::runScene<ThrowScene>();
    EXPECT_TRUE(log().contains("mgrScene.runScene:no scene"));
    EXPECT_FALSE(Director::isSceneOpening());
    // The constructor failure is reported within runScene, with no frames run. The number is 1
    // again, so the failed opening before it did not use one up.
    EXPECT_EQ(failed, (std::vector<int>{1, 1}));
    Director::runScene<OkScene>();
    runFrames(5);
    EXPECT_NE(Director::runningScene(), nullptr);
    // Neither failed scene was entered, and there is no exit entry because no scene was running
    // before this one.
    EXPECT_EQ(SceneLog::v(), (std::vector<std::string>{"enter"}));
}

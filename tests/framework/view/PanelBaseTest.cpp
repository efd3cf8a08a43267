/*
 * Follows single panels from opening to disposal and checks the order of hooks and callback, the
 * mask, the timed animations and closing while loading. The panels write their hooks to the shared
 * trace, and a handler for UI_PANEL_CLOSED counts closings, so a panel that reports twice is
 * noticed. Time passes only through runFrames, at 60 frames a second, so frame counts set the
 * bounds for the timers.
 */
#include "tests/framework/view/PanelTestSupport.h"

#include "framework/event/BASE_MSG.h"
#include "platform/wexa/Root.h"

using namespace viewtest;

namespace {

class AnimPanel : public TPanel<50> {
public:
    AnimPanel() { bOpenAndCloseAnim = true; }
};

class SlowPanel : public TPanel<51> {
public:
    // Names another package, vt2, so that the panel is still loading when the test closes it.
    SlowPanel() { source = "ui://vt2/PanelSlow"; }
};

class PanelTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        trace().clear();
        Director::init();
        loadVt();
        QKEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_PANEL_CLOSED, [this](const std::any&) { ++closedMsgs; });
    }
    int closedMsgs = 0;
};

} // namespace

TEST_F(PanelTest, DefaultPanelFadesItsMaskAndRunsHooksInOrder) {
    auto p = Director::openPanel<TPanel<1>>({}, [](bool ok) { trace().push_back(ok ? "cb:true" : "cb:false"); });
    // Without the animation flag the whole sequence finishes inside openPanel, before a frame has
    // run.
    EXPECT_EQ(trace(), (std::vector<std::string>{"cb:true", "P1:onLoaded", "P1:onOpenComplete"}));
    ASSERT_NE(p->panelMask, nullptr);
    EXPECT_EQ(p->panelMask->fillColor(), 0x000000ffu);
    EXPECT_FLOAT_EQ(p->panelMask->alpha(), 0);
    EXPECT_EQ(p->getChildAt(0), p->panelMask.get());
    runFrames(20); // a little over 0.3 s
    EXPECT_NEAR(p->panelMask->alpha(), 0.7f, 1e-4);
    EXPECT_EQ(p->parent(), Director::getLayer(PANEL_LAYER::UI));
    EXPECT_TRUE(p->isFocus);
    ASSERT_NE(p->buttonClose, nullptr);
    p->buttonClose->bubbleEvent(wexa::EventType::Click);
    EXPECT_TRUE(p->isDisposed());
    EXPECT_TRUE(Director::stack(PANEL_LAYER::UI).empty());
    EXPECT_EQ(closedMsgs, 1);
}

TEST_F(PanelTest, AnimatedPanelOpensAndClosesOnItsTimersOnce) {
    auto p = Director::openPanel<AnimPanel>();
    EXPECT_EQ(trace(), (std::vector<std::string>{"P50:onLoaded"}));
    runFrames(27); // 0.45 s
    EXPECT_EQ(trace().size(), 1u);
    // Now 29 frames, about 0.48 s, so the opening ends between 0.45 s and that.
    runFrames(2);
    EXPECT_EQ(trace().back(), "P50:onOpenComplete");
    p->close(false);
    p->close(false); // a second call during the animation changes nothing
    runFrames(6);
    EXPECT_FALSE(p->isDisposed());
    // The closing animation lasts longer than 6 frames (0.1 s) and at most 14 (about 0.23 s).
    runFrames(8);
    EXPECT_TRUE(p->isDisposed());
    EXPECT_EQ(closedMsgs, 1);
    p->close(true);
    EXPECT_EQ(closedMsgs, 1);

    auto q = Director::openPanel<AnimPanel>();
    // Passing true skips the closing animation, even though the opening one has not finished.
    q->close(true);
    EXPECT_TRUE(q->isDisposed());
    EXPECT_EQ(closedMsgs, 2);
}

TEST_F(PanelTest, TimersOfADisposedPanelDoNotRun) {
    auto p = Director::openPanel<AnimPanel>();
    Director::disposeAllPanel();
    runFrames(40);
    EXPECT_EQ(trace(), (std::vector<std::string>{"P50:onLoaded"})); // no onOpenComplete
}

TEST_F(PanelTest, ClosingAPanelThatStillLoadsLeavesAtOnce) {
    auto below = Director::openPanel<TPanel<2>>();
    // Starts as true so that the false checked at the end must have come from the callback.
    bool result = true;
    int calls = 0;
    auto slow = Director::openPanel<SlowPanel>({}, [&](bool ok) { ++calls; result = ok; });
    EXPECT_TRUE(slow->isLoading());
    EXPECT_FALSE(below->isFocus);
    slow->close(false);
    EXPECT_EQ(Director::stack(PANEL_LAYER::UI).size(), 1u);
    EXPECT_TRUE(below->isFocus);
    EXPECT_EQ(closedMsgs, 1);
    EXPECT_EQ(Director::findPanel<SlowPanel>(), nullptr);
    runFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
}

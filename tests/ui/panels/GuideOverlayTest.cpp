// The guide overlay: the frame around the target in the content's coordinates, which
// follows the target every frame; touches inside the frame reach the node beneath while
// the blockers around it take the others and report "clickGuideMask"; the mask by mask
// type, the tip's place, the mirrored finger at the right edge and the drag finger's
// round.
#include "tests/ui/panels/PanelFixture.h"

#include "ui/panels/PanelGuide.h"

#include "framework/view/PANEL_LAYER.h"
#include "platform/tween/Sequence.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/Root.h"
#include "platform/wexa/Text.h"
#include "progress/guide/mgrGuide.h"

#include <cmath>
#include <iterator>

#include <glm/geometric.hpp>
#include <memory>

namespace panel_test {
namespace {

class GuideOverlayTest : public UiPanelTest {
protected:
    void SetUp() override {
        UiPanelTest::SetUp();
        // Design units on the phone's screen, as the game sets them: the layers and the
        // overlay's content then span 576 x 1024 from the origin.
        wexa::Root::inst().setContentScaleFactor(576, 1024);
        Director::reset();
        Director::init();
        // The screen under the overlay: two buttons on the dialog layer.
        target = addButton(100, 200, 80, 40, &targetClicks);
        other = addButton(300, 600, 80, 40, &otherClicks);
    }
    void TearDown() override {
        mgrGuide::reset();
        UiPanelTest::TearDown();
    }
    std::shared_ptr<wexa::Button> addButton(float x, float y, float w, float h, int* clicks) {
        auto b = std::make_shared<wexa::Button>();
        b->setXY(x, y);
        b->setSize(w, h);
        b->on(wexa::EventType::Click, [clicks](wexa::EventContext&) { ++*clicks; });
        Director::getLayer(PANEL_LAYER::UI)->addChild(b);
        return b;
    }
    PanelGuideContext context(E_GUIDE_MASK_TYPE mask = E_GUIDE_MASK_TYPE::mask_click) {
        PanelGuideContext c;
        c.target = kestle::Handle<wexa::Node>(target.get());
        c.content = "点这里";
        c.maskType = mask;
        return c;
    }
    std::shared_ptr<PanelGuide> openGuide(const PanelGuideContext& c) {
        auto p = openLoaded<PanelGuide>(c);
        runFrames(20); // the tip has grown
        return p;
    }
    static void expectFrame(const PanelGuide& p, float l, float t, float r, float b) {
        auto f = p.frameRect();
        ASSERT_TRUE(f);
        EXPECT_FLOAT_EQ(f->left, l);
        EXPECT_FLOAT_EQ(f->top, t);
        EXPECT_FLOAT_EQ(f->right, r);
        EXPECT_FLOAT_EQ(f->bottom, b);
        EXPECT_FLOAT_EQ(p.graphShow->x(), (l + r) / 2);
        EXPECT_FLOAT_EQ(p.graphShow->y(), (t + b) / 2);
        EXPECT_FLOAT_EQ(p.graphShow->width(), r - l);
        EXPECT_FLOAT_EQ(p.graphClick->height(), b - t);
        EXPECT_FLOAT_EQ(p.touchTop->y(), t);
        EXPECT_FLOAT_EQ(p.touchBottom->y(), b);
        EXPECT_FLOAT_EQ(p.touchLeft->x(), l);
        EXPECT_FLOAT_EQ(p.touchRight->x(), r);
    }

    // A click at a point of the layers' design units.
    static void clickAtDesign(glm::vec2 p) {
        wexa::input::clickAt(Director::getLayer(PANEL_LAYER::UI)->localToGlobal(p));
    }

    std::shared_ptr<wexa::Button> target, other;
    int targetClicks = 0, otherClicks = 0;
};

TEST_F(GuideOverlayTest, TheFrameSitsOnTheTargetInContentCoordinatesAndFollowsIt) {
    auto p = openGuide(context());
    expectFrame(*p, 100, 200, 180, 240);
    EXPECT_FLOAT_EQ(p->graphHand->x(), 100 + 80 * 2.0f / 3);
    EXPECT_FLOAT_EQ(p->graphHand->scaleX(), 1);

    // The target moves and grows: the frame follows in the next frame.
    target->setXY(150, 300);
    target->setScale(-2, 2);
    runFrames(1);
    auto f = p->frameRect();
    ASSERT_TRUE(f);
    EXPECT_FLOAT_EQ(f->right - f->left, 160);
    EXPECT_FLOAT_EQ(f->bottom - f->top, 80);

    // The content moved on its layer: the frame is in the content's own coordinates.
    target->setScale(1, 1);
    p->resNode->setX(p->resNode->x() + 30);
    runFrames(1);
    expectFrame(*p, 120, 300, 200, 340);

    // A target shrunk to nothing keeps the last frame.
    target->setScale(0.005f, 1);
    target->setXY(0, 0);
    runFrames(1);
    EXPECT_FLOAT_EQ(p->touchLeft->x(), 120);
}

TEST_F(GuideOverlayTest, TouchesInsideTheFrameReachTheTargetAndOthersAreReportedAsTheMask) {
    Messages guide({mgrGuide::MSG_GUIDE_EVENT});
    auto p = openGuide(context());
    clickAtDesign({140, 220}); // inside the frame
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(guide.count(mgrGuide::MSG_GUIDE_EVENT), 0u);

    for (glm::vec2 at : {glm::vec2{340, 620}, glm::vec2{10, 10}, glm::vec2{560, 1000}, glm::vec2{140, 100}}) {
        clickAtDesign(at);
    }
    EXPECT_EQ(otherClicks, 0) << "the blockers keep the screen beneath from the touch";
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(guide.texts(), std::vector<std::string>(4, "clickGuideMask"));
}

TEST_F(GuideOverlayTest, MaskTypesTipPlacesAndATipWithoutTarget) {
    for (auto [mask, shown] : {std::pair{E_GUIDE_MASK_TYPE::mask_click, true},
                               std::pair{E_GUIDE_MASK_TYPE::mask_noclick, true},
                               std::pair{E_GUIDE_MASK_TYPE::nomask_click, false},
                               std::pair{E_GUIDE_MASK_TYPE::nomask_noclick, false}}) {
        SCOPED_TRACE(static_cast<int>(mask));
        auto p = openGuide(context(mask));
        EXPECT_EQ(p->graphMask->visible(), shown);
        EXPECT_TRUE(p->comGuideTip->visible());
        EXPECT_EQ(p->labelContent->text(), "点这里");
        EXPECT_FLOAT_EQ(p->comGuideTip->scaleX(), 1);
        p->close(true);
    }

    struct Place {
        glm::vec2 widget, at;
    };
    const float w = 576, h = 1024;
    for (const Place& c : {Place{{0, 0}, {w / 2, h / 2}}, Place{{0.25f, 0.8f}, {w / 4, h * 0.8f}},
                           Place{{-1, 0.5f}, {w / 2, h / 2}}}) {
        auto ctx = context();
        ctx.widget = c.widget;
        auto p = openGuide(ctx);
        EXPECT_FLOAT_EQ(p->comGuideTip->x(), c.at.x);
        EXPECT_FLOAT_EQ(p->comGuideTip->y(), c.at.y);
        p->close(true);
    }

    // A tip without a target: only the bubble, no mask and no finger.
    auto ctx = context();
    ctx.target = {};
    auto p = openGuide(ctx);
    EXPECT_TRUE(p->comGuideTip->visible());
    EXPECT_FALSE(p->graphMask->visible());
    EXPECT_FALSE(p->frameRect());
    p->close(true);

    // An empty tip hides the bubble.
    ctx = context();
    ctx.content.clear();
    p = openGuide(ctx);
    EXPECT_FALSE(p->comGuideTip->visible());
}

TEST_F(GuideOverlayTest, TheFingerIsMirroredAtTheRightEdge) {
    target->setXY(520, 200);
    auto p = openGuide(context());
    EXPECT_FLOAT_EQ(p->graphHand->scaleX(), -1);
}

TEST_F(GuideOverlayTest, TheDragFingerRunsThroughTheDragTargetsToTheTargetUntilClosed) {
    auto d1 = addButton(20, 800, 40, 40, &otherClicks);
    auto d2 = addButton(400, 900, 40, 40, &otherClicks);
    auto ctx = context();
    ctx.dragTargets = std::vector<kestle::Handle<wexa::Node>>{kestle::Handle<wexa::Node>(d1.get()),
                                                              kestle::Handle<wexa::Node>(d2.get())};
    auto p = openLoaded<PanelGuide>(ctx);
    // The frame holds the target and both drag targets.
    expectFrame(*p, 20, 200, 440, 940);
    ASSERT_TRUE(p->tween);
    // 1 s legs from the target: drag 1, drag 2, the target, drag 1 again.
    const glm::vec2 stops[] = {{40, 820}, {420, 920}, {140, 220}, {40, 820}};
    size_t reached = 0;
    int frames = 0;
    for (; frames < 270 && reached < std::size(stops); ++frames) {
        runFrames(1);
        const glm::vec2 at{p->graphHand->x(), p->graphHand->y()};
        if (glm::length(at - stops[reached]) < 3.0f) ++reached;
    }
    EXPECT_EQ(reached, std::size(stops));
    EXPECT_GE(frames, 3 * 60) << "a leg lasts 1 s";
    auto seq = p->tween;
    p->close(true);
    EXPECT_FALSE(p->tween);
    EXPECT_FALSE(seq->isPlaying());
}

TEST_F(GuideOverlayTest, AGoneTargetHidesTheMaskAndFreezesTheFrame) {
    auto p = openGuide(context());
    Director::getLayer(PANEL_LAYER::UI)->removeChild(target.get(), true);
    runFrames(2);
    EXPECT_FALSE(p->graphMask->visible());
    EXPECT_FLOAT_EQ(p->touchLeft->x(), 100);
    EXPECT_FALSE(p->isClosed());
}

} // namespace
} // namespace panel_test

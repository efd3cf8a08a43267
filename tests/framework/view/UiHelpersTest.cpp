/*
 * Exercises small UI helpers by running them on live nodes, point lists and simulated pointer
 * input, then comparing positions, recorded events or load results. The anchoring checks depend on
 * the root size set just before them, and the touch checks on the root's scale factor. The loader
 * check swaps a global web service and has to put it back itself.
 */
#include "tests/framework/view/ViewTestSupport.h"

#include "framework/view/ObjExtentions.h"
#include "framework/view/ToolsUI.h"
#include "platform/wexa/Root.h"

#include <vector>

using viewtest::ViewTest;

namespace {
// The root's design size is what the anchoring reads.
void stageSize(float w, float h) { wexa::Root::inst().setSize(w, h); }
} // namespace

// At 640 x 1136 the shift is 32 across and 56 down: left-top turns (20, 30) into (-12, -26),
// right-bottom turns (500, 900) into (532, 956). A second call on the same node must start from
// the remembered position, otherwise x would go on to -44.
TEST_F(ViewTest, AnchoringToScreenEdgesRemembersTheFirstPosition) {
    stageSize(640, 1136);
    auto n = std::make_shared<wexa::Component>();
    n->setXY(20, 30);
    ObjExtentions::WidgetLeftTop(n.get());
    EXPECT_FLOAT_EQ(n->x(), -12);
    EXPECT_FLOAT_EQ(n->y(), -26);
    ObjExtentions::WidgetLeftTop(n.get());
    EXPECT_FLOAT_EQ(n->x(), -12);
    EXPECT_FLOAT_EQ(n->y(), -26);
    auto m = std::make_shared<wexa::Component>();
    m->setXY(500, 900);
    ObjExtentions::WidgetRightBottom(m.get());
    EXPECT_FLOAT_EQ(m->x(), 532);
    EXPECT_FLOAT_EQ(m->y(), 956);
    auto b = std::make_shared<wexa::Component>();
    b->setXY(5, 5);
    ObjExtentions::WidgetBottom(b.get()); // horizontal axis left alone
    EXPECT_FLOAT_EQ(b->x(), 5);
    EXPECT_FLOAT_EQ(b->y(), 61);
    stageSize(576, 1400);
    EXPECT_FLOAT_EQ(ObjExtentions::uiOffsetY(), 64);
}

TEST_F(ViewTest, LerpPathAlongAPolyline) {
    std::vector<glm::vec3> pts{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    // Five points make four segments, so t = 0.6 lands at 0.6 * 4 = 2.4, which is 0.4 of the way
    // from the third point to the fourth. Values of t outside 0 to 1 stick to the nearer end.
    struct Case { float t; float x; } cases[] = {{0.5f, 2}, {0.6f, 2.4f}, {0, 0}, {1, 4}, {-1, 0}, {2, 4}};
    for (auto c : cases) EXPECT_NEAR(ToolsUI::lerpPath(pts, c.t).x, c.x, 1e-5) << c.t;
    EXPECT_EQ(ToolsUI::lerpPath({}, 0.5f), glm::vec3(0, 0, 0));
}

TEST_F(ViewTest, TouchThatEndsOutsideTheNodeIsACancel) {
    auto& root = wexa::Root::inst();
    auto n = std::make_shared<wexa::Component>();
    n->setSize(100, 100);
    n->setOpaque(true);
    root.addChild(n);
    std::vector<std::string> seen;
    ToolsUI::registerTouch(n.get(), [&](QKTouchEventContext& c) {
        if (c.bBegin) seen.push_back(c.bTouch ? "begin+touch" : "begin");
        if (c.bMove) seen.push_back(c.bTouch ? "move+touch" : "move");
        if (c.bEnd) seen.push_back("end");
        if (c.bCancel) seen.push_back("cancel");
    });
    float s = root.contentScaleFactor();
    // Pointer positions are multiplied by the scale factor, so they stay inside or outside the 100
    // x 100 node whatever that factor is. The release at 300 is outside, so the handler gets a
    // cancel and no end.
    root.pointerDown({50 * s, 50 * s});
    root.pointerMove({300 * s, 300 * s});
    root.pointerUp({300 * s, 300 * s});
    EXPECT_EQ(seen, (std::vector<std::string>{"begin+touch", "move+touch", "cancel"}));
    EXPECT_TRUE(ToolsUI::isContainGPosWexa(n.get(), 10 * s, 10 * s));
    EXPECT_FALSE(ToolsUI::isContainGPosWexa(n.get(), 150 * s, 10 * s));
}

#include "framework/res/QKWebRequest.h"
#include "framework/view/QKGLoader.h"
#include "platform/wexa/Loader.h"

TEST_F(ViewTest, ExternalLoaderTakesOnlyWebAndAssetAddresses) {
    wexa::Factory::setLoaderClass<QKGLoader>();
    auto saved = QKWebRequest::Inst;
    QKWebRequest::Inst.reset(); // no web service: a web address takes the failure path
    for (const char* url : {"file:///etc/passwd", "ftp://example.com/a.png", "httpx://a", "/tmp/a.png"}) {
        auto l = wexa::Factory::newLoader();
        l->setUrl(url);
        runFrames(2);
        EXPECT_EQ(l->texture(), nullptr) << url;
        EXPECT_FALSE(l->loadFailed()) << url; // not even tried
    }
    auto web = wexa::Factory::newLoader();
    web->setUrl("https://127.0.0.1:1/pic.png");
    // No frame runs between setUrl and this check, so the failure must be reported during the
    // call.
    EXPECT_TRUE(web->loadFailed());
    QKWebRequest::Inst = saved;
}

TEST_F(ViewTest, CurvedPathEndsAtItsTarget) {
    glm::vec3 last{-1, -1, -1};
    int steps = 0;
    // The last point starts off the target and more than five steps are required, so neither a
    // silent callback nor a single jump to the end can pass.
    ToolsUI::createBezier([&](glm::vec3 p) { last = p; ++steps; }, 10, 0.5f, {0, 0, 0}, {5, 10, 0}, {10, 0, 0});
    runFrames(40);
    EXPECT_GT(steps, 5);
    EXPECT_NEAR(last.x, 10, 1e-4);
    EXPECT_NEAR(last.y, 0, 1e-4);
}

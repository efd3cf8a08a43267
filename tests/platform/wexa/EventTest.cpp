// Pointer input through the node tree: bubbling, stop-propagation, hit-testing rules,
// capture and roll events, coordinates under content scaling.
#include "WexaFixture.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Log.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/Image.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/Text.h"

#include <string>
#include <vector>

using namespace wexa;

namespace {
// layer (full screen) > panel (0,0 300x300) > box (50,50 100x100) > leaf graph (10,10 50x50)
struct Tree {
    // The tree keeps its own shared pointers, so a test can still ask a node about its state after
    // it has been disposed or taken out of the tree.
    std::shared_ptr<Component> layer = std::make_shared<Component>();
    std::shared_ptr<Component> panel = std::make_shared<Component>();
    std::shared_ptr<Component> box = std::make_shared<Component>();
    std::shared_ptr<Graph> leaf = std::make_shared<Graph>();
    Tree() {
        layer->setName("Layer1");
        layer->makeFullScreen();
        panel->setName("panel");
        panel->setSize(300, 300);
        // Only the panel is opaque, so it takes hits on its empty area. The layer and the box let
        // such hits fall through, and several tests here depend on that difference.
        panel->setOpaque(true);
        box->setName("box");
        box->setXY(50, 50);
        box->setSize(100, 100);
        leaf->setName("leaf");
        leaf->setXY(10, 10);
        // No setSize call is made for this node; its 50 by 50 area comes from the drawn rectangle.
        leaf->drawRect(50, 50, 0, 0, 0xff0000ff);
        box->addChild(leaf);
        panel->addChild(box);
        layer->addChild(panel);
        // Hit-testing and path lookups start at the root, so the finished tree has to hang there
        // before any input is sent.
        Root::inst().addChild(layer);
    }
};
} // namespace

// One factor serves both axes: 576 * 1.875 = 1080 and 1024 * 1.875 = 1920 pixels.
TEST_F(WexaFixture, RootScalesDesignSizeToScreen) {
    auto& root = Root::inst();
    EXPECT_FLOAT_EQ(root.contentScaleFactor(), 1.875f);
    EXPECT_FLOAT_EQ(root.width(), 576);
    EXPECT_FLOAT_EQ(root.height(), 1024);
    kestle::Screen::setSize(1080, 2400); // taller: matched by width
    // Changing the screen size is not enough; the root works out its scale again in this call. The
    // factor is the smaller of 1080 / 576 = 1.875 and 2400 / 1024 = 2.34, so the width stays 576
    // and the height becomes 2400 / 1.875 = 1280.
    root.onScreenSizeChanged();
    EXPECT_FLOAT_EQ(root.width(), 576);
    EXPECT_FLOAT_EQ(root.height(), 1280);

    Tree t;
    // leaf local (0,0) = design (60,60) = pixels (112.5, 112.5)
    glm::vec2 g = t.leaf->localToGlobal({0, 0});
    EXPECT_FLOAT_EQ(g.x, 112.5f);
    EXPECT_FLOAT_EQ(g.y, 112.5f);
    glm::vec2 back = t.leaf->globalToLocal(g);
    EXPECT_NEAR(back.x, 0, 1e-4f);
    EXPECT_NEAR(back.y, 0, 1e-4f);
}

TEST_F(WexaFixture, PivotScaleAndRotationMapCoordinates) {
    auto n = std::make_shared<Graph>();
    n->setSize(100, 50);
    // The third argument makes the pivot the anchor as well: setXY then places the pivot point and
    // not the top-left corner.
    n->setPivot(0.5f, 0.5f, true);
    n->setXY(200, 100); // the centre sits at (200,100)
    EXPECT_FLOAT_EQ(n->localToParent({50, 25}).x, 200);
    n->setScale(2, 2);
    // Scaling works around the pivot. The left edge is 50 units from the centre, doubled to 100,
    // so it lands at 200 - 100 = 100.
    EXPECT_FLOAT_EQ(n->localToParent({0, 0}).x, 100);
    n->setScale(1, 1);
    n->setRotation(90); // clockwise: the right edge points down
    // The middle of the right edge is (50, 0) from the pivot. With y pointing down, a quarter turn
    // clockwise makes that (0, 50), giving (200, 150) in the parent.
    glm::vec2 p = n->localToParent({100, 25});
    EXPECT_NEAR(p.x, 200, 1e-3f);
    EXPECT_NEAR(p.y, 150, 1e-3f);
    glm::vec2 q = n->parentToLocal(p);
    EXPECT_NEAR(q.x, 100, 1e-3f);
    // A zero scale cannot be inverted. The point asked about is the node's own centre, which would
    // be inside at any other scale, so the mapping must yield something that counts as outside.
    n->setScale(0, 1);
    EXPECT_FALSE(n->containsLocal(n->parentToLocal({200, 100}))); // scaled to nothing
}

TEST_F(WexaFixture, ClickBubblesUpToTheRootUntilStopped) {
    Tree t;
    std::vector<std::string> order;
    // The explicit list of Node* is needed because the five pointers have different static types,
    // from which a braced list could not deduce one.
    for (Node* n : std::initializer_list<Node*>{t.leaf.get(), t.box.get(), t.panel.get(), t.layer.get(), &Root::inst()})
        n->on(EventType::Click, [&order, n](EventContext& e) {
            // The star marks the node where the event started. While bubbling, the sender changes
            // from node to node and the initiator stays the leaf.
            order.push_back(n->name() + (e.initiator == e.sender ? "*" : ""));
        });
    EXPECT_TRUE(input::click(*t.leaf));
    EXPECT_EQ(order, (std::vector<std::string>{"leaf*", "box", "panel", "Layer1", "Root"}));

    order.clear();
    t.panel->clearListeners(EventType::Click);
    // The node that stops the event still runs its own listener; only the nodes above it, the
    // layer and the root, are skipped.
    t.panel->on(EventType::Click, [&](EventContext& e) { order.push_back("panel"); e.stopPropagation(); });
    input::click(*t.leaf);
    EXPECT_EQ(order, (std::vector<std::string>{"leaf*", "box", "panel"}));

    // The event's stage position is the pointer's.
    glm::vec2 at;
    t.leaf->on(EventType::Click, [&](EventContext& e) { at = e.position; });
    // In pixels the leaf covers 112.5 to 206.25 on both axes (60 and 110 times 1.875), so this
    // point hits it. The event reports the same pixel position, not design units.
    input::clickAt({150, 160});
    EXPECT_FLOAT_EQ(at.x, 150);
    EXPECT_FLOAT_EQ(at.y, 160);
}

TEST_F(WexaFixture, HitTestHonoursVisibilityTouchableOpacityAndBlock) {
    Tree t;
    auto& root = Root::inst();
    glm::vec2 onLeaf = input::centreOf(*t.leaf);
    // The leaf covers 10 to 60 inside the box, so (90, 90) is on the box but beside the leaf.
    glm::vec2 onBoxOnly = t.box->localToGlobal({90, 90});
    glm::vec2 outside = t.panel->localToGlobal({400, 400});
    // Each case applies one change to the shared tree and names the node that a hit at the given
    // point must return; null means that nothing was hit.
    struct Case { const char* what; std::function<void()> change; glm::vec2 at; Node* want; };
    const std::vector<Case> cases = {
        {"leaf on top", [] {}, onLeaf, t.leaf.get()},
        {"empty part of a see-through box falls to the opaque panel", [] {}, onBoxOnly, t.panel.get()},
        {"outside everything", [] {}, outside, nullptr},
        {"hidden leaf", [&] { t.leaf->setVisible(false); }, onLeaf, t.panel.get()},
        {"untouchable leaf", [&] { t.leaf->setTouchable(false); }, onLeaf, t.panel.get()},
        {"untouchable box hides its subtree", [&] { t.box->setTouchable(false); }, onLeaf, t.panel.get()},
        {"hidden panel", [&] { t.panel->setVisible(false); }, onLeaf, nullptr},
        {"input blocked", [&] { root.setInputBlocked(true); }, onLeaf, nullptr},
        {"zero alpha still takes input", [&] { t.leaf->setAlpha(0); }, onLeaf, t.leaf.get()},
    };
    for (const auto& c : cases) {
        // The cases share one tree, so every property they change is put back first. A new case
        // that changes something else needs its reset here as well.
        t.leaf->setVisible(true);
        t.leaf->setTouchable(true);
        t.leaf->setAlpha(1);
        t.box->setTouchable(true);
        t.panel->setVisible(true);
        root.setInputBlocked(false);
        c.change();
        EXPECT_EQ(root.hitTest(c.at), c.want) << c.what;
    }
    // The same block seen through the click helper: it reports false and no listener runs. The
    // leaf still has zero alpha from the last case, so the click that succeeds below also lands on
    // a fully transparent node.
    root.setInputBlocked(true);
    int clicks = 0;
    t.leaf->onClick([&] { ++clicks; });
    EXPECT_FALSE(input::click(*t.leaf));
    EXPECT_EQ(clicks, 0);
    root.setInputBlocked(false);
    EXPECT_TRUE(input::click(*t.leaf));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WexaFixture, CapturedTouchGetsMovesAndEndOutsideWithoutClick) {
    Tree t;
    std::vector<std::string> seen;
    // Capturing in TouchBegin ties the rest of this press to the leaf, wherever the pointer goes.
    t.leaf->on(EventType::TouchBegin, [&](EventContext& e) { seen.push_back("begin"); e.captureTouch(); });
    t.leaf->on(EventType::TouchMove, [&](EventContext&) { seen.push_back("move"); });
    // TouchEnd also arrives when the pointer is released elsewhere, so a listener that cares has
    // to test the position itself, as done here.
    t.leaf->on(EventType::TouchEnd, [&](EventContext& e) {
        bool inside = t.leaf->containsLocal(t.leaf->globalToLocal(e.position));
        seen.push_back(inside ? "end in" : "end out");
    });
    t.leaf->onClick([&] { seen.push_back("click"); });
    // The last argument is the number of move steps, hence two "move" entries. The release is over
    // the panel, outside the leaf, so no click follows.
    input::drag(input::centreOf(*t.leaf), t.panel->localToGlobal({280, 280}), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "move", "move", "end out"}));

    seen.clear();
    // A shift of two pixels stays inside the leaf, so this press does end in a click, which comes
    // after TouchEnd.
    input::drag(input::centreOf(*t.leaf), input::centreOf(*t.leaf) + glm::vec2(2, 2), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "move", "end in", "click"}));

    // Without capture, moves are not delivered.
    seen.clear();
    // Removing the TouchBegin listener removes the capture with it. The release still reaches the
    // leaf because the pointer is over it, but the three moves do not.
    t.leaf->clearListeners(EventType::TouchBegin);
    input::drag(input::centreOf(*t.leaf), input::centreOf(*t.leaf) + glm::vec2(2, 2), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"end in", "click"}));
}

TEST_F(WexaFixture, RollOverAndOutFollowThePointer) {
    Tree t;
    std::vector<std::string> seen;
    // Only these two nodes are logged. The panel would not leave in this test, since the pointer
    // ends up on it.
    for (Node* n : std::initializer_list<Node*>{t.leaf.get(), t.box.get()}) {
        n->on(EventType::RollOver, [&seen, n](EventContext&) { seen.push_back("over " + n->name()); });
        n->on(EventType::RollOut, [&seen, n](EventContext&) { seen.push_back("out " + n->name()); });
    }
    auto& root = Root::inst();
    // Pointing at the leaf also counts as being over its ancestors. They are entered from the
    // outside in and left from the inside out.
    root.pointerMove(input::centreOf(*t.leaf));
    root.pointerMove(t.box->localToGlobal({90, 90})); // still on the box? no: see-through, falls to the panel
    EXPECT_EQ(seen, (std::vector<std::string>{"over box", "over leaf", "out leaf", "out box"}));
}

TEST_F(WexaFixture, ListenersAddRemoveAndThrowSafely) {
    kestle::LogCapture log;
    Tree t;
    int a = 0, b = 0;
    ListenerId ida = t.leaf->on(EventType::Click, [&](EventContext&) { ++a; });
    t.leaf->on(EventType::Click, [&](EventContext&) { ++b; });
    // The id returned by on() removes just that one listener; the other listener for the same
    // event stays.
    t.leaf->off(EventType::Click, ida);
    input::click(*t.leaf);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    t.leaf->clearAllListeners();
    EXPECT_FALSE(t.leaf->hasListener(EventType::Click));
    t.leaf->onClick([] { throw std::runtime_error("handler broke"); });
    input::click(*t.leaf);
    EXPECT_TRUE(log.contains("handler broke", kestle::LogLevel::Error));
    // A listener that disposes the node under the pointer ends the event quietly.
    t.box->onClick([&] { t.panel->dispose(); });
    // The click starts at the leaf, whose throwing listener is still attached, and bubbles on to
    // the box, which then disposes its own parent in the middle of the event.
    input::click(*t.leaf);
    EXPECT_TRUE(t.leaf->isDisposed());
    // The object still exists in memory because the tree holds it, yet a Handle to a disposed node
    // already reads as empty.
    EXPECT_FALSE(kestle::Handle<Node>(t.leaf));
    EXPECT_EQ(t.layer->numChildren(), 0);
}

TEST_F(WexaFixture, ClickPathFindsNodesFromTheRoot) {
    Tree t;
    int clicks = 0;
    t.leaf->onClick([&] { ++clicks; });
    // The path lists names from the root's children downwards, without the root itself.
    EXPECT_TRUE(input::clickPath("Layer1/panel/box/leaf"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(input::clickPath("Layer1/panel/nothing"));
    // Covered by another node: the click lands there, and the helper says so.
    auto cover = std::make_shared<Graph>();
    cover->makeFullScreen();
    // Added after the panel, the cover is drawn above it and is hit first. clickPath must
    // therefore return false although the path itself is valid.
    t.layer->addChild(cover);
    EXPECT_FALSE(input::clickPath("Layer1/panel/box/leaf"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WexaFixture, ChildOrderAndMoves) {
    Tree t;
    auto other = std::make_shared<Graph>();
    other->setName("other");
    // Inserting at 0 moves the leaf to index 1. With two children the last valid index is 1, which
    // is what the request for 5 is cut down to.
    t.box->addChildAt(other, 0);
    EXPECT_EQ(t.box->getChildIndex(other.get()), 0);
    t.box->setChildIndex(other.get(), 5); // clamped to the last place
    EXPECT_EQ(other->childIndex(), 1);
    t.panel->addChild(other); // moving to another parent unlinks it first
    EXPECT_EQ(t.box->numChildren(), 1);
    EXPECT_EQ(other->parent(), t.panel.get());
    // Refused with null and without side effects: the panel must remain a child of the layer.
    // Accepting it would make a cycle that bubbling or disposal could follow without end.
    EXPECT_EQ(t.box->addChild(t.panel), nullptr); // a component cannot hold its ancestor
    EXPECT_EQ(t.panel->parent(), t.layer.get());
}

TEST_F(WexaFixture, EngineInputReachesNodesThroughTheFrame) {
    Tree t;
    std::vector<std::string> seen;
    t.leaf->on(EventType::TouchBegin, [&](EventContext&) { seen.push_back("begin"); });
    t.leaf->onClick([&] { seen.push_back("click"); });
    glm::vec2 at = input::centreOf(*t.leaf);
    // The engine's pointer has its origin at the bottom-left.
    kestle::Input::setMousePosition({at.x, kestle::Screen::height() - at.y});
    kestle::Input::setMouseButton(0, true);
    // Each reaches the nodes in the frame it is latched in, the frame game code sees it.
    frames(1);
    EXPECT_TRUE(kestle::Input::getMouseButtonDown(0));
    EXPECT_EQ(seen, (std::vector<std::string>{"begin"}));
    // The release needs a frame of its own. Press and release are then seen one after the other,
    // and the click comes in the frame of the release.
    kestle::Input::setMouseButton(0, false);
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "click"}));

    seen.clear();
    // A touch drives the same begin and click events as the mouse. Its finger id, 3, stays the
    // same until the touch ends, so both phases belong to one press.
    kestle::Input::setTouches({kestle::Touch{3, {at.x, kestle::Screen::height() - at.y}, {0, 0}, kestle::TouchPhase::Began}});
    frames(1);
    EXPECT_EQ(kestle::Input::getTouch(0).phase, kestle::TouchPhase::Began);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin"}));
    kestle::Input::setTouches({kestle::Touch{3, {at.x, kestle::Screen::height() - at.y}, {0, 0}, kestle::TouchPhase::Ended}});
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "click"}));
    kestle::Input::setTouches({});
    // Further frames with no touch present must not repeat the end or the click.
    frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "click"}));
    // Input is shared static state, so the position, buttons and touches set here are cleared
    // before another test runs.
    kestle::Input::reset();
}

TEST_F(WexaFixture, DisplayObjectLivesAsLongAsItsNode) {
    Tree t;
    kestle::GameObject* go = t.box->displayObject();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "box");
    // Asking again returns the same engine object, not a new one.
    EXPECT_EQ(t.box->displayObject(), go);
    EXPECT_EQ(go->parent(), t.panel->displayObject()); // engine objects follow the node tree
    EXPECT_EQ(go->root()->name(), "WexaStage");
    // At the node's stage place, in pixels, y flipped: (50, 50) design = (93.75, -93.75).
    glm::vec3 w = go->transform().position();
    EXPECT_NEAR(w.x, 93.75f, 1e-3f);
    EXPECT_NEAR(w.y, -93.75f, 1e-3f);
    // The engine object's new place can be read straight away, without a frame in between: 100 *
    // 1.875 = 187.5.
    t.box->setXY(100, 50);
    EXPECT_NEAR(go->transform().position().x, 187.5f, 1e-3f);
    // A handle is used because the raw pointer may not be touched once the node has let go of its
    // engine object; the handle can be asked whether that object is still alive.
    kestle::Handle<kestle::GameObject> h(go);
    t.panel->dispose(); // the box goes with its panel
    EXPECT_FALSE(h);
    EXPECT_EQ(t.box->displayObject(), nullptr);
}

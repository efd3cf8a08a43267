// Lists, controllers, transitions, buttons, bars and UI tweens from the demo package.
#include "WexaFixture.h"

#include "platform/tween/Tweens.h"
#include "platform/wexa/Button.h"
#include "platform/wexa/ComboBox.h"
#include "platform/wexa/Controller.h"
#include "platform/wexa/Group.h"
#include "platform/kestle/Time.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/List.h"
#include "platform/wexa/ProgressBar.h"
#include "platform/wexa/Text.h"
#include "platform/wexa/Transition.h"
#include "platform/wexa/Tween.h"

#include <set>

using namespace wexa;

namespace {
// Puts a freshly built demo panel on the stage for each test. The shared pointer keeps the panel
// alive, while the tests hold plain pointers to its children. A failed ASSERT in SetUp makes gtest
// skip the test body, so tests can use panel without checking it.
struct DemoFixture : WexaFixture {
    std::shared_ptr<Component> panel;
    void SetUp() override {
        WexaFixture::SetUp();
        ASSERT_NE(loadDemo(), nullptr);
        panel = std::dynamic_pointer_cast<Component>(Package::createObjectFromURL("ui://demo/PanelDemo"));
        ASSERT_NE(panel, nullptr);
        Root::inst().addChild(panel);
    }
};
} // namespace

TEST_F(DemoFixture, VirtualListReusesItsFewItemNodes) {
    auto* list = panel->find<List>("CC_listShop");
    ASSERT_TRUE(list->isVirtual());
    std::vector<int> rendered;
    // The renderer gets an item index and a node that may have shown another item before. It must
    // set everything that depends on the index, or the old row's content stays visible.
    list->itemRenderer = [&](int i, Node& item) {
        rendered.push_back(i);
        item.as<Component>()->find<Text>("CC_labelName")->setText("skin " + std::to_string(i));
    };
    list->setNumItems(1000);
    EXPECT_EQ(list->numItems(), 1000);
    // 100 high, items 40 + gap 10: two fit, one more for the partly shown row.
    ASSERT_EQ(list->numChildren(), 3);
    // Collects node addresses rather than contents, so the later comparison proves that scrolling
    // reused the nodes instead of building new ones.
    std::set<Node*> nodes;
    for (auto& c : list->children()) nodes.insert(c.get());
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2}));

    rendered.clear();
    list->scrollToView(500, false, true);
    EXPECT_FLOAT_EQ(list->scrollPos(), 500 * 50.0f);
    EXPECT_EQ(rendered, (std::vector<int>{500, 501, 502}));
    std::set<Node*> after;
    for (auto& c : list->children()) after.insert(c.get());
    EXPECT_EQ(after, nodes); // the same three nodes, re-rendered
    // Child indexes count within the rendered window: with items 500 to 502 shown, child 0 is item
    // 500 and item 501 is child 1. An item outside the window, such as 3, has no child and gives
    // -1.
    EXPECT_EQ(list->childIndexToItemIndex(0), 500);
    EXPECT_EQ(list->itemIndexToChildIndex(501), 1);
    EXPECT_EQ(list->itemIndexToChildIndex(3), -1);
    EXPECT_EQ(list->getChildAt(0)->as<Component>()->find<Text>("CC_labelName")->text(), "skin 500");

    list->setScrollPos(1e9f); // clamped to the end
    // The last item has no gap after it, so the content is 1000 * 50 - 10 = 49990 high. Less the
    // 100 high view, the furthest scroll position is 49890.
    EXPECT_FLOAT_EQ(list->scrollPos(), 1000 * 50.0f - 10 - 100);
    EXPECT_EQ(list->childIndexToItemIndex(list->numChildren() - 1), 999);

    // Shrinking returns spare nodes to the pool; growing takes them back.
    list->setNumItems(1);
    EXPECT_EQ(list->numChildren(), 1);
    EXPECT_EQ(list->poolSize(), 2u);
    list->setNumItems(0);
    // Going through 0 puts all three nodes in the pool; five items again need three nodes for the
    // view, which empties it.
    list->setNumItems(5);
    EXPECT_EQ(list->poolSize(), 0u);
}

TEST_F(DemoFixture, ListClickSelectsAndReportsItem) {
    auto* list = panel->find<List>("CC_listShop");
    list->setNumItems(20);
    // Scrolling first makes child and item indexes differ: child 1 now shows item 11, so a
    // selection stored by child index would be caught.
    list->scrollToView(10, false, true);
    Node* clicked = nullptr;
    // The event data holds a Node*, and the any_cast must name that exact type, not a derived one.
    list->on(EventType::ClickItem, [&](EventContext& e) { clicked = std::any_cast<Node*>(e.data); });
    // Click the item's label area (the button inside is hidden on page 0).
    Node* second = list->getChildAt(1);
    ASSERT_TRUE(input::click(*second));
    EXPECT_EQ(clicked, second);
    EXPECT_EQ(list->selectedIndex(), 11);

    // Non-virtual lists: items from the pool, laid out in a column.
    auto plain = std::make_shared<List>();
    plain->setDefaultItem("ui://demo/SkinItem");
    plain->setLineGap(5);
    plain->setSize(100, 300);
    plain->setNumItems(3);
    // An item is 40 high plus the line gap of 5, so rows start at 0, 45 and 90.
    EXPECT_FLOAT_EQ(plain->getChildAt(2)->y(), 90);
    plain->removeChildToPoolAt(0);
    // Removing the first item moves the rest up: the former third row goes from 90 to 45.
    EXPECT_FLOAT_EQ(plain->getChildAt(1)->y(), 45);
    EXPECT_NE(plain->addItemFromPool(), nullptr);
    // The item returned by removeChildToPoolAt is the one handed out again, so nothing stays
    // behind.
    EXPECT_EQ(plain->poolSize(), 0u);
}

TEST_F(DemoFixture, ControllerPagesDriveDisplayAndPositionGears) {
    auto item = std::dynamic_pointer_cast<Component>(Package::createObjectFromURL("ui://demo/SkinItem"));
    Controller* state = item->getController("state");
    ASSERT_NE(state, nullptr);
    Node* lock = item->getChild("lock");
    Node* use = item->getChild("cc_buttonUse");
    EXPECT_TRUE(lock->shown());
    EXPECT_FALSE(use->shown());
    int changes = 0;
    std::vector<int> previous;
    // previousIndex is read inside the handler, where it already names the page being left.
    state->onChanged([&](Controller& c) { ++changes; previous.push_back(c.previousIndex()); });
    state->setSelectedPage("owned");
    EXPECT_EQ(state->selectedIndex(), 1);
    EXPECT_FALSE(lock->shown());
    EXPECT_TRUE(use->shown());
    EXPECT_FLOAT_EQ(use->y(), 4);
    state->setSelectedIndex(1); // same page: no event
    state->setSelectedIndex(7); // no such page: ignored
    EXPECT_EQ(changes, 1);
    state->setSelectedIndex(2);
    // Only the two real changes, 0 to 1 and 1 to 2, were reported, so the pages left are 0 and 1.
    EXPECT_EQ(previous, (std::vector<int>{0, 1}));
    EXPECT_FALSE(use->shown());
    EXPECT_FLOAT_EQ(use->x(), 0);
}

TEST_F(DemoFixture, TransitionPlaysKeyframesAndCompletes) {
    Transition* in = panel->getTransition("in");
    auto* title = panel->find("cc_labelTitle");
    auto* ok = panel->find("cc_buttonOk");
    auto* marker = panel->find("marker");
    int done = 0;
    in->play([&] { ++done; });
    frames(3); // 0.15 s
    // The title fades from 0 to 1 over 0.3 s, so 0.15 s gives 0.5.
    EXPECT_NEAR(title->alpha(), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(ok->y(), 900); // its keyframe starts at 0.2 s
    EXPECT_TRUE(marker->visible());
    frames(2); // 0.25 s
    // The button moves away from 900 during its keyframes and ends back at 900, so only a check in
    // mid-play can show that it moved.
    EXPECT_GT(ok->y(), 900);
    EXPECT_TRUE(in->playing());
    frames(4);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(in->playing());
    EXPECT_FLOAT_EQ(title->alpha(), 1);
    EXPECT_FLOAT_EQ(ok->y(), 900);
    EXPECT_FALSE(marker->visible());

    // Twice, after a delay; stopping with completion applies the end state.
    marker->setVisible(true);
    in->play([&] { ++done; }, 2, 0.5f);
    // 11 frames are 0.55 s; taking off the 0.5 s delay leaves 0.05 s of play.
    frames(11);
    EXPECT_NEAR(title->alpha(), 0.05f / 0.3f, 1e-3f); // 0.05 s into the first pass
    // Now 0.95 s in total, 0.45 s after the delay. The callback belongs to the whole play of two
    // passes, so it has not run yet.
    frames(8);
    EXPECT_EQ(done, 1);
    // Stopping this way jumps to the end state, which hides the marker, and also runs the
    // completion callback.
    in->stop(true, true);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(marker->visible());

    // Disposing the panel stops a playing transition without touching it again.
    in->play([&] { ++done; });
    panel->dispose();
    // One second is longer than the whole transition, so a callback that survived the dispose
    // would have run. Unlike the stop above, disposing drops the callback.
    frames(20);
    EXPECT_EQ(done, 2);
}

TEST_F(DemoFixture, ButtonsBarsAndCombos) {
    auto* ok = panel->find<Button>("cc_buttonOk");
    ok->setTitle("Go");
    EXPECT_EQ(ok->titleNode()->text(), "Go");
    ok->setIcon("ui://demo/lockIcon");
    ASSERT_NE(ok->iconNode()->texture(), nullptr);
    EXPECT_EQ(ok->iconNode()->texture()->width, 24);

    // The "button" controller follows presses.
    auto& root = Root::inst();
    // Press and release are sent separately because the "down" page can only be seen between them.
    root.pointerDown(input::centreOf(*ok));
    EXPECT_EQ(ok->getController("button")->selectedPage(), "down");
    root.pointerUp(input::centreOf(*ok));
    EXPECT_EQ(ok->getController("button")->selectedPage(), "up");

    ok->setMode(ButtonMode::Check);
    int changed = 0;
    ok->on(EventType::Changed, [&](EventContext&) { ++changed; });
    input::click(*ok);
    EXPECT_TRUE(ok->selected());
    input::click(*ok);
    EXPECT_FALSE(ok->selected());
    // In Check mode every click here toggles the selection, and both directions raise Changed.
    EXPECT_EQ(changed, 2);
    ok->setEnabled(false);
    EXPECT_FALSE(input::click(*ok));
    EXPECT_EQ(changed, 2);

    auto* bar = panel->find<ProgressBar>("cc_progressBar");
    bar->tweenValue(75, 0.5f)->setEase(tween::Ease::Linear);
    // value() takes the target at once; only shownValue() follows the tween. Code that reads
    // value() during the animation gets the final number.
    EXPECT_DOUBLE_EQ(bar->value(), 75);
    frames(5);
    // 5 frames are 0.25 s, half the duration. Linear easing from 25 to 75 is then at 50.
    EXPECT_NEAR(bar->shownValue(), 50, 0.01);
    frames(6);
    EXPECT_DOUBLE_EQ(bar->shownValue(), 75);
    EXPECT_FLOAT_EQ(bar->getChild("bar")->width(), 150);

    auto slider = std::make_shared<Slider>();
    slider->setSize(200, 20);
    slider->setMax(10);
    slider->setWholeNumbers(true);
    root.addChild(slider);
    std::vector<double> values;
    slider->on(EventType::Changed, [&](EventContext&) { values.push_back(slider->value()); });
    input::drag(slider->localToGlobal({20, 10}), slider->localToGlobal({400, 10}), 2);
    // Pressing at x 20 of 200 is a tenth of the maximum of 10, so the first value is 1.
    EXPECT_EQ(values.front(), 1);
    EXPECT_EQ(values.back(), 10); // captured: dragging past the end clamps

    auto cb = std::make_shared<ComboBox>();
    cb->setItems({"低", "中", "高"});
    cb->setValues({"0", "1", "2"});
    int comboChanges = 0;
    cb->on(EventType::Changed, [&](EventContext&) { ++comboChanges; });
    // Setting the index from code raises no Changed event; choose does.
    cb->setSelectedIndex(1);
    EXPECT_EQ(comboChanges, 0);
    cb->choose(2);
    // Items and values are parallel lists: index 2 gives the value "2" and the text of the third
    // item.
    EXPECT_EQ(cb->value(), "2");
    EXPECT_EQ(cb->text(), "高");
    EXPECT_EQ(comboChanges, 1);
}

TEST_F(DemoFixture, GroupHidesAndMovesItsMembers) {
    auto* group = panel->find<Group>("groupTop");
    auto* marker = panel->find("marker");
    ASSERT_EQ(marker->group(), group);
    group->setVisible(false);
    EXPECT_FALSE(marker->visibleOnStage());
    // Moving the group shifts the coordinates stored in the members themselves; a member's x and y
    // are not relative to its group.
    group->setXY(10, 5);
    EXPECT_FLOAT_EQ(marker->x(), 510);
    EXPECT_FLOAT_EQ(marker->y(), 25);
}

TEST_F(DemoFixture, UiTweensRunUnscaledAndStopWithTheirNode) {
    // With game time stopped, only tweens that run on unscaled time can make progress.
    kestle::Time::setTimeScale(0);
    auto* title = panel->find("cc_labelTitle");
    title->setScale(0, 0);
    int done = 0;
    Tween::scale(*title, {1, 1}, 0.4f)->setEase(tween::Ease::OutBack)->setDelay(0.05f);
    Tween::fade(*title, 0.5f, 0.2f)->setFrom(0)->onComplete([&] { ++done; });
    // 10 frames are 0.5 s, enough for the slower tween: 0.05 s delay plus 0.4 s.
    frames(10);
    EXPECT_FLOAT_EQ(title->scaleX(), 1);
    EXPECT_FLOAT_EQ(title->alpha(), 0.5f);
    EXPECT_EQ(done, 1);
    kestle::Time::setTimeScale(1);

    Tween::move(*title, {300, 300}, 1);
    Tween::rotate(*title, 90, 1);
    frames(1);
    EXPECT_TRUE(Tween::isTweening(*title));
    // kill returns how many tweens it stopped on the node: the move and the rotation.
    EXPECT_EQ(Tween::kill(*title), 2);
    EXPECT_FALSE(Tween::isTweening(*title));

    auto* ok = panel->find("cc_buttonOk");
    int late = 0;
    Tween::moveY(*ok, 0, 1)->onComplete([&] { ++late; });
    // The last argument ties the delayed call to a node, so it is cancelled along with that node.
    Tween::delayedCall(0.1f, [&] { ++late; }, ok);
    frames(1);
    panel->dispose();
    // 2 s is well past both the 1 s move and the 0.1 s call. Neither was due in the single frame
    // before the dispose, so late stays 0 only if both were dropped.
    frames(40);
    EXPECT_EQ(late, 0);
}

TEST_F(DemoFixture, VirtualGridLaysCellsSizedByTheRenderer) {
    auto grid = std::make_shared<List>();
    grid->setDefaultItem("ui://demo/SkinItem");
    grid->setSize(500, 120);
    grid->setLayout(ListLayout::FlowHorizontal);
    grid->setColumnCount(4);
    grid->setVirtual();
    grid->itemRenderer = [](int i, Node& cell) {
        cell.setSize(125, 50); // the renderer decides the cell size
        // Tags the cell with its item index so that the test can tell later which item a reused
        // cell shows.
        cell.qkData = i;
    };
    grid->setNumItems(40);
    // 120 high, lines of 50: three lines show, one more line kept: 4 lines x 4 cells.
    EXPECT_EQ(grid->numChildren(), 16);
    EXPECT_FLOAT_EQ(grid->getChildAt(5)->x(), 125);
    EXPECT_FLOAT_EQ(grid->getChildAt(5)->y(), 50);
    // 40 items in lines of 4 make 10 lines, 500 high; less the 120 high view, 380 can be scrolled.
    EXPECT_FLOAT_EQ(grid->maxScroll(), 10 * 50.0f - 120);
    grid->scrollToView(21, false, true); // line 5
    EXPECT_EQ(grid->childIndexToItemIndex(0), 20);
    EXPECT_EQ(std::any_cast<int>(grid->getChildAt(1)->qkData), 21);
    EXPECT_FLOAT_EQ(grid->getChildAt(1)->y(), 0);
}

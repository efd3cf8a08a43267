// The smaller developer tools: the item cheat, the floating entry, the pick list, the
// drop-down widget's change callbacks, the panel shells and the test-scene behaviours.
// Panels are built from the "debug" package and tapped through the UI's pointer input.
#include "devtools/CustomEditor.h"
#include "devtools/DebugGoldFinger.h"
#include "devtools/DebugItem.h"
#include "devtools/DebugMain.h"
#include "devtools/DebugShells.h"
#include "devtools/DeveloperTools.h"
#include "devtools/EditorList.h"
#include "devtools/TestSceneBehaviours.h"

#include "ui/panels/PanelsReset.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/ViewBase.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/ui/RectTransform.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/InputSim.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"
#include "progress/ProgressPanels.h"
#include "progress/mItem.h"

#include "tests/devtools/DevtoolsFixture.h"
#include "tests/support/ScriptedChannel.h"

namespace {

// Loads the default configuration, registers the tools' widgets and starts the bag, timers and
// game, so that a test can open a panel right away and wait for it with loaded().
class DebugToolsTest : public devtools_test::DevtoolsFixture {
protected:
    void SetUp() override {
        DevtoolsFixture::SetUp();
        progress_test::loadConfig(progress_test::defaultConfig());
        // Must come before a panel is built: the tests expect nodes made from the package to be
        // the tools' own widget classes, such as CustomEditorOption.
        devtools::registerWidgets();
        startBagAndTimers();
        startGame();
    }
    // Steps frames until the panel is loaded, because the fixture's package loader reports back
    // only on a later frame. It gives up after 60 frames with a recorded failure and hands back
    // the same pointer, null included.
    template <class P> std::shared_ptr<P> loaded(std::shared_ptr<P> p) {
        for (int i = 0; i < 60 && p && !p->isLoaded(); ++i) frame();
        EXPECT_TRUE(p && p->isLoaded());
        return p;
    }
};

TEST_F(DebugToolsTest, TheItemCheatChangesTheSelectedItemAndTellsWhatChanged) {
    hole::test::BusMessages tips({"UI_SHOW_TIP"});
    auto p = loaded(Director::openPanel<DebugItem>());
    ASSERT_TRUE(p->options && p->options->tab && p->itemScroll && p->inputBox && p->btnAdd);
    // Before any selection the add button only asks for one, whatever is typed.
    p->inputBox->setText("5");
    p->btnAdd->emit(wexa::EventType::Click);
    frame();
    EXPECT_EQ(tips.texts(), std::vector<std::string>{DebugItem::SELECT_FIRST_TEXT});

    // Type 2 through the selector, then a tap on item "3" (owned twice).
    const auto& types = p->options->tab->items();
    // The entry is looked up by its label, so the test does not depend on where the type stands in
    // the selector.
    auto at = std::find(types.begin(), types.end(), "类型2");
    ASSERT_NE(at, types.end());
    p->options->tab->choose(static_cast<int>(at - types.begin()));
    frame();
    EXPECT_EQ(p->_curItemType, 2);
    // The scroll list shows _allItems in order, so the position of the id there is the index of
    // the cell to tap.
    auto pos = std::find(p->_allItems.begin(), p->_allItems.end(), "3");
    ASSERT_NE(pos, p->_allItems.end());
    EXPECT_EQ(p->_allItems.size(), 4u);
    wexa::Node* item = p->itemScroll->getChildAt(static_cast<int>(pos - p->_allItems.begin()));
    // Goes through the pointer input, so the cell must really be reachable by a tap; emitting the
    // event would not show that.
    ASSERT_TRUE(item && wexa::input::click(*item));
    frame();
    EXPECT_EQ(p->_curSelectItem, "3");

    // The cases build on each other, starting from 2 owned: the refused -5, the text and the zero
    // leave 2, then 4 more make 6, and -1 leaves 5. Changing their order changes the expected
    // amounts.
    struct Case {
        const char* typed;
        int owned;        // afterwards
        const char* tip;  // "" for none
    } cases[] = {
        {"-5", 2, "改变[3]数量0"}, // more than is owned: the bag refuses, and the toast says so
        {"abc", 2, ""},
        {"0", 2, ""},
        {"4", 6, "改变[3]数量4"},
        {"-1", 5, "改变[3]数量-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Drops the toasts of the previous case, so the comparison below sees only those of this
        // one.
        tips.names.clear();
        tips.payloads.clear();
        p->inputBox->setText(c.typed);
        p->btnAdd->emit(wexa::EventType::Click);
        frame();
        EXPECT_EQ(mItem::Inst->getItemAmount("3"), c.owned);
        // An empty tip means that no toast may appear at all, not a toast with empty text.
        EXPECT_EQ(tips.texts(), std::string(c.tip).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.tip});
    }
    EXPECT_EQ(p->_allItems.size(), 4u); // the list of the type was built again
}

TEST_F(DebugToolsTest, OptionCallbacksHearTheChosenValueAndValuesMatchByIdentity) {
    ASSERT_TRUE(wexa::Package::addPackage("Assets/Game/wexa/debug/debug"));
    // n owns the widget; o is only a typed view of it and is valid as long as n lives.
    auto n = wexa::Package::createObject("debug", "CustomEditorOption");
    auto* o = dynamic_cast<CustomEditorOption*>(n.get());
    ASSERT_TRUE(o && o->tab);
    // The first and third entries below share one object, which lets the test tell a match by
    // identity from a match by value.
    auto one = std::make_shared<std::any>(1), two = std::make_shared<std::any>(2);
    o->init({{"one", one}, {"two", two}, {"again", one}});
    std::vector<int> a, b;
    o->onChangeCallback([&](const std::shared_ptr<std::any>& v) { a.push_back(std::any_cast<int>(*v)); });
    // A second callback is added beside the first and does not replace it: both lists must receive
    // the 2.
    o->onChangeCallback([&](const std::shared_ptr<std::any>& v) { b.push_back(std::any_cast<int>(*v)); });
    o->tab->choose(1);
    EXPECT_EQ(a, std::vector<int>{2});
    EXPECT_EQ(b, std::vector<int>{2});
    EXPECT_EQ(o->getValue(), two);
    // The last entry holding the very same object wins; an equal copy matches nothing.
    o->setValue(one);
    EXPECT_EQ(o->tab->selectedIndex(), 2);
    // A new object with the same content as the second entry. A comparison by value would move the
    // selection to index 1, so staying at 2 shows that the pointers are compared.
    o->setValue(std::make_shared<std::any>(2));
    EXPECT_EQ(o->tab->selectedIndex(), 2);
    o->setValue(nullptr); // an empty value does nothing
    EXPECT_TRUE(o->getValue());
}

TEST_F(DebugToolsTest, ThePickListLaysOutItsColumnsAndReportsOnePick) {
    // The expected counts are 500 divided by the width, rounded down, and at least 1: 120 gives 4,
    // 250 gives 2, and 600 would give 0 and is raised to 1. Zero and negative widths also give 1.
    struct Case {
        int width, columns;
    } cases[] = {{120, 4}, {600, 1}, {0, 1}, {-5, 1}, {500, 1}, {250, 2}};
    for (const auto& c : cases) EXPECT_EQ(EditorList::columnsFor(c.width), c.columns) << c.width;

    std::vector<std::string> items;
    for (int i = 0; i < 10; ++i) items.push_back("item" + std::to_string(i));
    // Index 0 is a valid pick, so -1 stands for none.
    int picked = -1, cancelled = 0;
    // Starts as true, so the check below passes only if the callback ran and found the panel
    // closed.
    bool openWhenPicked = true;
    // The callback looks for the panel while it is being called, which pins the order: the list
    // closes first and reports the pick afterwards.
    EditorList::openList(items, [&](int i) {
        picked = i;
        auto open = Director::findPanel<EditorList>();
        openWhenPicked = open && !open->isClosed();
    }, 120, [&] { ++cancelled; });
    auto p = loaded(Director::findPanel<EditorList>());
    ASSERT_TRUE(p && p->scrollList);
    // A list may keep children only for the part in view, so the item index is converted before a
    // child is fetched.
    wexa::Node* cell = p->scrollList->getChildAt(p->scrollList->itemIndexToChildIndex(6));
    ASSERT_TRUE(cell);
    // The cell fills its column and does not keep the requested width of 120: 500 over 4 columns
    // is 125.
    EXPECT_FLOAT_EQ(cell->width(), 125.0f);
    EXPECT_FLOAT_EQ(cell->height(), 50.0f);
    ASSERT_TRUE(wexa::input::click(*cell));
    frame();
    EXPECT_EQ(picked, 6);
    EXPECT_FALSE(openWhenPicked);
    EXPECT_EQ(cancelled, 0);

    EditorList::openList(items, [&](int i) { picked = i; }, 600, [&] { ++cancelled; });
    p = loaded(Director::findPanel<EditorList>());
    // The first pick left a 6 here; without this reset the final check could not tell that
    // cancelling reports no pick.
    picked = -1;
    p->btnClose->emit(wexa::EventType::Click);
    frame();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(picked, -1);
}

TEST_F(DebugToolsTest, ShellButtonsLogAndTheirCloseButtonsClose) {
    kestle::LogCapture log;
    auto p = loaded(Director::openPanel<DebugModelAnim>());
    ASSERT_TRUE(p->node("btnPlay") && p->node("speedSliderNode"));
    // The cast succeeds only if the registered slider class was used for this node.
    EXPECT_TRUE(dynamic_cast<CustomEditorSlider*>(p->node("speedSliderNode")));
    p->node("btnPlay")->emit(wexa::EventType::Click);
    frame();
    EXPECT_TRUE(log.contains("---> on_click_btnPlay"));
    // The play button of the shell does no more than log, so the panel must still be open.
    EXPECT_FALSE(p->isClosed());
    p->node("btnClose")->emit(wexa::EventType::Click);
    frame();
    EXPECT_TRUE(log.contains("---> on_click_btnClose"));
    EXPECT_TRUE(p->isClosed());
}

TEST_F(DebugToolsTest, TheFloatingEntryOpensTheDeveloperPanelOnlyOnAShortTap) {
    auto p = loaded(Director::openPanel<DebugGoldFinger>());
    ASSERT_TRUE(p->buttonOpen);
    auto& root = wexa::Root::inst();
    // Taken before the drag, as the entry itself moves; the offsets below are all relative to this
    // point.
    const glm::vec2 c = wexa::input::centreOf(*p->buttonOpen);
    const float x0 = p->resNode->x(), y0 = p->resNode->y();
    // Held 0.3 s while moving: the entry follows the pointer and nothing opens.
    root.pointerDown(c);
    // Two frames a step keep the pointer down for twelve frames, against six for the short tap
    // further down. The last step is at an offset of 60 by 30, the very point of release.
    for (int i = 0; i < 6; ++i) {
        root.pointerMove(c + glm::vec2(10.0f * (i + 1), 5.0f * (i + 1)));
        frame();
        frame();
    }
    EXPECT_TRUE(p->isDragging());
    root.pointerUp(c + glm::vec2(60, 30));
    frame();
    EXPECT_FALSE(p->isDragging());
    EXPECT_NEAR(p->resNode->x() - x0, 60.0f, 1.0f);
    EXPECT_NEAR(p->resNode->y() - y0, 30.0f, 1.0f);
    // One more frame, so that a panel opened late would be noticed too.
    frame();
    EXPECT_FALSE(Director::findPanel<DebugMain>());
    // A tap released after 0.1 s opens it.
    for (int i = 0; i < 60; ++i) frame(); // past the button's debounce
    // The entry now sits 60 by 30 away from its first place, so its centre has to be worked out
    // again.
    const glm::vec2 c2 = wexa::input::centreOf(*p->buttonOpen);
    root.pointerDown(c2);
    for (int i = 0; i < 6; ++i) frame();
    root.pointerUp(c2);
    frame();
    EXPECT_TRUE(Director::findPanel<DebugMain>());
}

TEST_F(DebugToolsTest, TestSceneBehaviours) {
    auto* go = kestle::GameObject::create("Actor");
    auto* anim = go->addComponent<kestle::Animator>();
    anim->controller = kestle::AnimatorController::fromJson(kestle::Json::parse(
        R"({"parameters": [{"name": "run", "type": "bool"}, {"name": "jump", "type": "bool"},
                           {"name": "Death", "type": "int"}],
            "layers": [{"name": "Base", "defaultState": "idle", "states": [{"name": "idle", "duration": 1}]}]})"));
    auto* ctl = go->addComponent<AnimationControl>();
    // With no animation chosen there is no parameter to clear, and the call must leave the name
    // empty.
    ctl->SetAnimationIdle(); // nothing is on yet
    EXPECT_EQ(ctl->currentAnimation, "");
    ctl->SetAnimation("run");
    // Choosing a second animation also switches off the first, so the two flags are never on
    // together.
    ctl->SetAnimation("jump");
    EXPECT_FALSE(anim->getBool("run"));
    EXPECT_TRUE(anim->getBool("jump"));
    ctl->SetAnimationIdle();
    EXPECT_FALSE(anim->getBool("jump"));
    // Going idle clears the flag but keeps the name of the last animation; an empty name means
    // that none was ever chosen.
    EXPECT_EQ(ctl->currentAnimation, "jump");
    // With a single variant the only valid index is 0. The call is repeated so that one lucky
    // result is not enough.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ctl->SetDeathAnimation(1), 0);
    EXPECT_EQ(anim->getInteger("Death"), 0);

    auto* holder = kestle::GameObject::create("Holder");
    kestle::ui::rectOf(*holder);
    auto* model = kestle::GameObject::create("Model");
    kestle::ui::rectOf(*model).setSizeDelta({100, 40});
    auto* b = model->addComponent<kestle::ui::Button>();
    // countOfAnimations keeps its default here, and no buttons may be made from the template.
    auto* none = holder->addComponent<DeathButtonControl>();
    none->button = kestle::Handle<kestle::ui::Button>(b);
    frame();
    EXPECT_EQ(holder->childCount(), 0);
    auto* three = kestle::GameObject::create("Three");
    kestle::ui::rectOf(*three);
    auto* d = three->addComponent<DeathButtonControl>();
    d->countOfAnimations = 3;
    d->button = kestle::Handle<kestle::ui::Button>(b);
    // The buttons appear during the frame and not when the component is added, which leaves time
    // to set the count and the template first.
    frame();
    ASSERT_EQ(three->childCount(), 3);
    // The buttons are stacked by the template's height of 40 above a base of 115, so the third, at
    // index 2, lies at 195.
    EXPECT_FLOAT_EQ(kestle::ui::rectOf(*three->child(2)).anchoredPosition().y, 40 * 2 + 115.0f);

    auto* camObj = kestle::GameObject::create("Cam");
    camObj->setTag("MainCamera");
    camObj->addComponent<kestle::Camera>();
    camObj->transform().setPosition({0, 0, -10});
    auto* shake = camObj->addComponent<PeriodicShake>();
    frame();
    shake->PlayShake();
    for (int i = 0; i < 10; ++i) frame();
    // In the middle of the shake the camera is off its place sideways while its depth stays
    // untouched.
    EXPECT_NE(camObj->transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(camObj->transform().position().z, -10.0f);
    for (int i = 0; i < 40; ++i) frame();
    // Compared exactly: the shake must put the stored position back, as merely fading out could
    // leave a small drift.
    EXPECT_EQ(camObj->transform().position(), glm::vec3(0, 0, -10));
}

} // namespace

/*
 * Drives the canvas UI with simulated pointer input and checks which object's handler answers.
 * Each test builds an event system, one or more canvases and some graphics on them, then taps
 * screen points and compares click counters or recorded events. A tap sets the mouse state in
 * Input and steps one frame for the press and one for the release, so routing happens inside those
 * frames. Anchored positions count from the screen centre, which is pixel (540, 960), with y
 * pointing up. Counters are never reset within a test, so each expected count includes the earlier
 * taps.
 */
#include "tests/platform/kestle/ui/UiTestKit.h"

#include <stdexcept>

using namespace kui::test;

namespace {

TEST_F(UiTest, ClickGoesToTopButtonOfHighestCanvas) {
    makeEventSystem();
    auto* low = makeCanvas("Low", 5);
    auto* high = makeCanvas("High", 10);
    int under = 0, over = 0, side = 0;
    makeButton("Under", low, {200, 100}, {0, 0}, &under);
    // Offset 400 up from the centre puts this button at pixel (540, 1360), clear of the other two.
    makeButton("Side", low, {200, 100}, {0, 400}, &side);
    makeButton("Over", high, {100, 100}, {0, 0}, &over);

    tap({540, 960}); // both canvases have a button here: the higher one wins
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // x is 620: "Over" spans 490..590 and "Under" 440..640, so the higher canvas has nothing here
    // and the tap falls through to the lower one.
    tap({540 + 80, 960}); // outside "Over", inside "Under"
    EXPECT_EQ(under, 1);
    tap({540, 1360});
    EXPECT_EQ(side, 1);

    // A full-screen image on top blocks everything below it; a disabled canvas does not.
    auto& shade = makeRect("Shade", high, {1080, 1920});
    // The image is fully transparent yet still takes the hit: blocking depends on raycastTarget,
    // not on what can be seen.
    shade.gameObject().addComponent<Image>()->color = kestle::Color::clear();
    tap({540, 1360});
    EXPECT_EQ(side, 1);
    shade.gameObject().getComponent<Image>()->raycastTarget = false;
    tap({540, 1360});
    EXPECT_EQ(side, 2);
    // Disabling the Canvas component takes "Over" out of hit testing as well, so the centre tap
    // now reaches "Under".
    high->getComponent<Canvas>()->setEnabled(false);
    tap({540, 960});
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 1);

    // Sort orders decide, not creation order.
    high->getComponent<Canvas>()->setEnabled(true);
    // 20 beats the 10 of "High", although "High" was created later and is enabled again.
    low->getComponent<Canvas>()->sortingOrder = 20;
    tap({540, 960});
    EXPECT_EQ(under, 3);
}

// Both buttons cover the same square on one canvas, so hierarchy order alone picks the target.
// Switching the top one off in two ways shows the difference: a button that is not interactable
// still absorbs the tap, an inactive object lets it through.
TEST_F(UiTest, SiblingsLaterInTheHierarchyAreOnTop) {
    makeEventSystem();
    auto* c = makeCanvas("C");
    int first = 0, second = 0;
    makeButton("First", c, {100, 100}, {0, 0}, &first);
    auto& b2 = makeButton("Second", c, {100, 100}, {0, 0}, &second);
    tap({540, 960});
    EXPECT_EQ(second, 1);
    b2.interactable = false; // still hit, but does nothing
    tap({540, 960});
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    b2.gameObject().setActive(false);
    tap({540, 960});
    EXPECT_EQ(first, 1);
}

// A click needs press and release on the same target. The label has no handler of its own, so a
// hit on it must travel up to the parent button.
TEST_F(UiTest, ReleaseElsewhereIsNoClickAndTextChildrenBubble) {
    makeEventSystem();
    auto* c = makeCanvas("C");
    int clicks = 0;
    auto& b = makeButton("B", c, {200, 100}, {0, 0}, &clicks);
    auto& label = makeRect("Label", &b.gameObject(), {200, 100});
    label.gameObject().addComponent<Text>()->text = "OK";
    Input::setMousePosition({540, 960});
    Input::setMouseButton(0, true);
    step();
    // The button covers y 910..1010, so the pointer has left it before the release. The step in
    // between lets the move be seen while the button is still held.
    Input::setMousePosition({540, 100});
    step();
    Input::setMouseButton(0, false);
    step();
    EXPECT_EQ(clicks, 0);
    tap({540, 960}); // lands on the label, reaches the button
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TriggerSeesEnterExitDownUpClickSelectDeselect) {
    makeEventSystem();
    auto* c = makeCanvas("C");
    std::vector<std::string> seen;
    auto& a = makeRect("A", c, {100, 100}, {-200, 0});
    // The image gives the pointer something to hit; the trigger itself draws nothing.
    a.gameObject().addComponent<Image>();
    auto* trigger = a.gameObject().addComponent<EventTrigger>();
    const std::pair<EventTriggerType, const char*> kinds[] = {
        {EventTriggerType::PointerEnter, "enter"}, {EventTriggerType::PointerExit, "exit"},
        {EventTriggerType::PointerDown, "down"},   {EventTriggerType::PointerUp, "up"},
        {EventTriggerType::PointerClick, "click"}, {EventTriggerType::Select, "select"},
        {EventTriggerType::Deselect, "deselect"}};
    // The init-capture copies the pointer to the literal, because C++17 does not let a lambda
    // capture a structured binding directly. Each handler appends its own name, so the vector
    // records order as well as occurrence.
    for (auto& [type, name] : kinds) trigger->add(type, [&seen, n = name](PointerEventData&) { seen.push_back(n); });
    makeButton("Other", c, {100, 100}, {200, 0}, nullptr);

    tap({340, 960});
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "select", "down", "up", "click"}));
    seen.clear();
    // Pressing "Other" moves both hover and selection away from "A". Exit comes first, since the
    // pointer arrives before the press changes the selection; the press, release and click belong
    // to "Other" and leave no entry here.
    tap({740, 960});
    EXPECT_EQ(seen, (std::vector<std::string>{"exit", "deselect"}));
}

TEST_F(UiTest, InputFieldTakesTypingWhileSelected) {
    makeEventSystem();
    auto* c = makeCanvas("C");
    auto& f = makeRect("Field", c, {400, 80});
    f.gameObject().addComponent<Image>();
    auto* input = f.gameObject().addComponent<InputField>();
    auto& label = makeRect("Text", &f.gameObject(), {400, 80});
    // The field writes its string into this Text, and shows the placeholder graphic only while it
    // is empty.
    input->textComponent = Handle<Text>(label.gameObject().addComponent<Text>());
    auto& hint = makeRect("Placeholder", &f.gameObject(), {400, 80});
    input->placeholder = Handle<Graphic>(hint.gameObject().addComponent<Text>());
    input->characterLimit = 4;
    input->contentType = ContentType::IntegerNumber;
    std::vector<std::string> changes, ends;
    input->onValueChanged.addListener([&](const std::string& s) { changes.push_back(s); });
    input->onEndEdit.addListener([&](const std::string& s) { ends.push_back(s); });

    // Typing without focus must neither change the text nor fire onValueChanged; the list of
    // changes checked at the end would show it.
    input->typeText("12"); // not focused yet
    EXPECT_EQ(input->text(), "");
    tap({540, 960});
    EXPECT_TRUE(input->isFocused());
    // The letter is refused, and so is a minus that is not at the start. That leaves 1, 2, 3, 4,
    // and the 5 exceeds the limit of 4. The whole call reports one change, not one for each
    // character.
    input->typeText("1a2-345");
    EXPECT_EQ(input->text(), "1234");
    EXPECT_EQ(input->textComponent->text, "1234");
    EXPECT_FALSE(input->placeholder->enabled());
    input->deleteBackward();
    // The field covers x 340..740 and y 920..1000, so this point misses it. Losing the selection
    // is what fires onEndEdit, once, with the final text.
    tap({100, 100}); // elsewhere: deselects and ends the edit
    EXPECT_EQ(changes, (std::vector<std::string>{"1234", "123"}));
    EXPECT_EQ(ends, std::vector<std::string>{"123"});
    EXPECT_FALSE(input->isFocused());
}

TEST_F(UiTest, DropdownOpensListAndChoosesOption) {
    makeEventSystem();
    auto* c = makeCanvas("C");
    auto& d = makeRect("Dropdown", c, {300, 60}, {0, 300});
    d.gameObject().addComponent<Image>();
    auto* dd = d.gameObject().addComponent<Dropdown>();
    auto& cap = makeRect("Label", &d.gameObject(), {300, 60});
    dd->captionText = Handle<Text>(cap.gameObject().addComponent<Text>());
    // Setting the options also refreshes the caption, which shows option 0 before anything is
    // chosen.
    dd->setOptions({"1_北京", "2_上海", "3_广州"});
    std::vector<int> chosen;
    dd->onValueChanged.addListener([&](int v) { chosen.push_back(v); });
    EXPECT_EQ(dd->captionText->text, "1_北京");

    tap({540, 960 + 300});
    // Asserted rather than expected, because the next tap only means something with the list open.
    ASSERT_TRUE(dd->isExpanded());
    // The list hangs below: item 2 is the third row of 60 under the dropdown's bottom.
    tap({540, 960 + 300 - 30 - 60 * 2 - 30});
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(dd->captionText->text, "3_广州");
    // One more frame passes before the closed state is checked.
    step();
    EXPECT_FALSE(dd->isExpanded());
}

TEST_F(UiTest, ThrowingClickHandlerIsLoggedAndRoutingGoesOn) {
    makeEventSystem();
    auto* c = makeCanvas("C");
    int later = 0;
    auto& bad = makeButton("Bad", c, {100, 100}, {0, 0}, nullptr);
    // The exception leaves the listener during event routing; it must end up in the log at Error
    // level and not escape from step().
    bad.onClick.addListener([] { throw std::runtime_error("click failed"); });
    makeButton("Good", c, {100, 100}, {0, 300}, &later);
    tap({540, 960});
    EXPECT_TRUE(log().contains("click failed", LogLevel::Error));
    tap({540, 1260});
    EXPECT_EQ(later, 1);
}

TEST_F(UiTest, OnlyTheFirstEventSystemRoutes) {
    auto* first = makeEventSystem();
    makeEventSystem();
    EXPECT_EQ(EventSystem::current(), first->getComponent<EventSystem>());
    auto* c = makeCanvas("C");
    int clicks = 0;
    makeButton("B", c, {100, 100}, {0, 0}, &clicks);
    tap({540, 960});
    EXPECT_EQ(clicks, 1); // one click, not one per event system
    // Destruction takes effect with the following step. The second event system then takes over,
    // so the next tap still counts exactly once.
    destroy(first);
    step();
    tap({540, 960});
    EXPECT_EQ(clicks, 2);
}

} // namespace

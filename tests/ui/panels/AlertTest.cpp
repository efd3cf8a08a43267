// Toasts (the stack of ViewTipItem behind mgrAlert::alertText), the literal format of
// item names, and the common dialog's callbacks.
#include "tests/ui/panels/PanelFixture.h"

#include "ui/panels/PanelDialog.h"
#include "ui/panels/ViewTipIcon.h"
#include "ui/panels/mgrAlert.h"

#include "platform/wexa/Tween.h"

namespace panel_test {
namespace {

// Toasts are requested through mgrAlert::alertText, but the checks read ViewTipItem's static
// itemList, so each test depends on what that shared list holds when it starts.
class ToastTest : public UiPanelTest {
protected:
    void SetUp() override {
        UiPanelTest::SetUp();
        ViewTipItem::init();
        ASSERT_TRUE(wexa::Package::addPackage("Assets/Game/wexa/base/base"));
    }
    // A copy of one view's state at one moment. It does not follow the view, so a check made after
    // more frames needs a new call of stack().
    struct Shown {
        std::string text;
        float y;
        bool done;
    };
    static std::vector<Shown> stack() {
        std::vector<Shown> out;
        for (const auto& v : ViewTipItem::itemList) out.push_back({v->m_text, v->y(), v->isDone()});
        return out;
    }
};

// The newest toast sits at -150 and each older one 70 further up, so four toasts end at -150 - 3 *
// 70 = -360. A fifth text pushes out "a", the oldest. A repeated text adds no entry and keeps its
// place, so "a", "b", "a" leaves "b" in front.
TEST_F(ToastTest, StackHoldsAtMostFourNewestOnTopAndTheFifthTakesOverTheOldest) {
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::string> shown; // newest first
        std::vector<float> ys;
    };
    const std::vector<Case> cases = {
        {{"a"}, {"a"}, {-150}},
        {{"a", "b"}, {"b", "a"}, {-150, -220}},
        {{"a", "b", "c", "d"}, {"d", "c", "b", "a"}, {-150, -220, -290, -360}},
        {{"a", "b", "c", "d", "e"}, {"e", "d", "c", "b"}, {-150, -220, -290, -360}},
        {{"a", "b", "a"}, {"b", "a"}, {-150, -220}}, // a repeat re-pops in place
    };
    for (const auto& c : cases) {
        // Faded views stay in the list as idle entries, so without a reset the toasts of the case
        // before would be counted in this one.
        ViewTipItem::reset();
        ViewTipItem::init();
        for (const auto& t : c.texts) {
            mgrAlert::alertText(t);
            step();
        }
        SCOPED_TRACE(::testing::PrintToString(c.texts));
        auto s = stack();
        // The loop below indexes c.shown and c.ys by the stack's size, so a wrong size has to end
        // the test here, before it reads past their ends.
        ASSERT_EQ(s.size(), c.shown.size());
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].text, c.shown[i]);
            EXPECT_FLOAT_EQ(s[i].y, c.ys[i]);
            EXPECT_FALSE(s[i].done);
        }
        // 180 frames are 3 s, more than the 2.4 s a toast lasts, counted from the last text.
        runFrames(180); // all faded
        for (const auto& v : stack()) EXPECT_TRUE(v.done);
    }
}

// The times add up so that only a restarted toast can pass: 60 + 90 frames are 2.5 s after the
// first request but 1.5 s after the repeat.
TEST_F(ToastTest, RepeatedTextPopsAgainInPlaceAndStaysItsTimeFromTheRepeat) {
    mgrAlert::alertText("金币不足");
    runFrames(60); // 1 s into its 2.4 s
    mgrAlert::alertText("金币不足");
    ASSERT_EQ(ViewTipItem::itemList.size(), 1u);
    auto view = ViewTipItem::itemList.front();
    ASSERT_TRUE(view->animNode);
    EXPECT_FLOAT_EQ(view->animNode->scaleX(), 0.0f); // scales up from nothing
    EXPECT_FLOAT_EQ(view->animNode->y(), -88.0f);
    runFrames(90); // 2.5 s after the first request: the first showing would be over
    EXPECT_FALSE(view->isDone());
    EXPECT_FLOAT_EQ(view->animNode->scaleX(), 1.0f);
    // Now 90 + 60 frames, 2.5 s, have passed since the repeat, which is more than its 2.4 s.
    runFrames(60);
    EXPECT_TRUE(view->isDone());
    EXPECT_TRUE(view->m_text.empty());

    // Faded, it no longer matches: the same text is a new toast and the idle view waits.
    mgrAlert::alertText("金币不足");
    step();
    ASSERT_EQ(ViewTipItem::itemList.size(), 2u);
    EXPECT_FALSE(ViewTipItem::itemList[0]->isDone());
    EXPECT_TRUE(ViewTipItem::itemList[1]->isDone());
}

TEST_F(ToastTest, TextWiderThanTheScreenIsScaledToItsWidth) {
    mgrAlert::alertText(std::string(400, 'W'));
    step();
    auto view = ViewTipItem::itemList.front();
    ASSERT_TRUE(view->textLabel);
    // width() does not include the scale, which is why the next check multiplies the two. If the
    // text were not wider than the screen, that check would say nothing about shrinking.
    ASSERT_GT(view->textLabel->width(), wexa::Root::inst().width());
    EXPECT_NEAR(view->textLabel->scaleX() * view->textLabel->width(), wexa::Root::inst().width(), 0.5f);
    // The short toast comes in front of the long one and must have a scale of its own, not the
    // reduced one.
    mgrAlert::alertText("短");
    step();
    EXPECT_FLOAT_EQ(ViewTipItem::itemList.front()->textLabel->scaleX(), 1.0f);
}

// Only a brace pair around the index of a given argument is replaced. With one argument "{3}"
// stays as it is, and so do "{-1}", "{ 0}" and "{}". In "{{0}}" the inner pair becomes 5 and the
// outer braces remain, giving "{5}".
TEST(AlertFormat, PlaceholdersAreReplacedLiterallyAndStrayBracesStay) {
    struct Case {
        std::string fmt;
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"钻石x{0}", {"5"}, "钻石x5"},
        {"钻石", {"5"}, "钻石"},
        {"{0}+{0}", {"1"}, "1+1"},
        {"{1}{0}", {"a", "b"}, "ba"},
        {"{", {"5"}, "{"},
        {"}{", {"5"}, "}{"},
        {"{0", {"5"}, "{0"},
        {"{x} {0}", {"5"}, "{x} 5"},
        {"{3}", {"5"}, "{3}"},
        {"{-1}{ 0}{}", {"5"}, "{-1}{ 0}{}"},
        {"{{0}}", {"5"}, "{5}"},
        {"{0}", {"{1}"}, "{1}"}, // an argument is not formatted again
    };
    for (const auto& c : cases) EXPECT_EQ(mgrAlert::formatText(c.fmt, c.args), c.out) << c.fmt;
}

// This listens for the UI_SHOW_TIP messages instead of reading the toast stack, so it needs none
// of ToastTest's setup.
TEST_F(UiPanelTest, ItemToastsUseTheNameAsAFormatAndSkipUnknownItems) {
    loadItems(R"({"item_db": {"1": {"id": "1", "name": "钻石x{0}"}, "2": {"id": "2", "name": "金币"},
                              "3": {"id": "3", "name": "{oops} {0"}}})");
    Messages tips({"UI_SHOW_TIP"});
    std::vector<ItemInfo> items(4);
    items[0].itemId = "1";
    items[0].count = 20;
    items[1].itemId = "2";
    items[1].count = 3;
    items[2].itemId = "404";
    // The count is left unset here because "{oops} {0" has no complete placeholder that could show
    // it.
    items[3].itemId = "3";
    mgrAlert::alertItemsByText(&items);
    mgrAlert::alertItemsByText(nullptr);
    mgrAlert::alertNoEnough("2");
    mgrAlert::alertNoEnough("404");
    // Four messages come from four items and three further calls. Count 20 fills "钻石x{0}", while
    // "金币" has no placeholder and drops its count of 3. Item 404 sends nothing in either call, and
    // neither does the null list.
    EXPECT_EQ(tips.texts(), (std::vector<std::string>{"钻石x20", "金币", "{oops} {0", "金币不足!"}));
}

TEST_F(UiPanelTest, ItemTipIconShowsTheSignedAmountAndGoesAfterItsTransition) {
    // Zero counts as a gain and gets the plus sign.
    for (auto [amount, text] : std::vector<std::pair<int, std::string>>{{5, "+5"}, {-5, "-5"}, {0, "+0"}})
        EXPECT_EQ(ViewTipIcon::amountText(amount), text);
    loadItems(R"({"item_db": {"1": {"id": "1", "name": "钻石", "icon": "ui://base/none"}}})");
    mgrAlert::alertItemTipIcon("1", -3, {0, 0});
    mgrAlert::alertItemTipIcon("404", 2, {100, 200});
    runFrames(3);
    auto* top = Director::getLayer(PANEL_LAYER::TOP);
    std::vector<ViewTipIcon*> icons;
    for (const auto& c : top->children())
        if (auto* v = dynamic_cast<ViewTipIcon*>(c.get())) icons.push_back(v);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->labelAmount->text(), "-3");
    EXPECT_EQ(icons[0]->loaderIcon->url(), "ui://base/none");
    EXPECT_EQ(icons[1]->labelAmount->text(), "+2"); // an unknown item still shows its amount
    EXPECT_TRUE(icons[1]->loaderIcon->url().empty());
    runFrames(120);
    // The icons are counted again from the layer, because the pointers collected above may no
    // longer be valid once the transition has ended.
    size_t left = 0;
    for (const auto& c : top->children()) left += dynamic_cast<ViewTipIcon*>(c.get()) != nullptr;
    EXPECT_EQ(left, 0u);
}

class DialogTest : public UiPanelTest {};

TEST_F(DialogTest, EachButtonStartsClosingAndThenRunsItsActionOnce) {
    struct Case {
        bool yes;
        bool withYes, withNo;
        int yesRuns, noRuns;
    };
    // The third and fourth cases press the button that has no action: neither action runs, yet the
    // dialog must still close.
    const std::vector<Case> cases = {
        {true, true, true, 1, 0},  {false, true, true, 0, 1}, {true, false, true, 0, 0},
        {false, true, false, 0, 0}, {true, true, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.yes ? "yes" : "no") + (c.withYes ? " onYes" : "") + (c.withNo ? " onNo" : ""));
        int yesRuns = 0, noRuns = 0;
        bool closingWhenRun = false;
        // Declared before the lambdas because check reads it by reference. It is filled by the
        // search loop below, before a button can run an action.
        std::shared_ptr<PanelDialog> dlg;
        // Runs inside the action, so it records whether the mask was already being tweened at that
        // moment, which means closing began before the action.
        auto check = [&] { closingWhenRun = dlg->panelMask && wexa::Tween::isTweening(*dlg->panelMask); };
        mgrAlert::alertDialog(
            "要离开游戏了吗？", c.withYes ? mgrAlert::Action([&] { ++yesRuns, check(); }) : nullptr,
            c.withNo ? mgrAlert::Action([&] { ++noRuns, check(); }) : nullptr);
        for (int i = 0; i < 60 && !(dlg = Director::findPanel<PanelDialog>()); ++i) step();
        ASSERT_TRUE(dlg);
        // The opening animation has to be over first, or its own tween could be taken for the
        // closing one in check.
        runFrames(60); // loaded and its open animation over
        ASSERT_TRUE(dlg->isLoaded());
        EXPECT_EQ(dlg->text_desc->text(), "要离开游戏了吗？");
        if (c.yes) dlg->on_click_button_yes();
        else dlg->on_click_button_no();
        // No frame is run after the click, so the action must run within the click itself.
        EXPECT_EQ(yesRuns, c.yesRuns);
        EXPECT_EQ(noRuns, c.noRuns);
        if (yesRuns + noRuns) {
            EXPECT_TRUE(closingWhenRun);
        }
        // Once the closing animation has ended the counts are compared again, to catch an action
        // that runs a second time at its end.
        runFrames(60);
        EXPECT_FALSE(Director::findPanel<PanelDialog>());
        EXPECT_EQ(yesRuns, c.yesRuns);
        EXPECT_EQ(noRuns, c.noRuns);
    }
}

// The second dialog is opened while the first is still closing, so the closing of the first must
// not take the new one with it.
TEST_F(DialogTest, AnActionMayOpenTheNextDialogAtOnce) {
    int seconds = 0;
    mgrAlert::alertDialog("first", [&] { mgrAlert::alertDialog("second", [&] { ++seconds; }, nullptr); }, nullptr);
    runFrames(60);
    auto first = Director::findPanel<PanelDialog>();
    ASSERT_TRUE(first && first->isLoaded());
    first->on_click_button_yes();
    runFrames(60);
    auto second = Director::findPanel<PanelDialog>();
    ASSERT_TRUE(second && second->isLoaded());
    // The test still holds the first panel, so a new dialog cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->text_desc->text(), "second");
    second->on_click_button_yes();
    EXPECT_EQ(seconds, 1);
}

TEST_F(DialogTest, WithoutADialogContextItClosesAtOnceAndRunsNothing) {
    // A string is passed as the context, a type the dialog does not accept, so it has no text or
    // actions to work with.
    auto p = Director::openPanel<PanelDialog>(std::string("not a dialog context"));
    runFrames(60);
    EXPECT_TRUE(p->isClosed() || p->isDisposed());
    EXPECT_FALSE(Director::findPanel<PanelDialog>());
}

} // namespace
} // namespace panel_test

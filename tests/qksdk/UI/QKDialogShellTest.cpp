/*
 * Checks the dialogs that share QKDialogShell from two sides. A parameterised test opens a simple
 * or choice dialog at several screen sizes and compares its parts with expected sizes and
 * positions in design units. The remaining tests open dialogs and press their buttons through
 * QKUiDriver, by caption or by object path, then check which listeners ran, that the canvas object
 * is gone and that game input is open again. Order matters where several dialogs are open, since
 * the newest one covers the others.
 */
#include "qksdk/UI/QKChoiceDialog.h"
#include "qksdk/UI/QKSimpleDialog.h"
#include "qksdk/UI/QKUiDriver.h"
#include "tests/qksdk/UI/QKUiTestEnv.h"

#include "platform/kestle/ui/Canvas.h"

#include <stdexcept>

using namespace QKSDK::UI;
using qkui::test::QKUiTest;

namespace {

// One screen and the layout expected on it, in design units with positions relative to the panel's
// centre. The numbers hang together: a panel 648 high puts the title at 648 / 2 - 80 = 244 and the
// buttons at -244, and leaves a scroll area of 864 - 160 = 704 by 648 - 320 = 328. The large panel
// of 1536 gives 688 and 1216 the same way.
struct ShellCase {
    const char* name;
    int screenW, screenH;
    bool choice, large;
    glm::vec2 panel, title;
    std::vector<glm::vec2> buttons;
    glm::vec2 scroll;
};

// Joins the UI fixture with the case parameter, so each case runs with the fixture's own set-up.
class QKDialogGeometryTest : public QKUiTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(QKDialogGeometryTest, ShellIsLaidOutFromTheDesignSize) {
    const auto& c = GetParam();
    // The screen size has to be set before the dialog is built, because the layout is derived from
    // it.
    kestle::Screen::setSize(c.screenW, c.screenH);
    std::shared_ptr<QKDialogShell> d;
    if (c.choice) d = QKChoiceDialog::ShowDialog("t", "body", "L", "R", nullptr, nullptr);
    else d = QKSimpleDialog::ShowDialog("t", "body", "OK", c.large, nullptr);
    // No frame runs in this test, so the layout is brought up to date by hand before it is read.
    kestle::ui::Canvas::forceUpdateCanvases();

    EXPECT_EQ(d->panel().sizeDelta(), c.panel);
    EXPECT_EQ(glm::vec2(d->titleView().localPosition()), c.title);
    EXPECT_EQ(d->titleView().sizeDelta(), glm::vec2(c.panel.x - 160, 80));
    ASSERT_EQ(d->buttons().size(), c.buttons.size());
    for (size_t i = 0; i < c.buttons.size(); ++i) {
        EXPECT_EQ(glm::vec2(d->buttons()[i]->localPosition()), c.buttons[i]) << i;
        EXPECT_EQ(d->buttons()[i]->sizeDelta(), glm::vec2(200, 80));
    }
    EXPECT_EQ(d->scrollView().sizeDelta(), c.scroll);
    // The background fills the design screen and the panel sits at the screen's centre.
    EXPECT_EQ(d->background().sizeDelta(), glm::vec2(QKUiManager::DesignWidth(), QKUiManager::DesignHeight()));
    // Unlike the checks above, this one is in real pixels: on the 720 x 1280 screen the centre
    // must be at 360, 640.
    auto panelOnScreen = d->panel().transform().screenRect();
    EXPECT_NEAR(panelOnScreen.center().x, c.screenW / 2.0f, 1e-3f);
    EXPECT_NEAR(panelOnScreen.center().y, c.screenH / 2.0f, 1e-3f);
}

// The large flag matters only in portrait: on 1920 x 1080 it gives the same 648 high panel as the
// small dialog. The 720 x 1280 case expects the numbers of 1080 x 1920, since design units do not
// change with the pixel count when the proportions are equal.
INSTANTIATE_TEST_SUITE_P(
    Shells, QKDialogGeometryTest,
    ::testing::Values(
        ShellCase{"ChoicePortrait", 1080, 1920, true, false, {864, 648}, {0, 244}, {{-160, -244}, {160, -244}}, {704, 328}},
        ShellCase{"ChoiceLandscape", 1920, 1080, true, false, {864, 648}, {0, 244}, {{-160, -244}, {160, -244}}, {704, 328}},
        ShellCase{"SimplePortrait", 1080, 1920, false, false, {864, 648}, {0, 244}, {{0, -244}}, {704, 328}},
        ShellCase{"LargeSimplePortrait", 1080, 1920, false, true, {864, 1536}, {0, 688}, {{0, -688}}, {704, 1216}},
        ShellCase{"LargeSimpleLandscape", 1920, 1080, false, true, {864, 648}, {0, 244}, {{0, -244}}, {704, 328}},
        ShellCase{"LargeSimpleSmallPortrait", 720, 1280, false, true, {864, 1536}, {0, 688}, {{0, -688}}, {704, 1216}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QKUiTest, DialogButtonRunsItsListenerOnceAndCloses) {
    int left = 0, right = 0;
    auto d = QKChoiceDialog::ShowDialog("广告模拟", "请求advId:video", "成功", "失败", [&] { ++left; }, [&] { ++right; });
    EXPECT_TRUE(QKUiDriver::IsShown("广告模拟"));
    EXPECT_EQ(QKUiDriver::ButtonCaptions(), (std::vector<std::string>{"成功", "失败"}));
    EXPECT_TRUE(gameInputBlocked());

    EXPECT_TRUE(QKUiDriver::PressButton("成功"));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    // The caller's pointer outlives the window: the dialog object remains valid, but its canvas
    // object is null once closed.
    EXPECT_EQ(d->canvasObject(), nullptr);
    EXPECT_FALSE(QKUiDriver::IsShown("广告模拟"));
    EXPECT_FALSE(QKUiDriver::PressButton("成功")); // gone: nothing runs twice
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(gameInputBlocked());
    step();
    EXPECT_TRUE(QKUiManager::canvasObjectList().empty());
}

TEST_F(QKUiTest, DialogButtonFoundByPath) {
    bool confirmed = false;
    QKSimpleDialog::ShowDialog("提示", "数据已清除，将会为你重启应用", "确定", [&] { confirmed = true; });
    // The path runs from the dialog's root object through two nested groups down to the button, so
    // a change to the nesting breaks callers that use it.
    EXPECT_TRUE(QKUiDriver::PressButton("QKSimpleDialog/QKViewGroup/QKViewGroup/QKButton"));
    EXPECT_TRUE(confirmed);
}

TEST_F(QKUiTest, DialogWithoutListenersStillCloses) {
    auto s = QKSimpleDialog::ShowDialog("a", "b", "确定", nullptr);
    // Show is never called here, yet the button can be pressed below: constructing the dialog
    // already puts it on screen.
    auto c = std::make_shared<QKChoiceDialog>("c", "d", "取消", "确认"); // never given listeners
    // The choice dialog was opened last and covers the simple one, so it has to be closed first.
    EXPECT_TRUE(QKUiDriver::PressButton("确认"));
    EXPECT_TRUE(QKUiDriver::PressButton("确定"));
    EXPECT_EQ(s->canvasObject(), nullptr);
    EXPECT_EQ(c->canvasObject(), nullptr);
    EXPECT_FALSE(gameInputBlocked());
}

TEST_F(QKUiTest, ThrowingListenerIsLoggedAndDialogCloses) {
    auto d = QKSimpleDialog::ShowDialog("a", "b", "确定", [] { throw std::runtime_error("boom"); });
    // The press still counts as done when the listener throws; the exception ends up in the log
    // and does not keep the dialog open.
    EXPECT_TRUE(QKUiDriver::PressButton("确定"));
    EXPECT_EQ(d->canvasObject(), nullptr);
    EXPECT_TRUE(log().contains("boom", kestle::LogLevel::Error));
}

TEST_F(QKUiTest, ListenerStoredAfterShowingRuns) {
    QKChoiceDialog d("t", "c", "取消", "确认");
    bool ok = false;
    // The buttons exist since construction, so the listener must be looked up at the press and not
    // captured when the button is built.
    d.Show(nullptr, [&] { ok = true; });
    EXPECT_TRUE(QKUiDriver::PressButton("确认"));
    EXPECT_TRUE(ok);
}

TEST_F(QKUiTest, NewestDialogCoversOlderOnes) {
    int first = 0, second = 0;
    QKSimpleDialog::ShowDialog("one", "", "A", [&] { ++first; });
    QKSimpleDialog::ShowDialog("two", "", "B", [&] { ++second; });
    // The newer dialog's background covers the older one's button.
    EXPECT_FALSE(QKUiDriver::PressButton("A"));
    // A covered button is refused outright: its listener does not run, and the warning names the
    // object in the way.
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(log().contains("covered by \"QKSimpleDialog/QKViewGroup/QKViewGroup/QKButton", kestle::LogLevel::Warning));
    EXPECT_TRUE(QKUiDriver::PressButton("B"));
    EXPECT_TRUE(gameInputBlocked()); // the first is still open
    // The same press that failed before works now that the newer dialog has closed.
    EXPECT_TRUE(QKUiDriver::PressButton("A"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(gameInputBlocked());
}

TEST_F(QKUiTest, DismissClosesWithoutListener) {
    bool ran = false;
    auto d = QKSimpleDialog::ShowDialog("a", "b", "确定", [&] { ran = true; });
    d->Dismiss();
    // Closing again is harmless, and neither call runs the button's listener.
    d->Dismiss();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(QKUiDriver::IsShown("a"));
    EXPECT_FALSE(gameInputBlocked());
}

} // namespace

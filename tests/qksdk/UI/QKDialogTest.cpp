/*
 * Covers the dialogs that are filled from data or from a template: QKDialog with its one-button
 * and two-button templates, the privacy dialog with its links, and the advanced settings list. The
 * tests show a dialog, press its buttons through QKUiDriver and check the texts, the callbacks and
 * the input gate. Callbacks of QKDialog receive the dialog and normally dismiss it themselves,
 * whereas links and list items leave their dialog open.
 */
#include "qksdk/UI/QKAdvancedSettingDialog.h"
#include "qksdk/UI/QKDialog.h"
#include "qksdk/UI/QKPrivacyDialog.h"
#include "qksdk/UI/QKUiDriver.h"
#include "tests/qksdk/UI/QKUiTestEnv.h"

#include "platform/kestle/ui/Canvas.h"

#include <stdexcept>

using namespace QKSDK::UI;
using qkui::test::QKUiTest;

namespace {

TEST_F(QKUiTest, TemplateDialogFillsItsOwnNodes) {
    // A stray object carrying the template's names must not be wired or filled.
    auto* stray = kestle::GameObject::create("QKDialogTitle");
    // The stray has the title's object name and a text component, so a search by name across the
    // whole scene could pick it up.
    auto* strayText = stray->addComponent<kestle::ui::Text>();
    strayText->text = "stray";

    int yes = 0, no = 0;
    QKDialog d;
    d.Show("标题", "内容", [&](QKDialog& dlg) { ++yes; dlg.Dismiss(); }, [&](QKDialog& dlg) { ++no; dlg.Dismiss(); });
    ASSERT_NE(d.parent(), nullptr);
    // The number of callbacks picks the template: two give "QKDialogTwo", and the single one in
    // the next test gives "QKDialogOne".
    EXPECT_EQ(d.parent()->name(), "QKDialogTwo");
    // 32767 is the largest signed 16-bit value, which keeps this dialog above the fragments, whose
    // orders stay below 29999.
    EXPECT_EQ(d.canvas()->sortingOrder, 32767);
    EXPECT_EQ(d.title()->text, "标题");
    EXPECT_EQ(d.content()->text, "内容");
    EXPECT_EQ(strayText->text, "stray");
    EXPECT_TRUE(gameInputBlocked());

    // The button is addressed by its object name here, not by its caption.
    EXPECT_TRUE(QKUiDriver::PressButton("QKDialogNo"));
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(d.dialog(), nullptr);
    EXPECT_FALSE(gameInputBlocked());
}

TEST_F(QKUiTest, TemplateDialogKeepsTemplateTextsForEmptyOnesAndSetsCaptions) {
    QKDialog one;
    // Empty strings mean "leave the template's text", so a title cannot be blanked this way.
    one.Show("", "", [](QKDialog& dlg) { dlg.Dismiss(); });
    EXPECT_EQ(one.parent()->name(), "QKDialogOne");
    EXPECT_EQ(one.title()->text, "提示"); // the template's own
    EXPECT_EQ(one.no(), nullptr);
    one.Dismiss();

    QKDialog two;
    bool yes = false;
    // The confirming caption comes before the declining one, in the same order as the two
    // callbacks.
    two.Show("t", "c", "好的", "不要", [&](QKDialog& dlg) { yes = true; dlg.Dismiss(); }, [](QKDialog& dlg) { dlg.Dismiss(); });
    EXPECT_TRUE(QKUiDriver::IsShown("不要"));
    EXPECT_TRUE(QKUiDriver::PressButton("好的"));
    EXPECT_TRUE(yes);
}

TEST_F(QKUiTest, TemplateDialogCallbacksThatThrowOrAreMissingStillClose) {
    {
        QKDialog d;
        d.Show("t", "c", [](QKDialog&) { throw std::runtime_error("yes failed"); });
    } // the caller's handle is gone; the button keeps the dialog working
    EXPECT_TRUE(QKUiDriver::PressButton("QKDialogYes"));
    // The callback threw before it could dismiss anything, so the closing checked below is done by
    // the dialog itself.
    EXPECT_TRUE(log().contains("yes failed", kestle::LogLevel::Error));
    EXPECT_FALSE(gameInputBlocked());
    EXPECT_TRUE(QKUiDriver::VisibleWindows().empty());

    QKDialog d;
    d.Show("t", "c", nullptr);
    // Without a callback Yes closes the dialog, and the No that follows finds it closed and must
    // do nothing.
    d.Yes();
    d.No();
    EXPECT_EQ(d.dialog(), nullptr);
    EXPECT_FALSE(gameInputBlocked());
}

TEST_F(QKUiTest, PrivacyDialogLinksStayOpenButtonsClose) {
    kestle::Json policies = kestle::Json::parse(R"([
        {"name": "用户协议", "content": "a", "url": "https://h/1"},
        {"name": "隐私政策", "content": "b", "url": "https://h/2"},
        {"content": "c", "url": "https://h/3"}])");
    std::vector<std::string> opened;
    int left = 0, right = 0;
    // The callbacks are, in order, the left button, the right button and the links; a link hands
    // over the entry's name, content and url.
    QKPrivacyDialog d(policies, [&] { ++left; }, [&] { ++right; },
                      [&](const std::string& n, const std::string& c, const std::string& u) { opened.push_back(n + "|" + c + "|" + u); });
    d.Show();
    kestle::ui::Canvas::forceUpdateCanvases();
    ASSERT_NE(d.privacyListLayout(), nullptr);
    // The list is 864 - 240 = 624 wide, the same width the scroll view must have on the next line.
    EXPECT_EQ(d.privacyListLayout()->transform().rect().size(), glm::vec2(864 - 240, 150));
    EXPECT_EQ(d.scrollView().sizeDelta(), glm::vec2(624, 328));
    ASSERT_EQ(d.linkButtons().size(), 3u);
    EXPECT_EQ(d.linkButtons()[2]->content(), ""); // no "name"
    // The captions list the two dialog buttons first and then the links in the order of the data;
    // the entry without a name appears as an empty caption.
    EXPECT_EQ(QKUiDriver::ButtonCaptions(), (std::vector<std::string>{"拒绝", "同意", "用户协议", "隐私政策", ""}));

    EXPECT_TRUE(QKUiDriver::PressButton("隐私政策"));
    EXPECT_EQ(opened, std::vector<std::string>{"隐私政策|b|https://h/2"});
    // The intro text is still on screen, so following a link did not close the dialog.
    EXPECT_TRUE(QKUiDriver::IsShown(QKPrivacyDialog::INTRO));
    EXPECT_TRUE(QKUiDriver::PressButton("同意"));
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(d.canvasObject(), nullptr);
}

TEST_F(QKUiTest, OneButtonPrivacyAndAdvancedSettings) {
    int yes = 0;
    // With null instead of a policy list the dialog takes its one-button form and builds no link
    // list.
    QKPrivacyDialog p(nullptr, [&] { ++yes; }, nullptr);
    EXPECT_EQ(p.type, QKPrivacyDialog::TYPE_ONE);
    EXPECT_EQ(p.privacyListLayout(), nullptr);
    ASSERT_EQ(p.buttons().size(), 1u);
    // The single button sits at x = -160, where the choice dialog has its left button, not at the
    // centre.
    EXPECT_EQ(glm::vec2(p.buttons()[0]->localPosition()), glm::vec2(-160, -244));
    EXPECT_TRUE(QKUiDriver::PressButton("确定"));
    EXPECT_EQ(yes, 1);

    kestle::Json items = kestle::Json::parse(R"([{"name": "清除缓存", "id": 7}])");
    std::string got;
    QKAdvancedSettingDialog a(items, nullptr, [&](const std::string& n, const kestle::Json& item) { got = n + item.dump(); });
    bool extra = false;
    // Items can be added after construction, each with a callback of its own in place of the
    // shared one.
    a.AddPrivacyItem("更多", kestle::Json::object(), [&](const std::string&, const kestle::Json&) { extra = true; });
    EXPECT_EQ(a.titleView().content(), "高级设置");
    EXPECT_TRUE(QKUiDriver::PressButton("清除缓存"));
    // The callback gets the whole item, and its keys keep their source order: "name" stays before
    // "id", which sorted keys would reverse.
    EXPECT_EQ(got, R"(清除缓存{"name":"清除缓存","id":7})");
    EXPECT_TRUE(QKUiDriver::PressButton("更多"));
    EXPECT_TRUE(extra);
    EXPECT_TRUE(QKUiDriver::PressButton("确定")); // no listener: closes
    EXPECT_FALSE(gameInputBlocked());
}

} // namespace

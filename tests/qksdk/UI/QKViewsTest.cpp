/*
 * Checks the SDK's views on a simulated screen: scroll views, split lines, input fields and the
 * rescaling of a finished layout. Each test builds a QKUiFragment, hangs views on its canvas
 * object and reads back rectangles, visibility or text. Sizes are exact because the screen size is
 * fixed: 1080 x 1920 from the fixture, or 720 x 1280 where a test wants lengths scaled by two
 * thirds. A test that changes the screen does so before it creates the fragment and its views.
 */
#include "qksdk/UI/QKUiFragment.h"
#include "qksdk/UI/QKUiManager.h"
#include "qksdk/UI/View/QKInputField.h"
#include "qksdk/UI/View/QKScrollView.h"
#include "qksdk/UI/View/QKSplitView.h"
#include "tests/qksdk/UI/QKUiTestEnv.h"

#include "platform/kestle/Input.h"
#include "platform/kestle/ui/Canvas.h"

using namespace QKSDK::UI;
using namespace QKSDK::UI::View;
using qkui::test::QKUiTest;

namespace {

TEST_F(QKUiTest, ScrollViewsGrowAndScrollAlongTheirOrientation) {
    QKUiFragment f("F");
    for (int orientation : {QKAbstractView::VERTICAL, QKAbstractView::HORIZONTAL}) {
        bool vertical = orientation == QKAbstractView::VERTICAL;
        QKScrollView sv(orientation);
        sv.setParent(f.canvasObject());
        sv.setSizeDelta({400, 300});
        std::vector<std::unique_ptr<QKTextView>> rows;
        for (int i = 0; i < 40; ++i) {
            auto t = std::make_unique<QKTextView>();
            t->setSizeDelta({120, 60});
            sv.AddItem(*t);
            rows.push_back(std::move(t));
        }
        // Layout and clipping are worked out here at once, so the sizes and visibility below can
        // be read without running a frame.
        kestle::ui::Canvas::forceUpdateCanvases();
        auto* content = &sv.contentLayout().transform();
        EXPECT_TRUE(vertical ? sv.scrollRect()->vertical : sv.scrollRect()->horizontal);
        EXPECT_EQ(sv.scrollRect()->content.get(), content);
        EXPECT_EQ(sv.viewPortTrasform()->rect().size(), glm::vec2(400, 300));
        // Along the scroll direction the content is the sum of the rows, 2400 high or 4800 wide;
        // across it, it takes the viewport's size.
        EXPECT_EQ(content->rect().size(), vertical ? glm::vec2(400, 40 * 60) : glm::vec2(40 * 120, 300));
        // The content hangs from the viewport's top centre: a column starts at the top,
        // a row is centred across; rows outside the viewport are clipped.
        int shown = vertical ? 0 : 20;
        // The 4800 wide row is centred on the 400 wide viewport, so item 20 starts right at the
        // centre while items 0 and 39 lie some 2300 units out at either end. The column shows item
        // 0 and clips item 39.
        EXPECT_TRUE(rows[static_cast<size_t>(shown)]->text()->isVisible());
        EXPECT_FALSE(rows[39]->text()->isVisible());
        EXPECT_EQ(rows[0]->text()->isVisible(), vertical);
        // Both passes use one canvas, so this view is switched off before the next orientation is
        // laid out.
        sv.setActive(false);
    }
}

TEST_F(QKUiTest, SplitViewSitsOnTheParentsEdge) {
    QKUiFragment f("F");
    auto panel = QKUiManager::CreatePanel(500, 300);
    panel->setParent(f.canvasObject());
    auto h = QKSplitView::GetNewInstance(panel->gameObject(), QKAbstractView::HORIZONTAL, 4, 100);
    auto v = QKSplitView::GetNewInstance(panel->gameObject(), QKAbstractView::VERTICAL, 500, 4);
    // Half of the panel's 500 width to the left is its left edge; with the pivot at x = 0 the 4
    // wide line grows inwards from there.
    h->setLocalPosition({-250, 0, 0});
    EXPECT_EQ(h->color(), kestle::Color::black());
    EXPECT_EQ(h->transform().rect().size(), glm::vec2(4, 100));
    EXPECT_EQ(h->pivot(), glm::vec2(0, 0.5f));
    EXPECT_EQ(v->anchorMin(), glm::vec2(0.5f, 1));
    EXPECT_EQ(v->pivot(), glm::vec2(0.5f, 1));
}

TEST_F(QKUiTest, InputFieldReportsSelectionAndTakesText) {
    kestle::Screen::setSize(720, 1280);
    QKUiFragment f("F");
    QKInputField field;
    field.setParent(f.canvasObject());
    field.setSizeDelta({600, 100});
    field.setLocalPosition({0, 0, 0});
    // Texts inset by the optimised 10 units (6 on this screen) from both sides.
    EXPECT_EQ(field.textView().offsetMin(), glm::vec2(6, 0));
    EXPECT_EQ(field.placeHolder().offsetMax(), glm::vec2(-6, 0));
    EXPECT_EQ(field.textView().textAlignment(), kestle::TextAnchor::MiddleLeft);
    // The size is set on the field but read from the placeholder, which shows that the field
    // passes it on.
    field.setFontSize(30);
    EXPECT_EQ(field.placeHolder().fontSize(), 30);

    std::vector<std::string> events;
    field.setOnSelect([&](kestle::GameObject* o) { events.push_back("select:" + o->name()); });
    field.setOnDeselect([&](kestle::GameObject* o) { events.push_back("deselect:" + o->name()); });
    // A tap on the field (screen centre) selects it; typing goes in; a tap beside it
    // deselects it.
    kestle::Input::setMousePosition({360, 640});
    // Press and release each get their own step, so the input code sees two separate changes of
    // the button.
    kestle::Input::setMouseButton(0, true);
    step();
    kestle::Input::setMouseButton(0, false);
    step();
    field.inputField()->typeText("hi");
    EXPECT_EQ(field.content(), "hi");
    EXPECT_EQ(field.textView().content(), "hi");
    kestle::Input::setMousePosition({360, 100});
    kestle::Input::setMouseButton(0, true);
    step();
    kestle::Input::setMouseButton(0, false);
    step();
    // One selection and one deselection, in this order; the callbacks get the field's own object,
    // named after its class.
    EXPECT_EQ(events, (std::vector<std::string>{"select:QKInputField", "deselect:QKInputField"}));
}

TEST_F(QKUiTest, OptimizeUiScalesRectanglesAndSetsFonts) {
    kestle::Screen::setSize(720, 1280);
    QKUiFragment f; // named "QKUiFragment"
    EXPECT_EQ(f.canvasObject()->name(), "QKUiFragment");
    QKTextView t;
    t.setParent(f.canvasObject());
    t.setSizeDelta({300, 90});
    t.setLocalPosition({150, -60, 0});
    // The factor is 720 / 1080, so 300 x 90 becomes 200 x 60 and (150, -60) becomes (100, -40).
    QKUiFragment::optimizeUI(f.canvasObject());
    EXPECT_EQ(t.sizeDelta(), glm::vec2(200, 60));
    EXPECT_EQ(t.localPosition(), glm::vec3(100, -40, 0));
    EXPECT_EQ(t.fontSize(), 36); // optimizeUI keeps font sizes
    ASSERT_NE(t.font(), nullptr);
}

} // namespace

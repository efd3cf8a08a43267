/*
 * Checks a masked, vertically scrolling list: where rows land on screen, which count as visible,
 * and how taps and drags reach them. The fixture nests scroll view, viewport and content, and lets
 * a layout group with a fitter size the content from its rows. Row positions, visibility and hits
 * then all follow from the scroll offset. Rows append their index to a shared vector when clicked,
 * so the tests can also see that a drag or a hidden row clicks nothing.
 */
#include "tests/platform/kestle/ui/UiTestKit.h"

using namespace kui::test;

namespace {

// A 400 x 300 scroll view at the centre of a 1080 x 1920 screen, with 100 rows of 50.
class ScrollViewTest : public UiTest {
protected:
    // The base fixture must be set up first, since everything below creates engine objects.
    void SetUp() override {
        UiTest::SetUp();
        makeEventSystem();
        canvas = makeCanvas("C");
        auto& sv = makeRect("Scroll", canvas, {400, 300});
        sv.gameObject().addComponent<Image>();
        scroll = sv.gameObject().addComponent<ScrollRect>();
        scroll->horizontal = false;
        auto& vp = makeRect("Viewport", &sv.gameObject(), {0, 0});
        // Stretched anchors with a zero size delta make the viewport exactly as large as the
        // scroll view.
        vp.setAnchors({0, 0}, {1, 1});
        vp.gameObject().addComponent<Image>();
        vp.gameObject().addComponent<Mask>();
        auto& content = makeRect("Content", &vp.gameObject(), {400, 0});
        content.setAnchors({0.5f, 1}, {0.5f, 1});
        // Pinned by its top edge, the content grows downwards as the fitter sets its height, so
        // row 0 starts at the viewport's top.
        content.setPivot({0.5f, 1});
        auto* v = content.gameObject().addComponent<VerticalLayoutGroup>();
        v->childControlWidth = v->childControlHeight = true;
        v->childForceExpandHeight = false;
        content.gameObject().addComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        scroll->viewport = Handle<RectTransform>(&vp);
        scroll->content = Handle<RectTransform>(&content);
        for (int i = 0; i < 100; ++i) {
            auto& b = makeButton("Row" + std::to_string(i), &content.gameObject(), {0, 0}, {0, 0}, nullptr);
            // The group controls sizes, so this height replaces the zero size passed to
            // makeButton.
            b.gameObject().addComponent<LayoutElement>()->preferredHeight = 50;
            // The index is captured by value; each row needs its own copy after the loop variable
            // is gone.
            b.onClick.addListener([this, i] { clicked.push_back(i); });
            rows.push_back(&b);
        }
        // Lays everything out once, so tests can read positions without stepping a frame.
        Canvas::forceUpdateCanvases();
    }
    Rect rowOnScreen(int i) const { return rectOf(rows[static_cast<size_t>(i)]->gameObject()).screenRect(); }
    bool rowVisible(int i) const { return rows[static_cast<size_t>(i)]->gameObject().getComponent<Image>()->isVisible(); }

    GameObject* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Button*> rows;
    std::vector<int> clicked;
};

TEST_F(ScrollViewTest, RowsAreLaidOutAndClippedToTheViewport) {
    // Viewport on screen: x 340..740, y 810..1110; content 5000 high from its top.
    EXPECT_EQ(scroll->content->rect().height, 5000);
    EXPECT_EQ(rowOnScreen(0), (Rect{340, 1110 - 50, 400, 50}));
    EXPECT_EQ(rowOnScreen(7), (Rect{340, 1110 - 400, 400, 50}));
    for (int i : {0, 5}) EXPECT_TRUE(rowVisible(i)) << i;
    EXPECT_FALSE(rowVisible(6)); // starts exactly at the viewport's bottom edge
    EXPECT_FALSE(rowVisible(99));
    // Row 5 covers y 810..860, the last full row inside the viewport, so clipping takes nothing
    // from it.
    EXPECT_EQ(rows[5]->gameObject().getComponent<Image>()->clippedScreenRect().height, 50);
    // 1 means scrolled to the top, 0 to the bottom.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    // A row lying below the viewport is not hit where it lies.
    EXPECT_FALSE(EventSystem::current()->click(rowOnScreen(10).center()));
    EXPECT_TRUE(clicked.empty());
    tap(rowOnScreen(2).center());
    EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST_F(ScrollViewTest, DraggingScrollsAndStopsAtTheEnds) {
    // The press lands on row 4, at y 860..910, so the drag starts on a button and must still
    // scroll the list.
    drag({540, 900}, {540, 1100}); // content moves up 200
    EXPECT_TRUE(clicked.empty());  // a drag is no click
    EXPECT_EQ(rowOnScreen(4).y, 1110 - 50 - 200 + 200);
    // Row 9 now sits at y 810..860, just inside the bottom edge, while row 0 has moved to 1260,
    // above the top.
    EXPECT_TRUE(rowVisible(9));
    EXPECT_FALSE(rowVisible(0));

    // This moves 300 down with only 200 scrolled so far.
    drag({540, 1100}, {540, 800}); // back past the top: clamped
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->setVerticalNormalizedPosition(0);
    Canvas::forceUpdateCanvases();
    EXPECT_TRUE(rowVisible(99));
    // At the very end the last row's bottom edge meets the viewport's.
    EXPECT_EQ(rowOnScreen(99).y, 810);
    tap(rowOnScreen(98).center());
    EXPECT_EQ(clicked, std::vector<int>{98});
}

} // namespace

/*
 * Checks the arithmetic behind canvas layout: scale factors, rectangles from anchors and pivots,
 * unit-to-pixel mapping, reparenting and text measuring. No pointer input is involved; each test
 * sets up a canvas, changes a few fields and reads the derived values straight back. Rectangles
 * are given relative to their pivot in canvas units with y up, while screen results are in pixels.
 * Tests that depend on the screen size set it before they build the canvas.
 */
#include "tests/platform/kestle/ui/UiTestKit.h"

#include "platform/kestle/Application.h"

using namespace kui::test;

namespace {

// One row of the scaler table: a screen size, the scaler settings and the scale factor they should
// give. A weight of 0 follows the width and 1 the height.
struct ScaleCase {
    const char* name;
    int w, h;
    ScaleMode mode;
    ScreenMatchMode match;
    float weight;
    float expected;
};

class CanvasScaleTest : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScaleFactorAndCanvasSize) {
    const auto& c = GetParam();
    Screen::setSize(c.w, c.h);
    auto* o = makeCanvas("C");
    auto* s = o->addComponent<CanvasScaler>();
    s->uiScaleMode = c.mode;
    // Given to each row, but only ConstantPixelSize takes its factor from here; the other rows
    // derive theirs from the screen and reference sizes.
    s->scaleFactor = 2;
    s->referenceResolution = {1080, 1920};
    s->screenMatchMode = c.match;
    s->matchWidthOrHeight = c.weight;
    auto* canvas = o->getComponent<Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f);
    // The canvas always spans the whole screen, so its size in units is pixels over factor: 720 /
    // (720 / 1080) gives back the 1080 of the reference.
    EXPECT_NEAR(rectOf(*o).rect().width, c.w / c.expected, 1e-3f);
    EXPECT_NEAR(rectOf(*o).rect().height, c.h / c.expected, 1e-3f);
}

// The 540 x 3840 screen has ratios 540 / 1080 = 0.5 and 3840 / 1920 = 2, far enough apart to tell
// the modes from each other: Expand takes the smaller, Shrink the larger. The last argument names
// each case, and gtest needs those names to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Scalers, CanvasScaleTest,
    ::testing::Values(ScaleCase{"Constant", 720, 1280, ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0, 2},
                      ScaleCase{"MatchWidth", 720, 1280, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 720.0f / 1080},
                      ScaleCase{"MatchHeight", 1080, 2340, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, 2340.0f / 1920},
                      // Halfway in log space: the geometric mean of 0.5 and 2.
                      ScaleCase{"MatchHalf", 540, 3840, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1},
                      ScaleCase{"Expand", 540, 3840, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 0.5f},
                      ScaleCase{"Shrink", 540, 3840, ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, AnchorsPivotAndOffsetsGiveRectAndPosition) {
    Screen::setSize(1000, 2000);
    auto* canvas = makeCanvas("C"); // 1000 x 2000 units, centred
    auto& panel = makeRect("Panel", canvas, {400, 300}, {100, 50});
    EXPECT_EQ(panel.localPosition(), glm::vec3(100, 50, 0));
    // The object's plain transform must agree with its RectTransform; both describe one position.
    EXPECT_EQ(panel.gameObject().transform().localPosition(), glm::vec3(100, 50, 0));

    // Stretched over the panel with 10-unit insets.
    auto& fill = makeRect("Fill", &panel.gameObject(), {0, 0});
    fill.setAnchors({0, 0}, {1, 1});
    // Offsets are measured from the anchored corners, so with full stretch they are insets. The
    // maximum corner needs negative values to move inwards, giving 400 - 20 by 300 - 20.
    fill.setOffsetMin({10, 10});
    fill.setOffsetMax({-10, -10});
    EXPECT_EQ(fill.rect().size(), glm::vec2(380, 280));
    EXPECT_EQ(fill.localPosition(), glm::vec3(0, 0, 0));

    // Top-left corner anchor with a top-left pivot.
    auto& corner = makeRect("Corner", &panel.gameObject(), {50, 20});
    corner.setAnchors({0, 1}, {0, 1});
    corner.setPivot({0, 1});
    corner.setAnchoredPosition({5, -5});
    // The panel's top-left corner lies at (-200, 150) from its centre, and the anchored position
    // moves the pivot 5 right and 5 down from there.
    EXPECT_EQ(corner.localPosition(), glm::vec3(-200 + 5, 150 - 5, 0));
    auto wc = corner.worldCorners(); // screen pixels: canvas centre (500, 1000) + panel (100, 50)
    // Index 1 is the top-left corner, here (405, 1195), and index 3 the bottom-right one, (455,
    // 1175).
    EXPECT_EQ(wc[1], glm::vec2(500 + 100 - 195, 1000 + 50 + 145));
    EXPECT_EQ(wc[3], glm::vec2(500 + 100 - 195 + 50, 1000 + 50 + 145 - 20));

    // Resizing the parent moves anchored children with it.
    panel.setSizeDelta({600, 300});
    // The panel grows about its centre, so its left edge moves from -200 to -300. The stretched
    // child widens to 600 - 20, while the corner child keeps its size and its 5-unit distance.
    EXPECT_EQ(fill.rect().size(), glm::vec2(580, 280));
    EXPECT_EQ(corner.localPosition().x, -300 + 5);
}

TEST_F(UiTest, ScaledCanvasMapsUnitsToPixels) {
    Screen::setSize(720, 1280);
    auto* canvas = makeCanvas("C");
    auto* s = canvas->addComponent<CanvasScaler>();
    s->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s->referenceResolution = {1080, 1920};
    auto& box = makeRect("Box", canvas, {540, 300}, {270, 0});
    auto r = box.screenRect();
    // 1280 / 1920 is the same ratio, so the result does not depend on which axis the scaler
    // matches.
    float k = 720.0f / 1080.0f;
    // The box's centre is 270 units right of the canvas centre and half its width is 270, so its
    // left edge falls on the screen's middle, pixel 360.
    EXPECT_NEAR(r.x, 360 + k * (270 - 270), 1e-3f);
    EXPECT_NEAR(r.width, 540 * k, 1e-3f);
    EXPECT_NEAR(r.height, 300 * k, 1e-3f);
}

TEST_F(UiTest, ReparentingKeepsCanvasPlacement) {
    auto* canvas = makeCanvas("C");
    auto& a = makeRect("A", canvas, {200, 200}, {100, 100});
    // At the scene root a rectangle's placement is its local one; a root canvas sits at
    // the origin of canvas space.
    auto* loose = GameObject::create("Loose");
    rectOf(*loose).setSizeDelta({10, 10});
    rectOf(*loose).setLocalPosition({100, 100, 0});
    // By default the placement on the canvas is kept and the local position recomputed: A's centre
    // is at (100, 100), so the local position becomes zero.
    rectOf(*loose).setParent(&a.gameObject());
    EXPECT_EQ(rectOf(*loose).localPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(rectOf(*loose).toCanvasSpace({0, 0}), glm::vec2(100, 100));
    rectOf(*loose).setParent(canvas);
    EXPECT_EQ(rectOf(*loose).localPosition(), glm::vec3(100, 100, 0));
    // With false the local numbers are kept instead, so the rectangle itself moves, to (200, 200)
    // in canvas space.
    rectOf(*loose).setParent(&a.gameObject(), false);
    EXPECT_EQ(rectOf(*loose).localPosition(), glm::vec3(100, 100, 0));
}

// A string, its font size and the unwrapped width expected for it.
struct TextCase {
    const char* text;
    int size;
    float width;
};

TEST_F(UiTest, TextMeasuresLikeTheUiLibrary) {
    auto* canvas = makeCanvas("C");
    auto& rt = makeRect("T", canvas, {100, 60});
    auto* t = rt.gameObject().addComponent<Text>();
    // An ASCII character is half the font size wide and a Chinese one the full size. The widest
    // line counts: at size 10, "a中" is 15 and "abcd" is 20. An empty string has no width.
    for (auto c : {TextCase{"ab", 20, 20}, TextCase{"中文", 20, 40}, TextCase{"a中\nabcd", 10, 20}, TextCase{"", 30, 0}}) {
        t->text = c.text;
        t->fontSize = c.size;
        EXPECT_FLOAT_EQ(t->preferredWidth(), c.width) << c.text;
    }
    // Wrapped at 100 units, 20 characters of 20 units take 4 lines of 50.
    t->text = std::string(20, 'x');
    t->fontSize = 40;
    EXPECT_EQ(t->lines().size(), 4u);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 200);
    EXPECT_TRUE(t->overflows());
    // Best fit finds the largest size that fits the 100 x 60 rectangle: at 20 two lines
    // of 10 characters take 50; at 21 three lines take 78.75.
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 40;
    // At 21 a character is 10.5 wide, so only nine fit on a line and the 20 characters spill onto
    // a third.
    EXPECT_EQ(t->effectiveFontSize(), 20);
    EXPECT_FALSE(t->overflows());
    // Words wrap at spaces.
    t->resizeTextForBestFit = false;
    t->fontSize = 16;
    t->text = "aaaa bbbb cccc";
    // Characters are 8 wide at size 16: "aaaa bbbb" takes 72, and adding " cccc" would make 112.
    // The space at the break is dropped.
    EXPECT_EQ(t->lines(), (std::vector<std::string>{"aaaa bbbb", "cccc"}));
    // Alignment places the lines inside the rectangle.
    t->text = "ab";
    t->alignment = TextAnchor::LowerRight;
    // The rectangle runs from -50 to 50 and -30 to 30 about its pivot. The text is 16 wide and one
    // line of 1.25 x 16 = 20 high, set against the right and bottom edges.
    EXPECT_EQ(t->textRect(), (Rect{50 - 16, -30, 16, 20}));
}

} // namespace

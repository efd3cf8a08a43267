/*
 * Checks how layout groups place and size their children and how size fitters and text work with
 * them. Each test builds a group, sets its fields, runs a layout pass explicitly and only then
 * reads rectangles. The pass is either a rebuild of one group or an update of all canvases.
 * Expected values are written as sums of padding, sizes and spacing, so a failing term can be
 * traced.
 */
#include "tests/platform/kestle/ui/UiTestKit.h"

using namespace kui::test;

namespace {

// A vertical group of three children sized 100 x 40, 200 x 60 and 50 x 20.
struct Column {
    RectTransform* group;
    VerticalLayoutGroup* layout;
    std::vector<RectTransform*> rows;
};

// Creates the rows in stacking order but runs no layout, so callers can set the group's fields
// first and must rebuild before reading positions.
Column makeColumn(GameObject* canvas) {
    auto& g = makeRect("Group", canvas, {300, 400});
    auto* layout = g.gameObject().addComponent<VerticalLayoutGroup>();
    // With expansion off, leftover space stays empty and tests see the effect of padding, spacing
    // and alignment alone.
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    Column c{&g, layout, {}};
    glm::vec2 sizes[] = {{100, 40}, {200, 60}, {50, 20}};
    for (int i = 0; i < 3; ++i) c.rows.push_back(&makeRect("Row" + std::to_string(i), &g.gameObject(), sizes[i]));
    return c;
}

// Top-left corner of a child in its group's top-left-based coordinates (y down).
glm::vec2 topLeftInGroup(const RectTransform& child, const RectTransform& group) {
    Rect g = group.rect();
    Rect r = child.rect();
    glm::vec3 p = child.localPosition();
    // Both rectangles are relative to their own pivots, so the child's edges are first shifted by
    // its local position. For a 100 x 40 row at (-90, 175) in the 300 x 400 group: x = -90 - 50 +
    // 150 = 10, y = 200 - (175 - 20 + 40) = 5. Rotation and scale are ignored.
    return {p.x + r.x - g.x, (g.y + g.height) - (p.y + r.y + r.height)};
}

TEST_F(UiTest, VerticalGroupStacksWithPaddingSpacingAndAlignment) {
    auto* canvas = makeCanvas("C");
    auto col = makeColumn(canvas);
    // The order is left, right, top, bottom.
    col.layout->padding = {10, 20, 5, 0};
    col.layout->spacing = 8;
    LayoutRebuilder::forceRebuildLayoutImmediate(*col.group);
    EXPECT_EQ(topLeftInGroup(*col.rows[0], *col.group), glm::vec2(10, 5));
    EXPECT_EQ(topLeftInGroup(*col.rows[1], *col.group), glm::vec2(10, 5 + 40 + 8));
    EXPECT_EQ(topLeftInGroup(*col.rows[2], *col.group), glm::vec2(10, 5 + 40 + 8 + 60 + 8));
    EXPECT_EQ(col.rows[1]->rect().size(), glm::vec2(200, 60)); // sizes not controlled

    // Middle-centre: the block of 120 + 16 sits in the middle, each row centred across.
    col.layout->childAlignment = TextAnchor::MiddleCenter;
    LayoutRebuilder::forceRebuildLayoutImmediate(*col.group);
    // 136 is 40 + 60 + 20 plus two gaps of 8. Half of the remaining 259 goes above the block, so
    // the first row starts at 134.5.
    float top = 5 + (400 - 5 - 136) * 0.5f;
    // 270 is the width left between the paddings of 10 and 20.
    EXPECT_EQ(topLeftInGroup(*col.rows[0], *col.group), glm::vec2(10 + (270 - 100) * 0.5f, top));
    EXPECT_EQ(topLeftInGroup(*col.rows[2], *col.group).y, top + 40 + 8 + 60 + 8);
}

// Once the group controls sizes, the ones given to makeRect no longer count. Preferred heights are
// 50, 30 and 0, so 320 of the 400 is left over, and it all goes to the one flexible row: 30 + 320
// = 350. Flexible space does not enter the group's own preferred height, which stays 80.
TEST_F(UiTest, GroupControlsAndExpandsChildSizes) {
    auto* canvas = makeCanvas("C");
    auto col = makeColumn(canvas);
    col.layout->childControlWidth = col.layout->childControlHeight = true;
    col.layout->childForceExpandWidth = true;
    // Controlled sizes come from layout elements (a row without one wants 0).
    auto* e0 = col.rows[0]->gameObject().addComponent<LayoutElement>();
    e0->preferredHeight = 50;
    auto* e1 = col.rows[1]->gameObject().addComponent<LayoutElement>();
    e1->preferredHeight = 30;
    e1->flexibleHeight = 1;
    LayoutRebuilder::forceRebuildLayoutImmediate(*col.group);
    EXPECT_EQ(col.rows[0]->rect().size(), glm::vec2(300, 50));
    EXPECT_EQ(col.rows[1]->rect().size(), glm::vec2(300, 400 - 50)); // takes the surplus
    EXPECT_EQ(col.rows[2]->rect().size(), glm::vec2(300, 0));
    // The group's own preferred height sums its children.
    EXPECT_EQ(LayoutUtility::preferredSize(*col.group, 1), 80);
}

TEST_F(UiTest, HorizontalGroupWithFitterGrowsToItsChildren) {
    auto* canvas = makeCanvas("C");
    auto& row = makeRect("Row", canvas, {10, 50});
    auto* h = row.gameObject().addComponent<HorizontalLayoutGroup>();
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    h->spacing = 5;
    h->padding = {3, 4, 0, 0};
    auto* fit = row.gameObject().addComponent<ContentSizeFitter>();
    // Only the width is fitted; the height stays at 50.
    fit->horizontalFit = FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) makeRect("Cell" + std::to_string(i), &row.gameObject(), {20, 20});
    auto* ignored = &makeRect("Badge", &row.gameObject(), {99, 99});
    // Without this flag the badge would add its 99 and another gap of 5 to the row's width.
    ignored->gameObject().addComponent<LayoutElement>()->ignoreLayout = true;
    Canvas::forceUpdateCanvases();
    // Padding, four cells and three gaps: 102, up from the initial 10.
    EXPECT_EQ(row.rect().width, 3 + 4 * 20 + 3 * 5 + 4);
    EXPECT_EQ(ignored->rect().size(), glm::vec2(99, 99));
}

// A wrapped text's height depends on its width, so widths must be settled before heights are asked
// for. Measured on one line, the label would want only 25.
TEST_F(UiTest, FittedTextWrapsAtTheWidthItIsGiven) {
    auto* canvas = makeCanvas("C");
    auto& col = makeRect("Col", canvas, {200, 10});
    auto* v = col.gameObject().addComponent<VerticalLayoutGroup>();
    v->childControlWidth = v->childControlHeight = true;
    v->childForceExpandHeight = false;
    col.gameObject().addComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    auto& label = makeRect("Label", &col.gameObject(), {10, 10});
    auto* t = label.gameObject().addComponent<Text>();
    t->fontSize = 20;
    // At 10 units a character, 20 fit into the column's 200, giving lines of 20, 20 and 10.
    t->text = std::string(50, 'x'); // 500 units wide on one line
    Canvas::forceUpdateCanvases();
    // The width pass gives the label 200 first, so it wraps into 3 lines of 25.
    EXPECT_EQ(label.rect().size(), glm::vec2(200, 75));
    // The fitter passes the label's wrapped height on to the column, which has no padding or
    // spacing to add.
    EXPECT_EQ(col.rect().height, 75);
}

} // namespace

/*
 * Builds canvas UI from JSON templates and checks that fields, references between components and
 * layout all take effect. A template is parsed, instantiated under a canvas and laid out before
 * its rectangles are read. A second test checks that a field of the wrong type makes the whole
 * template fail with an error naming it.
 */
#include "tests/platform/kestle/ui/UiTestKit.h"

#include "platform/kestle/Template.h"

using namespace kui::test;

namespace {

// Canvas-UI components are authored in templates like any other component; this is a
// cut-down form of a settings panel (rows in a padded column, an input, a dropdown).
const char* kPanel = R"({
  "name": "Panel",
  "components": [{"type": "RectTransform", "fields": {"sizeDelta": [600, 400]}},
                 {"type": "VerticalLayoutGroup", "fields": {"padding": [10, 10, 20, 0], "spacing": 4,
                   "childControlWidth": true, "childControlHeight": false, "childForceExpandHeight": false}}],
  "children": [
    {"name": "Field", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [0, 60]}},
      {"type": "Image"},
      {"type": "InputField", "fields": {"textComponent": "Field/Text", "characterLimit": 3, "text": "abcdef"}}],
     "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"fontSize": 30}}]}]},
    {"name": "Dropdown", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [0, 50]}},
      {"type": "Image"},
      {"type": "Dropdown", "fields": {"captionText": "Dropdown/Label", "options": ["a", "b"], "value": 1}}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}
  ]
})";

TEST_F(UiTest, UiComponentsLoadFromTemplates) {
    std::string err;
    auto tpl = Template::fromJson(Json::parse(kPanel), "panel", &err);
    // Stops here with the parser's message, since the rest dereferences the template.
    ASSERT_TRUE(tpl) << err;
    auto* canvas = makeCanvas("C");
    auto* panel = tpl->instantiate(canvas);
    ASSERT_NE(panel, nullptr);
    // Instantiating sets the fields; the rebuild then gives the children the positions read below.
    LayoutRebuilder::forceRebuildLayoutImmediate(rectOf(*panel));

    auto* field = panel->findChild("Field")->getComponent<InputField>();
    // The character limit of 3 also applies to text coming from the template, so "abcdef" is cut.
    EXPECT_EQ(field->text(), "abc");
    // The reference was written as the path "Field/Text", starting below the panel, and must have
    // resolved to the child's Text.
    EXPECT_EQ(field->textComponent->text, "abc");
    auto& fieldRect = rectOf(*panel->findChild("Field"));
    // The width is controlled, 600 less 10 on either side; the height is not, so the authored 60
    // remains.
    EXPECT_EQ(fieldRect.rect().size(), glm::vec2(580, 60));
    // The panel's top is 200 above its centre; 20 of padding and half the field's height bring the
    // centre to 150.
    EXPECT_EQ(fieldRect.localPosition(), glm::vec3(0, 200 - 20 - 30, 0));
    // Below the field come a gap of 4 and half of the dropdown's 50, which gives 91.
    EXPECT_EQ(rectOf(*panel->findChild("Dropdown")).localPosition().y, 200 - 20 - 60 - 4 - 25);

    auto* dd = panel->findChild("Dropdown")->getComponent<Dropdown>();
    EXPECT_EQ(dd->options(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(dd->value(), 1);
    // The caption follows the authored value: index 1 is "b".
    EXPECT_EQ(dd->captionText->text, "b");
}

TEST_F(UiTest, BadUiFieldFailsTheTemplate) {
    std::string err;
    // Padding takes a list of numbers, so a string is the wrong type.
    auto doc = Json::parse(R"({"name": "P", "components": [{"type": "VerticalLayoutGroup", "fields": {"padding": "wide"}}]})");
    EXPECT_FALSE(Template::fromJson(doc, "bad", &err));
    EXPECT_NE(err.find("padding"), std::string::npos) << err;
}

} // namespace

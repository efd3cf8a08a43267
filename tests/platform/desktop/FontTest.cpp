// Text measurement with the real font: FreeType widths reach wexa::Text, and without a
// font the estimate stands.
#include "platform/desktop/Font.h"
#include "tests/support/EngineTest.h"

#include <filesystem>

namespace {

class FontTest : public hole::test::EngineTest {
protected:
    desktop::Font font;
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::filesystem::exists(desktop::Font::kDefaultPath))
            GTEST_SKIP() << "the font of fonts-wqy-microhei is not installed (scripts/setup installs it)";
        ASSERT_TRUE(font.open());
    }
    void TearDown() override {
        wexa::Text::setLineMeasure({});
        EngineTest::TearDown();
    }
};

} // namespace

TEST_F(FontTest, WidthsComeFromTheFontsAdvances) {
    // CJK glyphs of this font are one em wide; Latin ones narrower and unequal.
    EXPECT_NEAR(font.lineWidth("你好", 20), 40, 1);
    float il = font.lineWidth("il", 20), mw = font.lineWidth("MW", 20);
    EXPECT_GT(il, 0);
    EXPECT_GT(mw, il * 1.5f);
    EXPECT_NEAR(font.lineWidth("MW", 40), mw * 2, 2);
    EXPECT_EQ(font.lineWidth("", 20), 0);
}

TEST_F(FontTest, UiTextMeasuresWithTheFontWhenSetAndTheEstimateOtherwise) {
    wexa::Text t;
    t.setFontSize(20);
    t.setText("MW\nil");
    float estimate = t.textWidth(); // two half-width characters: 20
    EXPECT_FLOAT_EQ(estimate, 20);

    wexa::Text::setLineMeasure(font.lineMeasure());
    EXPECT_FLOAT_EQ(t.textWidth(), font.lineWidth("MW", 20)); // the wider line
    t.setAutoSize(wexa::AutoSize::Both);
    EXPECT_FLOAT_EQ(t.width(), font.lineWidth("MW", 20));

    wexa::Text::setLineMeasure({});
    EXPECT_FLOAT_EQ(t.textWidth(), estimate);
}

TEST_F(FontTest, MissingFontFileWarnsAndMeasuresNothing) {
    desktop::Font none;
    EXPECT_FALSE(none.open((dataDir() / "no-such.ttf").string()));
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(none.lineWidth("abc", 20), 0);
    EXPECT_TRUE(log().contains("font: no font at", kestle::LogLevel::Warning));
}

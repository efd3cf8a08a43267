// Picture descriptions: a sprite loads with its size in pixels, and a missing,
// malformed or not positively sized description gives none and a warning.
#include "platform/kestle/Application.h"
#include "platform/kestle/ui/Graphic.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using hole::test::EngineTest;

// Each case writes a description file, loads it by its "Assets/" path without the extension, and
// checks either the sprite or the refusal.
TEST_F(EngineTest, SpriteLoadReadsThePictureSizeOrRefuses) {
    kestle::Application::setAssetsPath(dataDir().string());
    // A width of 0 marks a case that must be refused.
    struct Case { const char* file; const char* text; float w, h; };
    const Case cases[] = {
        {"ok", R"({"width": 400, "height": 120.5})", 400, 120.5f},
        {"zero", R"({"width": 0, "height": 10})", 0, 0},
        {"negative", R"({"width": 10, "height": -1})", 0, 0},
        {"text", R"({"width": "10", "height": 10})", 0, 0},
        {"huge", R"({"width": 1e300, "height": 10})", 0, 0},
        {"broken", R"({"width": 10,)", 0, 0},
        {"array", R"([10, 10])", 0, 0},
    };
    for (const auto& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which closes and flushes
        // the file before load reads it.
        std::ofstream(dataDir() / (std::string(c.file) + ".json")) << c.text;
        // Cleared for each case, so an earlier warning cannot satisfy a later check.
        log().clear();
        auto s = kestle::ui::Sprite::load(std::string("Assets/") + c.file);
        if (c.w > 0) {
            ASSERT_TRUE(s) << c.file;
            EXPECT_EQ(s->width, c.w);
            EXPECT_EQ(s->height, c.h);
            // Fixed text is enough, as "ok" is the only case that loads.
            EXPECT_EQ(s->name, "Assets/ok");
        } else {
            EXPECT_FALSE(s) << c.file;
            EXPECT_TRUE(log().contains("Sprite:", kestle::LogLevel::Warning)) << c.file;
        }
    }
    // No file was written under this name.
    EXPECT_FALSE(kestle::ui::Sprite::load("Assets/none"));
    EXPECT_TRUE(log().contains("cannot load \"Assets/none\""));
}

} // namespace

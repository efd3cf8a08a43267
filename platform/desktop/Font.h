// The UI font through FreeType: the CJK font of the fonts-wqy-microhei package at its
// system path (or a file given). It measures text lines for wexa::Text and renders the
// glyphs the renderer draws UI texts with.
//
//   desktop::Font font;
//   if (font.open()) wexa::Text::setLineMeasure(font.lineMeasure());
#pragma once
#include "platform/wexa/Text.h"

#include <map>
#include <memory>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

// One rendered glyph: 8-bit coverage rows, its offset from the pen on the baseline
// (left, and up to the top row) and its advance, all in pixels.
struct Glyph {
    int width = 0, height = 0;
    int left = 0, top = 0;
    float advance = 0;
    std::vector<std::uint8_t> coverage;
};

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False with a log line when the file is missing or is not a font.
    bool open(const std::string& path = kDefaultPath);
    bool isOpen() const;

    // Width of a line (UTF-8) in pixels at a pixel size: the sum of glyph advances,
    // with kerning where the font has it. 0 without a font.
    float lineWidth(const std::string& utf8, int pixelSize);
    // A measure for wexa::Text that holds this font alive only through the caller:
    // the font must outlive its use (clear it with setLineMeasure({})).
    wexa::Text::LineMeasure lineMeasure();
    // Renders a glyph; false when there is no font.
    bool render(char32_t cp, int pixelSize, Glyph& out);
    // Distance from the top of a line to its baseline at a pixel size.
    float ascender(int pixelSize);

private:
    struct Ft;
    std::unique_ptr<Ft> ft_;
    std::map<std::pair<char32_t, int>, float> advances_; // (code point, size) -> pixels
    void setSize(int px);
};

} // namespace desktop

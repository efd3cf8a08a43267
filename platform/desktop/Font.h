// The UI font through FreeType: the CJK font of the fonts-wqy-microhei package at its
// system path (or a file given), used to measure text lines for wexa::Text. Drawing
// text with it is still to come.
//
//   desktop::Font font;
//   if (font.open()) wexa::Text::setLineMeasure(font.lineMeasure());
#pragma once
#include "platform/wexa/Text.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace desktop {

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

private:
    struct Ft;
    std::unique_ptr<Ft> ft_;
    std::map<std::pair<char32_t, int>, float> advances_; // (code point, size) -> pixels
};

} // namespace desktop

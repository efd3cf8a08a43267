// Headless text measurement shared by the canvas UI and the 2D UI library: there are
// no glyphs, so a text's size is estimated from its font size. CJK and other wide
// characters (from U+1100) are one em wide, every other character half an em; a line
// is 1.25 em high. Wrapping breaks at the last space of a line when there is one,
// otherwise between characters.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestle::ui {

// Decodes the code point at `i` and moves `i` past it; a bad byte counts as one character.
char32_t nextCodePoint(std::string_view s, std::size_t& i);
std::size_t utf8Length(std::string_view s);
// The first `chars` characters.
std::string utf8Prefix(std::string_view s, std::size_t chars);

float estimateCharWidth(char32_t cp, float fontSize);
// Width of the widest line ("\n" separates lines).
float estimateTextWidth(std::string_view text, float fontSize);
inline float estimateLineHeight(float fontSize) { return fontSize * 1.25f; }
// The lines the text takes when wrapped at `width` (a width <= 0 does not wrap).
std::vector<std::string> wrapText(std::string_view text, float fontSize, float width);

} // namespace kestle::ui

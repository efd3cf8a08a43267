/*
 * Steps through UTF-8 text and estimates how much room it takes. nextCodePoint() is the step the
 * other functions share: it moves a byte index past one character, so lengths, prefixes and line
 * cuts are counted in characters rather than bytes. Widths are sums of estimateCharWidth(), and
 * wrapText() fills each paragraph between newlines on its own.
 */
#include "platform/kestle/ui/TextMetrics.h"

#include <algorithm>

namespace kestle::ui {

char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte matches none of the patterns and counts as one. The index must be below
    // the size on entry.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text is read as a single byte, which keeps the index
    // within the text.
    if (i + n > s.size()) n = 1;
    // The mask strips the length bits. For the bytes C3 A9 it leaves 3, and the loop makes (3 <<
    // 6) | 0x29 = 0xE9.
    char32_t cp = n == 1 ? c : (c & (0xff >> (n + 1)));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    i += n;
    return cp;
}

std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) nextCodePoint(s, i);
    return n;
}

std::string utf8Prefix(std::string_view s, std::size_t chars) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < chars && i < s.size(); ++n) nextCodePoint(s, i);
    return std::string(s.substr(0, i));
}

float estimateCharWidth(char32_t cp, float fontSize) { return cp >= 0x1100 ? fontSize : fontSize * 0.5f; }

float estimateTextWidth(std::string_view text, float fontSize) {
    float widest = 0, line = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = nextCodePoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += estimateCharWidth(cp, fontSize);
    }
    // The last line has no newline after it, so it is compared here.
    return std::max(widest, line);
}

std::vector<std::string> wrapText(std::string_view text, float fontSize, float width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (width <= 0) {
            lines.emplace_back(para);
        } else {
            // Greedy fill; a line always takes at least one character.
            std::size_t lineStart = 0, lastSpace = std::string_view::npos;
            float w = 0;
            for (std::size_t i = 0; i < para.size();) {
                std::size_t at = i;
                char32_t cp = nextCodePoint(para, i);
                float cw = estimateCharWidth(cp, fontSize);
                // The small tolerance keeps rounding in the sum from breaking a line that just
                // fits. With font size 10 and width 20, "ab cde" overflows at "d" (25), is cut at
                // the space, and gives "ab" and "cde".
                if (w + cw > width + 1e-3f && at > lineStart) {
                    std::size_t cut = (lastSpace != std::string_view::npos && lastSpace > lineStart) ? lastSpace : at;
                    lines.emplace_back(para.substr(lineStart, cut - lineStart));
                    lineStart = cut < para.size() && para[cut] == ' ' ? cut + 1 : cut;
                    lastSpace = std::string_view::npos;
                    // Characters after the cut, including the one just read, already belong to the
                    // new line, so its width is measured again from there.
                    w = estimateTextWidth(para.substr(lineStart, i - lineStart), fontSize);
                    continue;
                }
                if (cp == ' ') lastSpace = at;
                w += cw;
            }
            // Runs for an empty paragraph as well, so empty text gives one empty line and a
            // trailing newline adds one.
            lines.emplace_back(para.substr(lineStart));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

} // namespace kestle::ui

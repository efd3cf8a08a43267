/*
 * Holds texts and inputs and keeps a node's size in step with its text. A change of text, font
 * size or mode runs fit(), which takes the width from the installed line measure or, without one,
 * from the estimate.
 */
#include "platform/wexa/Text.h"

#include "platform/kestle/ui/TextMetrics.h"

#include <algorithm>
#include <sstream>

namespace wexa {

char32_t utf8Next(const std::string& s, std::size_t& i) { return kestle::ui::nextCodePoint(s, i); }

std::size_t utf8Length(const std::string& s) { return kestle::ui::utf8Length(s); }

std::string utf8Prefix(const std::string& s, std::size_t chars) { return kestle::ui::utf8Prefix(s, chars); }

// Touches pass through plain text to what lies behind it; Input turns them back on.
Text::Text() { setTouchable(false); }

void Text::setText(const std::string& t) {
    text_ = t;
    fit();
}

void Text::setFontSize(int s) {
    fontSize_ = std::max(1, s);
    fit();
}

void Text::setAutoSize(AutoSize a) {
    autoSize_ = a;
    fit();
}

namespace {
Text::LineMeasure& lineMeasure() {
    static Text::LineMeasure m;
    return m;
}
} // namespace

void Text::setLineMeasure(LineMeasure m) { lineMeasure() = std::move(m); }

float Text::textWidth() const {
    if (const auto& measure = lineMeasure()) {
        float widest = 0;
        // Two lines of two letters are bytes 0 to 2 and 3 to 5; the <= lets an empty text or an
        // empty last line be measured too.
        for (std::size_t start = 0; start <= text_.size();) {
            std::size_t end = text_.find('\n', start);
            if (end == std::string::npos) end = text_.size();
            widest = std::max(widest, measure(text_.substr(start, end - start), fontSize_));
            start = end + 1;
        }
        return widest;
    }
    return kestle::ui::estimateTextWidth(text_, static_cast<float>(fontSize_));
}

float Text::textHeight() const {
    int lines = 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
    return static_cast<float>(lines) * kestle::ui::estimateLineHeight(static_cast<float>(fontSize_));
}

void Text::fit() {
    // None and Shrink leave the size alone.
    if (autoSize_ == AutoSize::Both) setSize(textWidth(), textHeight());
    else if (autoSize_ == AutoSize::Height) setSize(width(), textHeight());
}

Input::Input() {
    setTouchable(true);
    setAutoSize(AutoSize::None);
}

void Input::typeText(const std::string& t) {
    // The limit counts characters, not bytes; 0 or less means none. An unchanged result fires
    // nothing.
    std::string v = maxLength_ > 0 ? utf8Prefix(t, static_cast<std::size_t>(maxLength_)) : t;
    if (v == text()) return;
    setText(v);
    emit(EventType::Changed);
}

void Input::submit() { emit(EventType::Submit); }

} // namespace wexa

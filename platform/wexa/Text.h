// Text fields and inputs. Headless text has no glyphs; its measured size is estimated
// from the font size (CJK and other wide characters one em, others half an em), which
// is enough for the layout rules that compare a text's width with the screen's.
#pragma once
#include "platform/wexa/Node.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wexa {

enum class AutoSize { None, Both, Height, Shrink };
enum class AlignH { Left, Center, Right };
enum class AlignV { Top, Middle, Bottom };

class Text : public Node {
public:
    Text();
    const std::string& text() const { return text_; }
    virtual void setText(const std::string& t);
    int fontSize() const { return fontSize_; }
    void setFontSize(int s);
    // 0xRRGGBBAA.
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgba) { color_ = rgba; }
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    AlignH align() const { return align_; }
    void setAlign(AlignH a) { align_ = a; }
    AlignV verticalAlign() const { return valign_; }
    void setVerticalAlign(AlignV a) { valign_ = a; }
    bool singleLine() const { return singleLine_; }
    void setSingleLine(bool s) { singleLine_ = s; }

    // Estimated size of the text at its font size.
    float textWidth() const;
    // How wide one line of text is at a font size, in the node's units. A front end
    // with a real font sets it; without one (headless) the width is estimated: a CJK
    // or other wide character is one font size, anything else half of one. An empty
    // function goes back to the estimate.
    using LineMeasure = std::function<float(const std::string& line, int fontSize)>;
    static void setLineMeasure(LineMeasure m);
    float textHeight() const;

private:
    void fit();
    std::string text_;
    int fontSize_ = 12;
    std::uint32_t color_ = 0x000000ff;
    AutoSize autoSize_ = AutoSize::Both;
    AlignH align_ = AlignH::Left;
    AlignV valign_ = AlignV::Top;
    bool singleLine_ = false;
};

// An editable text: typing goes through setText (Changed) and submit (Submit).
class Input : public Text {
public:
    Input();
    const std::string& promptText() const { return prompt_; }
    void setPromptText(std::string p) { prompt_ = std::move(p); }
    int maxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n; }
    bool password() const { return password_; }
    void setPassword(bool p) { password_ = p; }
    // What a user typing does: the text is replaced (cut to maxLength) and Changed fires.
    void typeText(const std::string& t);
    // The user confirmed the text: Submit fires.
    void submit();

private:
    std::string prompt_;
    int maxLength_ = 0;
    bool password_ = false;
};

// UTF-8 helpers for lengths in characters.
// The code point at byte i of UTF-8 text, moving i past it; a bad byte is one
// character of its own value.
char32_t utf8Next(const std::string& s, std::size_t& i);
std::size_t utf8Length(const std::string& s);
std::string utf8Prefix(const std::string& s, std::size_t chars);

} // namespace wexa

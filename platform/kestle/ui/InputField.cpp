/*
 * Holds the text of an input box and shows it through a text component and a placeholder. Changes
 * to the text go through apply, which cuts to the limit, ignores equal text, refreshes the display
 * and then notifies. Only typeText filters by content type, and it needs focus. Focus starts in
 * onSelect and ends in submit, called directly or by onDeselect, so one edit raises onEndEdit
 * once.
 */
#include "platform/kestle/ui/InputField.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/ui/TextMetrics.h"

namespace kestle::ui {

namespace {
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
} // namespace

bool InputField::accepts(char32_t cp, const std::string& before) const {
    if (cp == '\n' && lineType != LineType::MultiLineNewline) return false;
    switch (contentType) {
    case ContentType::IntegerNumber:
        return isDigit(cp) || (cp == '-' && before.empty());
    case ContentType::DecimalNumber:
        // `before` includes characters accepted earlier in the same call: typing "-1.5.2" yields
        // "-1.52", because the second separator is refused.
        return isDigit(cp) || (cp == '-' && before.empty()) ||
               ((cp == '.' || cp == ',') && before.find_first_of(".,") == std::string::npos);
    case ContentType::Pin:
        return isDigit(cp);
    case ContentType::Alphanumeric:
        return isDigit(cp) || isAsciiLetter(cp);
    case ContentType::Name:
        // Everything from 0x80 up is let in, so names may use letters outside ASCII.
        return cp == ' ' || cp == '\'' || cp == '-' || isAsciiLetter(cp) || cp >= 0x80;
    case ContentType::EmailAddress:
        return cp > ' ' && cp != '"' && cp != '(' && cp != ')' && cp != ',' && cp != ':' && cp != ';' && cp != '<' &&
               cp != '>' && cp != '[' && cp != ']' && cp != '\\';
    default:
        return true;
    }
}

void InputField::apply(std::string t, bool notify) {
    if (characterLimit > 0 && utf8Length(t) > static_cast<std::size_t>(characterLimit))
        t = utf8Prefix(t, static_cast<std::size_t>(characterLimit));
    if (t == text_) {
        // The display is refreshed even for equal text, since the components may still show
        // something else.
        refresh();
        return;
    }
    text_ = std::move(t);
    // Refreshing before notifying lets listeners find the display already matching the new text.
    refresh();
    if (notify) onValueChanged.invoke(text_);
}

void InputField::setText(const std::string& t) { apply(t, true); }
void InputField::setTextWithoutNotify(const std::string& t) { apply(t, false); }

void InputField::typeText(const std::string& chars) {
    if (!focused_ || !isInteractable()) return;
    std::string t = text_;
    for (std::size_t i = 0; i < chars.size();) {
        std::size_t at = i;
        char32_t cp = nextCodePoint(chars, i);
        // A refused character is skipped and typing goes on, whereas reaching the limit stops it.
        if (!accepts(cp, t)) continue;
        if (characterLimit > 0 && utf8Length(t) >= static_cast<std::size_t>(characterLimit)) break;
        t.append(chars, at, i - at);
    }
    apply(std::move(t), true);
}

void InputField::deleteBackward() {
    if (!focused_ || text_.empty()) return;
    // The check for empty text above keeps the unsigned n - 1 from wrapping around.
    std::size_t n = utf8Length(text_);
    apply(utf8Prefix(text_, n - 1), true);
}

void InputField::submit() {
    if (!focused_) return;
    // Focus is cleared first, so a listener that calls submit or moves the selection does not
    // raise onEndEdit a second time.
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::onSelect(PointerEventData& e) {
    Selectable::onSelect(e);
    // A field that is not interactable can be selected but takes no typing.
    if (isInteractable()) focused_ = true;
}

void InputField::onDeselect(PointerEventData& e) {
    Selectable::onDeselect(e);
    submit();
}

void InputField::refresh() {
    if (auto* t = textComponent.get()) {
        bool masked = contentType == ContentType::Password || contentType == ContentType::Pin;
        // Shows one star per character; text_ and the events keep the real text.
        t->text = masked ? std::string(utf8Length(text_), '*') : text_;
    }
    if (auto* p = placeholder.get()) p->setEnabled(text_.empty());
}

KESTLE_COMPONENT(InputField) {
    c.base<Selectable>();
    c.field("textComponent", &InputField::textComponent);
    c.field("placeholder", &InputField::placeholder);
    c.field("characterLimit", &InputField::characterLimit);
    c.field("contentType", &InputField::contentType);
    c.field("lineType", &InputField::lineType);
    // Setting the property uses the silent setter, so it does not raise onValueChanged.
    c.property<std::string>("text", &InputField::text, &InputField::setTextWithoutNotify);
}

} // namespace kestle::ui

// A single-line or multi-line text input. Selecting it (a tap) focuses it; typing goes
// through typeText/deleteBackward (headless keyboard); deselecting or submit() ends the
// edit. The entered text is filtered by the content type and cut to the character
// limit; its text component shows it (masked for passwords) and the placeholder shows
// while it is empty.
#pragma once
#include "platform/kestle/Object.h"
#include "platform/kestle/ui/Graphic.h"
#include "platform/kestle/ui/Selectable.h"
#include "platform/kestle/ui/UiEvent.h"

#include <string>

namespace kestle::ui {

enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

class InputField : public Selectable, public IPointerClickHandler {
public:
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    int characterLimit = 0; // 0: no limit
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text as given (cut to the limit); listeners hear a change.
    void setText(const std::string& t);
    void setTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }

    // Typing while focused: characters the content type refuses are dropped.
    void typeText(const std::string& chars);
    void deleteBackward();
    // Ends the edit (the keyboard's done key): onEndEdit with the text.
    void submit();

    void onPointerClick(PointerEventData&) override {}
    void onSelect(PointerEventData& e) override;
    void onDeselect(PointerEventData& e) override;
    void onEnabled() override { refresh(); }

private:
    bool accepts(char32_t cp, const std::string& before) const;
    void apply(std::string t, bool notify);
    void refresh();
    std::string text_;
    bool focused_ = false;
};

} // namespace kestle::ui

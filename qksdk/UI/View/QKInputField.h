// A text input: a light grey field with a placeholder and a text, both inset from the
// sides, and a QKEventTrigger that reports selection and deselection.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/TextMesh.h"
#include "platform/kestle/ui/InputField.h"
#include "qksdk/UI/Event/QKEventTrigger.h"
#include "qksdk/UI/View/QKTextView.h"

#include <memory>
#include <string>

namespace QKSDK::UI::View {

class QKInputField : public QKAbstractView {
public:
    QKInputField();

    kestle::ui::InputField* inputField() const { return inputField_.get(); }
    Event::QKEventTrigger* trigger() const { return trigger_.get(); }
    QKTextView& placeHolder() const { return *placeHolder_; }
    QKTextView& textView() const { return *textView_; }

    std::string content() const;
    void setContent(const std::string& s);
    // The field's normal tint colour; setting it sets that tint.
    kestle::Color contentColor() const;
    void setContentColor(kestle::Color c);
    int fontSize() const { return textView_->fontSize(); }
    void setFontSize(int s);
    kestle::TextAnchor textAlignment() const { return textView_->textAlignment(); }
    void setTextAlignment(kestle::TextAnchor a) { textView_->setTextAlignment(a); }
    Event::QKEventTrigger::Callback onSelect() const;
    void setOnSelect(Event::QKEventTrigger::Callback cb);
    Event::QKEventTrigger::Callback onDeselect() const;
    void setOnDeselect(Event::QKEventTrigger::Callback cb);
    kestle::ui::ContentSizeFitter* AddContentSizeFitter();

private:
    kestle::Handle<kestle::ui::InputField> inputField_;
    kestle::Handle<Event::QKEventTrigger> trigger_;
    std::unique_ptr<QKTextView> placeHolder_;
    std::unique_ptr<QKTextView> textView_;
};

} // namespace QKSDK::UI::View

/*
 * Builds the field in two stages: first the background, input and trigger components on the view's
 * own object, then two child text views that are linked to the input. Afterwards the content goes
 * through the input component, font size and alignment through the text views, and the selection
 * callbacks through the trigger.
 */
#include "qksdk/UI/View/QKInputField.h"

#include "qksdk/UI/QKUiTool.h"

namespace QKSDK::UI::View {

QKInputField::QKInputField() : QKAbstractView("QKInputField") {
    auto* img = AddComponent<kestle::ui::Image>();
    if (img) img->color = kestle::Color(0.9f, 0.9f, 0.9f, 1);
    auto* field = AddComponent<kestle::ui::InputField>();
    if (field) {
        field->interactable = true;
        field->transition = kestle::ui::Transition::ColorTint;
        field->targetGraphic = kestle::Handle<kestle::ui::Graphic>(img);
        inputField_ = kestle::Handle<kestle::ui::InputField>(field);
    }
    if (auto* t = AddComponent<Event::QKEventTrigger>()) trigger_ = kestle::Handle<Event::QKEventTrigger>(t);

    // Measured once, at construction: 10 becomes 5 on a screen with a 540-pixel short edge, and a
    // later change of screen size does not alter it.
    float inset = static_cast<float>(QKUiTool::GetOptimizedSize(10));
    auto makeText = [&](kestle::Color c) {
        auto v = std::make_unique<QKTextView>();
        // Parenting keeps the world placement, so it comes before the anchors and offsets that fix
        // the text's final rectangle inside the field.
        v->setParent(*this);
        v->setFontSize(36);
        v->setTextAlignment(kestle::TextAnchor::MiddleLeft);
        v->setContentColor(c);
        v->setPivot({0.5f, 0.5f});
        v->setAnchorMin({0, 0});
        v->setAnchorMax({1, 1});
        v->setOffsetMin({inset, 0});
        v->setOffsetMax({-inset, 0});
        return v;
    };
    placeHolder_ = makeText(kestle::Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 128 / 255.0f));
    textView_ = makeText(kestle::Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1));
    // The input component was made before its texts, so the links can only be set here.
    if (field) {
        field->placeholder = kestle::Handle<kestle::ui::Graphic>(placeHolder_->text());
        field->textComponent = kestle::Handle<kestle::ui::Text>(textView_->text());
    }
}

std::string QKInputField::content() const {
    auto* f = inputField_.get();
    return f ? f->text() : std::string();
}

void QKInputField::setContent(const std::string& s) {
    if (auto* f = inputField_.get()) f->setText(s);
}

kestle::Color QKInputField::contentColor() const {
    auto* f = inputField_.get();
    return f ? f->colors.normalColor : kestle::Color::white();
}

void QKInputField::setContentColor(kestle::Color c) {
    if (auto* f = inputField_.get()) f->colors.normalColor = c;
}

void QKInputField::setFontSize(int s) {
    // Both texts change together, so the placeholder and the typed text keep one size; fontSize
    // reads the typed one.
    placeHolder_->setFontSize(s);
    textView_->setFontSize(s);
}

Event::QKEventTrigger::Callback QKInputField::onSelect() const {
    auto* t = trigger_.get();
    return t ? t->onSelectCallback : nullptr;
}

void QKInputField::setOnSelect(Event::QKEventTrigger::Callback cb) {
    // The trigger holds a single callback for this event, so setting one replaces the previous.
    if (auto* t = trigger_.get()) t->onSelectCallback = std::move(cb);
}

Event::QKEventTrigger::Callback QKInputField::onDeselect() const {
    auto* t = trigger_.get();
    return t ? t->onDeselectCallback : nullptr;
}

void QKInputField::setOnDeselect(Event::QKEventTrigger::Callback cb) {
    if (auto* t = trigger_.get()) t->onDeselectCallback = std::move(cb);
}

kestle::ui::ContentSizeFitter* QKInputField::AddContentSizeFitter() {
    // Only the height follows the content; the width stays as set.
    return addFitter(kestle::ui::FitMode::Unconstrained, kestle::ui::FitMode::PreferredSize);
}

} // namespace QKSDK::UI::View

/*
 * Keeps one selected index and mirrors the matching item text into the title child. Items and
 * values are paired by index but set separately, so text() and value() each check the index
 * against their own list. Only choose() raises Changed.
 */
#include "platform/wexa/ComboBox.h"

#include "platform/wexa/Text.h"

namespace wexa {

ComboBox::ComboBox() { setOpaque(true); }

void ComboBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // With index 4, shrinking to 3 items selects 0 and an empty list gives -1; index 2 would stay.
    if (selected_ >= static_cast<int>(items_.size())) selected_ = items_.empty() ? -1 : 0;
    if (selected_ < 0 && !items_.empty()) selected_ = 0;
    showTitle();
}

void ComboBox::setSelectedIndex(int i) {
    if (i < -1 || i >= static_cast<int>(items_.size())) return;
    selected_ = i;
    showTitle();
}

std::string ComboBox::text() const {
    return selected_ >= 0 && selected_ < static_cast<int>(items_.size()) ? items_[selected_] : std::string();
}

std::string ComboBox::value() const {
    return selected_ >= 0 && selected_ < static_cast<int>(values_.size()) ? values_[selected_] : std::string();
}

void ComboBox::setValue(const std::string& v) {
    // The first match wins; an unknown value leaves the selection alone.
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (values_[i] == v) return setSelectedIndex(static_cast<int>(i));
}

void ComboBox::choose(int i) {
    open_ = false;
    // The list is closed by now, even when the pick is invalid or changes nothing.
    if (i < 0 || i >= static_cast<int>(items_.size()) || i == selected_) return;
    setSelectedIndex(i);
    emit(EventType::Changed);
}

void ComboBox::showTitle() {
    if (auto* t = dynamic_cast<Text*>(getChild("title"))) t->setText(text());
}

void ComboBox::handleEvent(EventContext& ctx) {
    if (ctx.sender == this && ctx.type == EventType::Click) open_ = !open_;
}

} // namespace wexa

/*
 * Wraps one text component. The constructor sets its defaults and keeps a handle, and the getters
 * and setters look the component up through that handle on each call. Without a component the
 * setters do nothing and the getters return fallbacks.
 */
#include "qksdk/UI/View/QKTextView.h"

#include "qksdk/UI/QKUiTool.h"

namespace QKSDK::UI::View {

QKTextView::QKTextView() : QKAbstractView("QKTextView") {
    auto* t = AddComponent<kestle::ui::Text>();
    // Leaving here keeps text_ empty, which is the state the null checks in the methods below test
    // for.
    if (!t) return;
    t->font = QKUiTool::LoadSourceHansSansFont();
    t->fontSize = 36;
    t->alignment = kestle::TextAnchor::MiddleCenter;
    t->color = kestle::Color::black();
    text_ = kestle::Handle<kestle::ui::Text>(t);
}

std::string QKTextView::content() const {
    auto* t = text_.get();
    return t ? t->text : std::string();
}

void QKTextView::setContent(const std::string& s) {
    if (auto* t = text_.get()) t->text = s;
}

kestle::Color QKTextView::contentColor() const {
    auto* t = text_.get();
    // The fallback matches the constructor's default, so a caller cannot tell a missing component
    // from untouched text by colour.
    return t ? t->color : kestle::Color::black();
}

void QKTextView::setContentColor(kestle::Color c) {
    if (auto* t = text_.get()) t->color = c;
}

std::shared_ptr<kestle::ui::Font> QKTextView::font() const {
    auto* t = text_.get();
    return t ? t->font : nullptr;
}

void QKTextView::setFont(std::shared_ptr<kestle::ui::Font> f) {
    if (auto* t = text_.get()) t->font = std::move(f);
}

int QKTextView::fontSize() const {
    auto* t = text_.get();
    // 0 means there is no text component; a new text reports 36.
    return t ? t->fontSize : 0;
}

void QKTextView::setFontSize(int s) {
    if (auto* t = text_.get()) t->fontSize = s;
}

kestle::TextAnchor QKTextView::textAlignment() const {
    auto* t = text_.get();
    return t ? t->alignment : kestle::TextAnchor::MiddleCenter;
}

void QKTextView::setTextAlignment(kestle::TextAnchor a) {
    if (auto* t = text_.get()) t->alignment = a;
}

kestle::ui::ContentSizeFitter* QKTextView::AddContentSizeFitter() {
    return addFitter(kestle::ui::FitMode::Unconstrained, kestle::ui::FitMode::PreferredSize);
}

} // namespace QKSDK::UI::View

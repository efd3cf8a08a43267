// A button: a white image, a button and a caption text view stretched over it.
#pragma once
#include "qksdk/UI/View/QKClickable.h"
#include "qksdk/UI/View/QKImageHolder.h"
#include "qksdk/UI/View/QKTextView.h"

#include <memory>

namespace QKSDK::UI::View {

// Joins three bases on one engine object: QKAbstractView gives the geometry, while QKImageHolder
// and QKClickable act through handles that the constructor fills. setColor therefore changes the
// background image, and setContentColor the caption.
class QKButton : public QKAbstractView, public QKImageHolder, public QKClickable {
public:
    QKButton();

    QKTextView& textView() const { return *textView_; }

    std::string content() const { return textView_->content(); }
    void setContent(const std::string& s) { textView_->setContent(s); }
    kestle::Color contentColor() const { return textView_->contentColor(); }
    void setContentColor(kestle::Color c) { textView_->setContentColor(c); }
    std::shared_ptr<kestle::ui::Font> font() const { return textView_->font(); }
    void setFont(std::shared_ptr<kestle::ui::Font> f) { textView_->setFont(std::move(f)); }
    int fontSize() const { return textView_->fontSize(); }
    void setFontSize(int s) { textView_->setFontSize(s); }
    kestle::TextAnchor textAlignment() const { return textView_->textAlignment(); }
    void setTextAlignment(kestle::TextAnchor a) { textView_->setTextAlignment(a); }

private:
    // Created in the constructor even when the engine object is missing, and not replaced
    // afterwards, so the forwarding members dereference it without a check.
    std::unique_ptr<QKTextView> textView_;
};

} // namespace QKSDK::UI::View

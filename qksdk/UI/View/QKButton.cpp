/*
 * Assembles the button's engine components and its caption, and fills the handles that the image
 * and click base classes work through.
 */
#include "qksdk/UI/View/QKButton.h"

namespace QKSDK::UI::View {

QKButton::QKButton() : QKAbstractView("QKButton") {
    if (auto* i = AddComponent<kestle::ui::Image>()) {
        i->color = kestle::Color::white();
        image_ = kestle::Handle<kestle::ui::Image>(i);
    }
    if (auto* b = AddComponent<kestle::ui::Button>()) {
        // The image has to exist by now, because the button takes its target graphic from image_.
        b->targetGraphic = kestle::Handle<kestle::ui::Graphic>(image_.get());
        button_ = kestle::Handle<kestle::ui::Button>(b);
    }
    textView_ = std::make_unique<QKTextView>();
    textView_->setParent(*this);
    textView_->setAnchorMin({0, 0});
    textView_->setAnchorMax({1, 1});
    textView_->setOffsetMin({0, 0});
    textView_->setOffsetMax({0, 0});
    textView_->setPivot({0.5f, 0.5f});
    textView_->setLocalPosition({0, 0, 0});
}

} // namespace QKSDK::UI::View

/*
 * Looks the image up through its handle on each call, so a write made when there is no image is
 * dropped and leaves nothing to read back.
 */
#include "qksdk/UI/View/QKImageHolder.h"

namespace QKSDK::UI::View {

kestle::Color QKImageHolder::color() const {
    auto* i = image_.get();
    return i ? i->color : kestle::Color::white();
}

void QKImageHolder::setColor(kestle::Color c) {
    if (auto* i = image_.get()) i->color = c;
}

std::shared_ptr<kestle::ui::Sprite> QKImageHolder::sprite() const {
    auto* i = image_.get();
    return i ? i->sprite : nullptr;
}

void QKImageHolder::setSprite(std::shared_ptr<kestle::ui::Sprite> s) {
    if (auto* i = image_.get()) i->sprite = std::move(s);
}

} // namespace QKSDK::UI::View

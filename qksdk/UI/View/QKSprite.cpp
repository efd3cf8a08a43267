#include "qksdk/UI/View/QKSprite.h"

namespace QKSDK::UI::View {

QKSprite::QKSprite() : QKAbstractView("QKSprite") {
    if (auto* i = AddComponent<kestle::ui::Image>()) image_ = kestle::Handle<kestle::ui::Image>(i);
    if (auto* b = AddComponent<kestle::ui::Button>()) {
        b->targetGraphic = kestle::Handle<kestle::ui::Graphic>(image_.get());
        button_ = kestle::Handle<kestle::ui::Button>(b);
    }
}

kestle::Color QKSprite::color() const {
    auto* i = image_.get();
    return i ? i->color : kestle::Color::white();
}

void QKSprite::setColor(kestle::Color c) {
    if (auto* i = image_.get()) i->color = c;
}

std::shared_ptr<kestle::ui::Sprite> QKSprite::sprite() const {
    auto* i = image_.get();
    return i ? i->sprite : nullptr;
}

void QKSprite::setSprite(std::shared_ptr<kestle::ui::Sprite> s) {
    if (auto* i = image_.get()) i->sprite = std::move(s);
}

} // namespace QKSDK::UI::View

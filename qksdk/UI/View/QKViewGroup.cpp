#include "qksdk/UI/View/QKViewGroup.h"

namespace QKSDK::UI::View {

QKViewGroup::QKViewGroup(const std::string& className) : QKAbstractView(className) {
    if (auto* i = AddComponent<kestle::ui::Image>()) {
        i->color = kestle::Color::clear();
        image_ = kestle::Handle<kestle::ui::Image>(i);
    }
}

kestle::Color QKViewGroup::color() const {
    auto* i = image_.get();
    return i ? i->color : kestle::Color::clear();
}

void QKViewGroup::setColor(kestle::Color c) {
    if (auto* i = image_.get()) i->color = c;
}

std::shared_ptr<kestle::ui::Sprite> QKViewGroup::sprite() const {
    auto* i = image_.get();
    return i ? i->sprite : nullptr;
}

void QKViewGroup::setSprite(std::shared_ptr<kestle::ui::Sprite> s) {
    if (auto* i = image_.get()) i->sprite = std::move(s);
}

} // namespace QKSDK::UI::View

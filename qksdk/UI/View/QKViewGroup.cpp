/*
 * Adds an image that starts transparent and stores its handle in image_, which stays empty without
 * an image.
 */
#include "qksdk/UI/View/QKViewGroup.h"

namespace QKSDK::UI::View {

QKViewGroup::QKViewGroup(const std::string& className) : QKAbstractView(className) {
    if (auto* i = AddComponent<kestle::ui::Image>()) {
        i->color = kestle::Color::clear();
        image_ = kestle::Handle<kestle::ui::Image>(i);
    }
}

} // namespace QKSDK::UI::View

/*
 * Puts an image and a button on one object; the image comes first because the button takes it as
 * target graphic.
 */
#include "qksdk/UI/View/QKSprite.h"

namespace QKSDK::UI::View {

QKSprite::QKSprite() : QKAbstractView("QKSprite") {
    if (auto* i = AddComponent<kestle::ui::Image>()) image_ = kestle::Handle<kestle::ui::Image>(i);
    if (auto* b = AddComponent<kestle::ui::Button>()) {
        b->targetGraphic = kestle::Handle<kestle::ui::Graphic>(image_.get());
        button_ = kestle::Handle<kestle::ui::Button>(b);
    }
}

} // namespace QKSDK::UI::View

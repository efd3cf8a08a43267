/*
 * Builds a separator line: the constructor adds the image that carries the colour, and the factory
 * parents, colours, sizes and anchors it.
 */
#include "qksdk/UI/View/QKSplitView.h"

namespace QKSDK::UI::View {

QKSplitView::QKSplitView() : QKAbstractView("QKSplitView") {
    if (auto* i = AddComponent<kestle::ui::Image>()) image_ = kestle::Handle<kestle::ui::Image>(i);
}

std::shared_ptr<QKSplitView> QKSplitView::GetNewInstance(kestle::GameObject* parent, int orientation, float width, float height) {
    auto v = std::make_shared<QKSplitView>();
    v->setParent(parent);
    v->setColor(kestle::Color::black());
    // Both anchors coincide in either branch below, so this is the full size: {2, 100} is 2 wide
    // and 100 high.
    v->setSizeDelta({width, height});
    if (orientation == HORIZONTAL) {
        v->setAnchorMin({0, 0.5f});
        v->setAnchorMax({0, 0.5f});
        v->setPivot({0, 0.5f});
    } else {
        v->setAnchorMin({0.5f, 1});
        v->setAnchorMax({0.5f, 1});
        v->setPivot({0.5f, 1});
    }
    return v;
}

} // namespace QKSDK::UI::View

/*
 * Builds a scroll view from nested objects and keeps their size and colour in step. The
 * constructor makes the scroll rectangle, then the viewport, then the content layout under it, and
 * links them last, because the scroll rectangle needs both transforms to exist. Later size and
 * colour calls go to the view itself and on to the content layout.
 */
#include "qksdk/UI/View/QKScrollView.h"

#include "platform/kestle/ui/Canvas.h"

namespace QKSDK::UI::View {

QKScrollView::QKScrollView(int orientation) : QKViewGroup("QKScrollView") {
    auto* sr = AddComponent<kestle::ui::ScrollRect>();
    scrollRect_ = kestle::Handle<kestle::ui::ScrollRect>(sr);

    auto* vp = kestle::GameObject::create("ViewPort", gameObject());
    viewPort_ = kestle::Handle<kestle::GameObject>(vp);
    if (vp) {
        vp->addComponent<kestle::ui::Mask>();
        vp->addComponent<kestle::ui::CanvasRenderer>();
        auto* img = vp->addComponent<kestle::ui::Image>();
        img->color = kestle::Color::white();
        viewPortImage_ = kestle::Handle<kestle::ui::Image>(img);
        auto& rt = kestle::ui::rectOf(*vp);
        // Anchors at opposite corners with zero offsets make the viewport follow the size of the
        // scroll view; a non-zero offset would shift its edges.
        rt.setAnchors({0, 0}, {1, 1});
        rt.setOffsetMin({0, 0});
        rt.setOffsetMax({0, 0});
    }

    contentLayout_ = std::make_unique<QKLinearLayout>(orientation);
    contentLayout_->setParent(vp);
    contentLayout_->setAnchorMin({0.5f, 1});
    contentLayout_->setAnchorMax({0.5f, 1});
    // The pivot sits on the anchor point, so the top edge stays put when the height changes:
    // growing from 300 to 500 adds 200 at the bottom.
    contentLayout_->setPivot({0.5f, 1});
    contentLayout_->setLocalPosition({0, 0, 0});

    // The fitted axis must be the axis that scrolls, so the content can outgrow the viewport
    // there.
    bool horizontal = orientation == HORIZONTAL;
    if (horizontal) contentLayout_->addContentSizeFitter(kestle::ui::FitMode::PreferredSize, kestle::ui::FitMode::Unconstrained);
    else contentLayout_->addContentSizeFitter(kestle::ui::FitMode::Unconstrained, kestle::ui::FitMode::PreferredSize);
    if (sr) {
        if (horizontal) sr->horizontal = true;
        else sr->vertical = true;
        if (vp) sr->viewport = kestle::Handle<kestle::ui::RectTransform>(&kestle::ui::rectOf(*vp));
        sr->content = kestle::Handle<kestle::ui::RectTransform>(&contentLayout_->transform());
    }
}

kestle::ui::RectTransform* QKScrollView::viewPortTrasform() const {
    auto* vp = viewPort_.get();
    return vp ? &kestle::ui::rectOf(*vp) : nullptr;
}

void QKScrollView::setSizeDelta(glm::vec2 v) {
    QKAbstractView::setSizeDelta(v);
    contentLayout_->setSizeDelta(v);
}

void QKScrollView::setWidth(float w) {
    QKAbstractView::setWidth(w);
    contentLayout_->setWidth(w);
}

void QKScrollView::setHeight(float h) {
    QKAbstractView::setHeight(h);
    contentLayout_->setHeight(h);
}

void QKScrollView::setColor(kestle::Color c) {
    QKViewGroup::setColor(c);
    if (auto* i = viewPortImage_.get()) i->color = c;
    contentLayout_->setColor(c);
}

// Only the parent changes here; no layout element is added to the view.
void QKScrollView::AddItem(QKAbstractView& view) { view.setParent(*contentLayout_); }

} // namespace QKSDK::UI::View

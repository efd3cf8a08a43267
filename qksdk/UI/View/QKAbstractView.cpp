/*
 * Creates the engine object behind a view and checks the handle on each later access, so a view
 * whose object is gone answers with fallbacks instead of failing.
 */
#include "qksdk/UI/View/QKAbstractView.h"

#include "platform/kestle/ui/Canvas.h"

namespace QKSDK::UI::View {

QKAbstractView::QKAbstractView(const std::string& className) {
    auto* o = kestle::GameObject::create(className);
    gameObject_ = kestle::Handle<kestle::GameObject>(o);
    if (!o) return;
    o->addComponent<kestle::ui::CanvasRenderer>();
    o->addComponent<kestle::ui::RectTransform>();
}

// The fallback rectangle is shared by all views on the thread, so its values say nothing about the
// view that asks.
kestle::ui::RectTransform& QKAbstractView::transform() const {
    // A view whose object is gone reads and writes a detached rectangle.
    static thread_local kestle::ui::RectTransform detached;
    auto* o = gameObject_.get();
    return o ? kestle::ui::rectOf(*o) : detached;
}

bool QKAbstractView::active() const {
    auto* o = gameObject_.get();
    return o && o->activeSelf();
}

void QKAbstractView::setActive(bool on) {
    if (auto* o = gameObject_.get()) o->setActive(on);
}

kestle::GameObject* QKAbstractView::parent() const {
    auto* o = gameObject_.get();
    return o ? o->parent() : nullptr;
}

kestle::ui::ContentSizeFitter* QKAbstractView::addFitter(kestle::ui::FitMode horizontal, kestle::ui::FitMode vertical) {
    auto* f = ensure<kestle::ui::ContentSizeFitter>();
    if (f) {
        f->horizontalFit = horizontal;
        f->verticalFit = vertical;
    }
    return f;
}

void QKAbstractView::setParent(kestle::GameObject* parent) {
    // Without this check a dead view would re-parent the shared fallback rectangle.
    if (gameObject_.get()) transform().setParent(parent, true);
}

} // namespace QKSDK::UI::View

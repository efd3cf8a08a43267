/*
 * Wraps a horizontal or vertical layout group chosen at construction, with its size control,
 * expansion and child scaling switched off.
 */
#include "qksdk/UI/View/QKLinearLayout.h"

namespace QKSDK::UI::View {

QKLinearLayout::QKLinearLayout(int orientation) : QKViewGroup("QKLinearLayout"), orientation_(orientation) {
    kestle::ui::HorizontalOrVerticalLayoutGroup* g = nullptr;
    // HORIZONTAL is 1; 0 and any other value give a vertical group.
    if (orientation == HORIZONTAL) g = AddComponent<kestle::ui::HorizontalLayoutGroup>();
    else g = AddComponent<kestle::ui::VerticalLayoutGroup>();
    // layoutGroup_ then stays empty, and get() falls back to a default group.
    if (!g) return;
    g->childControlWidth = g->childControlHeight = false;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    g->childScaleWidth = g->childScaleHeight = false;
    layoutGroup_ = kestle::Handle<kestle::ui::HorizontalOrVerticalLayoutGroup>(g);
}

const kestle::ui::HorizontalOrVerticalLayoutGroup& QKLinearLayout::get() const {
    // One constant group shared by all layouts, so get() can return a reference even when the real
    // group is gone.
    static const kestle::ui::VerticalLayoutGroup none;
    auto* g = layoutGroup_.get();
    return g ? *g : static_cast<const kestle::ui::HorizontalOrVerticalLayoutGroup&>(none);
}

kestle::ui::ContentSizeFitter* QKLinearLayout::addContentSizeFitter() {
    return addContentSizeFitter(kestle::ui::FitMode::Unconstrained, kestle::ui::FitMode::PreferredSize);
}

kestle::ui::ContentSizeFitter* QKLinearLayout::addContentSizeFitter(kestle::ui::FitMode h, kestle::ui::FitMode v) {
    return addFitter(h, v);
}

// The result is null when the view's object is already destroyed.
kestle::ui::LayoutElement* QKLinearLayout::AddItem(QKAbstractView& view) { return view.AddComponent<kestle::ui::LayoutElement>(); }

} // namespace QKSDK::UI::View

// A view group that lays out its children in a row (HORIZONTAL) or a column (any other
// orientation). Child sizes are neither controlled nor expanded until asked.
#pragma once
#include "platform/kestle/TextMesh.h"
#include "platform/kestle/ui/Layout.h"
#include "qksdk/UI/View/QKViewGroup.h"

namespace QKSDK::UI::View {

class QKLinearLayout : public QKViewGroup {
public:
    explicit QKLinearLayout(int orientation);

    kestle::ui::HorizontalOrVerticalLayoutGroup* layoutGroup() const { return layoutGroup_.get(); }
    int orientation() const { return orientation_; }

    bool childControlWidth() const { return get().childControlWidth; }
    void setChildControlWidth(bool v) { with([&](auto& g) { g.childControlWidth = v; }); }
    bool childControlHeight() const { return get().childControlHeight; }
    void setChildControlHeight(bool v) { with([&](auto& g) { g.childControlHeight = v; }); }
    bool childForceExpandWidth() const { return get().childForceExpandWidth; }
    void setChildForceExpandWidth(bool v) { with([&](auto& g) { g.childForceExpandWidth = v; }); }
    bool childForceExpandHeight() const { return get().childForceExpandHeight; }
    void setChildForceExpandHeight(bool v) { with([&](auto& g) { g.childForceExpandHeight = v; }); }
    bool childScaleWidth() const { return get().childScaleWidth; }
    void setChildScaleWidth(bool v) { with([&](auto& g) { g.childScaleWidth = v; }); }
    bool childScaleHeight() const { return get().childScaleHeight; }
    void setChildScaleHeight(bool v) { with([&](auto& g) { g.childScaleHeight = v; }); }
    float spacing() const { return get().spacing; }
    void setSpacing(float v) { with([&](auto& g) { g.spacing = v; }); }
    kestle::ui::RectOffset padding() const { return get().padding; }
    void setPadding(kestle::ui::RectOffset v) { with([&](auto& g) { g.padding = v; }); }
    kestle::TextAnchor childAlignment() const { return get().childAlignment; }
    void setChildAlignment(kestle::TextAnchor v) { with([&](auto& g) { g.childAlignment = v; }); }

    // A fitter with the width unconstrained and the height at its preferred size.
    kestle::ui::ContentSizeFitter* addContentSizeFitter();
    kestle::ui::ContentSizeFitter* addContentSizeFitter(kestle::ui::FitMode horizontalFit, kestle::ui::FitMode verticalFit);
    // Gives the view a layout element (the caller sets the view's parent).
    kestle::ui::LayoutElement* AddItem(QKAbstractView& view);

private:
    const kestle::ui::HorizontalOrVerticalLayoutGroup& get() const;
    template <class F> void with(F&& f) {
        if (auto* g = layoutGroup_.get()) f(*g);
    }
    int orientation_;
    kestle::Handle<kestle::ui::HorizontalOrVerticalLayoutGroup> layoutGroup_;
};

} // namespace QKSDK::UI::View

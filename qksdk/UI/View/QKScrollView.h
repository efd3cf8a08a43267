// A scroll view: a view group with a scroll rectangle, a masked child "ViewPort"
// stretched over it, and a linear layout as content anchored at the viewport's top
// centre. A vertical view scrolls vertically and its content grows in height; a
// horizontal one scrolls and grows horizontally.
#pragma once
#include "platform/kestle/ui/ScrollRect.h"
#include "qksdk/UI/View/QKLinearLayout.h"
#include "qksdk/UI/View/QKViewGroup.h"

#include <memory>

namespace QKSDK::UI::View {

class QKScrollView : public QKViewGroup {
public:
    explicit QKScrollView(int orientation);

    kestle::ui::ScrollRect* scrollRect() const { return scrollRect_.get(); }
    kestle::GameObject* viewPort() const { return viewPort_.get(); }
    kestle::ui::RectTransform* viewPortTrasform() const;
    kestle::ui::Image* viewPortImage() const { return viewPortImage_.get(); }
    QKLinearLayout& contentLayout() const { return *contentLayout_; }

    // Setting the size applies to the scroll view and its content layout; reading it
    // reads the scroll view.
    void setSizeDelta(glm::vec2 v);
    void setWidth(float w);
    void setHeight(float h);
    // Colours the scroll view's image, the viewport's image and the content's image.
    void setColor(kestle::Color c);
    bool childControlWidth() const { return contentLayout_->childControlWidth(); }
    void setChildControlWidth(bool v) { contentLayout_->setChildControlWidth(v); }
    bool childControlHeight() const { return contentLayout_->childControlHeight(); }
    void setChildControlHeight(bool v) { contentLayout_->setChildControlHeight(v); }
    // Re-parents the view under the content layout.
    void AddItem(QKAbstractView& view);

private:
    kestle::Handle<kestle::ui::ScrollRect> scrollRect_;
    kestle::Handle<kestle::GameObject> viewPort_;
    kestle::Handle<kestle::ui::Image> viewPortImage_;
    std::unique_ptr<QKLinearLayout> contentLayout_;
};

} // namespace QKSDK::UI::View

// A thin separator line.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/ui/Graphic.h"
#include "qksdk/UI/View/QKAbstractView.h"

#include <memory>

namespace QKSDK::UI::View {

class QKSplitView : public QKAbstractView {
public:
    QKSplitView();

    kestle::ui::Image* image() const { return image_.get(); }
    kestle::Color color() const;
    void setColor(kestle::Color c);
    // A black line of width x height under `parent`: for HORIZONTAL at the middle of the
    // parent's left edge, otherwise at the middle of its top edge.
    static std::shared_ptr<QKSplitView> GetNewInstance(kestle::GameObject* parent, int orientation, float width, float height);

private:
    kestle::Handle<kestle::ui::Image> image_;
};

} // namespace QKSDK::UI::View

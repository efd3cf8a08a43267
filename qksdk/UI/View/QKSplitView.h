// A thin separator line.
#pragma once
#include "qksdk/UI/View/QKAbstractView.h"
#include "qksdk/UI/View/QKImageHolder.h"

#include <memory>

namespace QKSDK::UI::View {

class QKSplitView : public QKAbstractView, public QKImageHolder {
public:
    QKSplitView();

    // A black line of width x height under `parent`: for HORIZONTAL at the middle of the
    // parent's left edge, otherwise at the middle of its top edge.
    static std::shared_ptr<QKSplitView> GetNewInstance(kestle::GameObject* parent, int orientation, float width, float height);
};

} // namespace QKSDK::UI::View

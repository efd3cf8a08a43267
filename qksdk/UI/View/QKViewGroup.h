// A view with an image (transparent at first): panels, backgrounds, containers.
#pragma once
#include "qksdk/UI/View/QKAbstractView.h"
#include "qksdk/UI/View/QKImageHolder.h"

#include <string>

namespace QKSDK::UI::View {

class QKViewGroup : public QKAbstractView, public QKImageHolder {
public:
    QKViewGroup() : QKViewGroup("QKViewGroup") {}

protected:
    explicit QKViewGroup(const std::string& className);
};

} // namespace QKSDK::UI::View

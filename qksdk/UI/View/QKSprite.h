// A picture that can be tapped: an image and a button.
#pragma once
#include "qksdk/UI/View/QKAbstractView.h"
#include "qksdk/UI/View/QKClickable.h"
#include "qksdk/UI/View/QKImageHolder.h"

namespace QKSDK::UI::View {

class QKSprite : public QKAbstractView, public QKImageHolder, public QKClickable {
public:
    QKSprite();
};

} // namespace QKSDK::UI::View

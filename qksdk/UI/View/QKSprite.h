// A picture that can be tapped: an image and a button.
#pragma once
#include "platform/kestle/ui/Graphic.h"
#include "qksdk/UI/View/QKAbstractView.h"
#include "qksdk/UI/View/QKClickable.h"

#include <memory>

namespace QKSDK::UI::View {

class QKSprite : public QKAbstractView, public QKClickable {
public:
    QKSprite();

    kestle::ui::Image* image() const { return image_.get(); }
    kestle::Color color() const;
    void setColor(kestle::Color c);
    std::shared_ptr<kestle::ui::Sprite> sprite() const;
    void setSprite(std::shared_ptr<kestle::ui::Sprite> s);

private:
    kestle::Handle<kestle::ui::Image> image_;
};

} // namespace QKSDK::UI::View

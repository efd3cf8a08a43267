// The image of an image-carrying view (view groups, buttons, sprites, split lines):
// its colour and sprite. Reads give white and no sprite once the object is gone.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/ui/Graphic.h"

#include <memory>

namespace QKSDK::UI::View {

class QKImageHolder {
public:
    kestle::ui::Image* image() const { return image_.get(); }
    kestle::Color color() const;
    void setColor(kestle::Color c);
    std::shared_ptr<kestle::ui::Sprite> sprite() const;
    void setSprite(std::shared_ptr<kestle::ui::Sprite> s);

protected:
    kestle::Handle<kestle::ui::Image> image_;
};

} // namespace QKSDK::UI::View

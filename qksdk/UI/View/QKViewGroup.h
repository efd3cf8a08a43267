// A view with an image (transparent at first): panels, backgrounds, containers.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/ui/Graphic.h"
#include "qksdk/UI/View/QKAbstractView.h"

#include <memory>
#include <string>

namespace QKSDK::UI::View {

class QKViewGroup : public QKAbstractView {
public:
    QKViewGroup() : QKViewGroup("QKViewGroup") {}

    kestle::ui::Image* image() const { return image_.get(); }
    kestle::Color color() const;
    void setColor(kestle::Color c);
    std::shared_ptr<kestle::ui::Sprite> sprite() const;
    void setSprite(std::shared_ptr<kestle::ui::Sprite> s);

protected:
    explicit QKViewGroup(const std::string& className);
    kestle::Handle<kestle::ui::Image> image_;
};

} // namespace QKSDK::UI::View

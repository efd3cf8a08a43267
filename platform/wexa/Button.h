// A button: a component with a title (its child "title"), an icon (its child "icon"),
// a mode and a selected state. Check buttons toggle on click, radio buttons select
// themselves and may drive a controller page. When the item has a controller named
// "button", its pages "up", "down", "over", "selectedOver", "disabled" and
// "selectedDisabled" follow the button's state.
#pragma once
#include "platform/wexa/Component.h"

#include <memory>
#include <string>

namespace wexa {

class Text;
class Loader;
class Controller;

enum class ButtonMode { Common, Check, Radio };

class Button : public Component {
public:
    Button();

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t);
    const std::string& icon() const { return icon_; }
    void setIcon(const std::string& url);
    bool selected() const { return selected_; }
    void setSelected(bool s);
    ButtonMode mode() const { return mode_; }
    void setMode(ButtonMode m) { mode_ = m; }
    void setGrayed(bool g) override;
    bool changeStateOnClick() const { return changeStateOnClick_; }
    void setChangeStateOnClick(bool c) { changeStateOnClick_ = c; }

    // A radio button selected by a click selects `page` of `c`, and follows it.
    void setRelatedController(Controller* c, const std::string& page);
    Controller* relatedController() const { return related_.lock().get(); }

    Text* titleNode() const;
    Loader* iconNode() const;
    bool isDown() const { return down_; }

    // Called when the content from the package is in place.
    void setupFromItem();

protected:
    void handleEvent(EventContext& ctx) override;

private:
    void setState(const char* page);
    void updateState();
    std::string title_, icon_;
    bool selected_ = false, down_ = false, over_ = false;
    ButtonMode mode_ = ButtonMode::Common;
    bool changeStateOnClick_ = true;
    std::weak_ptr<Controller> related_;
    std::string relatedPage_;
    int relatedListener_ = 0;
};

} // namespace wexa

/*
 * Pointer events and setter calls change the down, over, selected and grayed states, and
 * updateState() then turns them into one page of the "button" controller. Selection is also tied
 * to an optional related controller in both directions: selecting the button pushes the related
 * page, and a change listener brings a radio button in line with the page.
 */
#include "platform/wexa/Button.h"

#include "platform/wexa/Controller.h"
#include "platform/wexa/Loader.h"
#include "platform/wexa/Text.h"

namespace wexa {

Button::Button() { setOpaque(true); }

Text* Button::titleNode() const { return dynamic_cast<Text*>(getChild("title")); }
Loader* Button::iconNode() const { return dynamic_cast<Loader*>(getChild("icon")); }

void Button::setTitle(const std::string& t) {
    title_ = t;
    if (auto* n = titleNode()) n->setText(t);
}

void Button::setIcon(const std::string& url) {
    icon_ = url;
    if (auto* n = iconNode()) n->setUrl(url);
}

void Button::setupFromItem() {
    // A title or icon already set from code wins; only an empty one is read from the child.
    if (auto* n = titleNode(); n && title_.empty()) title_ = n->text();
    if (auto* n = iconNode(); n && icon_.empty()) icon_ = n->url();
    updateState();
}

void Button::setSelected(bool s) {
    if (mode_ == ButtonMode::Common || selected_ == s) return;
    selected_ = s;
    updateState();
    // selected_ is already updated here, so the listener that this page change triggers finds
    // nothing left to change.
    if (auto c = related_.lock(); c && selected_ && !relatedPage_.empty()) c->setSelectedPage(relatedPage_);
}

void Button::setGrayed(bool g) {
    Component::setGrayed(g);
    updateState();
}

void Button::setRelatedController(Controller* c, const std::string& page) {
    // A listener id means something only to the controller that issued it, so it is removed before
    // related_ is replaced. Ids start at 1, so 0 stands for no listener.
    if (auto old = related_.lock(); old && relatedListener_) old->removeListener(relatedListener_);
    related_.reset();
    relatedPage_ = page;
    relatedListener_ = 0;
    if (!c) return;
    related_ = c->weak_from_this();
    // The controller can outlive the button, so the listener must lock this weak pointer before it
    // touches any member through this.
    std::weak_ptr<kestle::Object> alive = weak_from_this();
    relatedListener_ = c->onChanged([this, alive](Controller& ctl) {
        auto self = alive.lock();
        if (!self || isDisposed()) return;
        if (mode_ == ButtonMode::Radio) {
            bool want = ctl.selectedPage() == relatedPage_;
            if (want != selected_) {
                selected_ = want;
                updateState();
            }
        }
    });
}

void Button::setState(const char* page) {
    if (auto* c = getController("button")) {
        // Missing hover pages fall back to "down" or "up"; any other missing page leaves the
        // current one.
        if (c->pageIndex(page) >= 0) c->setSelectedPage(page);
        else if (std::string(page) == "selectedOver") c->setSelectedPage("down");
        else if (std::string(page) == "over") c->setSelectedPage("up");
    }
}

void Button::updateState() {
    // Grayed outranks pressed and selected, which outrank hover. Pressed and hovered but not
    // selected gives "down".
    if (grayed()) setState(selected_ ? "selectedDisabled" : "disabled");
    else if (down_ || selected_) setState(over_ && selected_ ? "selectedOver" : "down");
    else setState(over_ ? "over" : "up");
}

void Button::handleEvent(EventContext& ctx) {
    if (ctx.sender != this) return;
    switch (ctx.type) {
    case EventType::TouchBegin:
        down_ = true;
        updateState();
        break;
    case EventType::TouchEnd:
        down_ = false;
        updateState();
        break;
    case EventType::RollOver:
        over_ = true;
        updateState();
        break;
    case EventType::RollOut:
        over_ = false;
        // Only TouchBegin sets down_, so coming back with the pointer still held does not restore
        // the pressed state.
        down_ = false;
        updateState();
        break;
    case EventType::Click:
        if (!changeStateOnClick_) break;
        if (mode_ == ButtonMode::Check) {
            setSelected(!selected_);
            emit(EventType::Changed);
        } else if (mode_ == ButtonMode::Radio && !selected_) {
            // State changes before Changed is raised, so listeners read the new value. Clicking a
            // radio button that is already selected raises nothing.
            setSelected(true);
            emit(EventType::Changed);
        }
        break;
    default: break;
    }
}

} // namespace wexa

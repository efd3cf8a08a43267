/*
 * Keeps a list of options and a chosen index, and builds the pop-up list from scratch each time it
 * opens. Changes to the options or the index refresh the caption. A tap on an item goes through
 * setValue(), which tells listeners, and then hide(), which destroys the list. A list already open
 * is not rebuilt when the options change.
 */
#include "platform/kestle/ui/Dropdown.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"

#include <algorithm>

namespace kestle::ui {

void Dropdown::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // A shorter list pulls the index back, 5 becoming 2 with three options, and listeners are not
    // told. The inner max keeps the upper bound at 0 for an empty list.
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    refreshCaption();
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    refreshCaption();
}

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
    refreshCaption();
}

void Dropdown::setValueWithoutNotify(int v) {
    value_ = std::clamp(v, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    refreshCaption();
}

void Dropdown::setValue(int v) {
    int old = value_;
    setValueWithoutNotify(v);
    // Compared after clamping, so asking for an index past the end while the last option is chosen
    // stays silent.
    if (value_ != old) onValueChanged.invoke(value_);
}

void Dropdown::refreshCaption() {
    if (auto* t = captionText.get())
        t->text = value_ < static_cast<int>(options_.size()) ? options_[static_cast<std::size_t>(value_)] : "";
}

void Dropdown::show() {
    if (isExpanded() || !isActiveAndEnabled() || !isInteractable()) return;
    // The list hangs below the dropdown, one button per option, and is drawn on top of
    // what follows it in the hierarchy by being the dropdown's last child.
    auto* list = GameObject::create("Dropdown List", &gameObject());
    list_ = Handle<GameObject>(list);
    auto& lrt = rectOf(*list);
    float width = rectOf(gameObject()).rect().width;
    // Anchored to the dropdown's bottom edge with the pivot at its own top, the list hangs down
    // from there; a zero width delta gives it the dropdown's width.
    lrt.setAnchors({0, 0}, {1, 0});
    lrt.setPivot({0.5f, 1});
    lrt.setSizeDelta({0, itemHeight * static_cast<float>(options_.size())});
    lrt.setAnchoredPosition({0, 0});
    for (std::size_t i = 0; i < options_.size(); ++i) {
        auto* item = GameObject::create("Item " + std::to_string(i) + ": " + options_[i], list);
        auto& rt = rectOf(*item);
        rt.setAnchors({0, 1}, {0, 1});
        rt.setPivot({0, 1});
        rt.setSizeDelta({width, itemHeight});
        // Items stack downwards from the list's top: at a height of 60 the third one sits at -120.
        rt.setAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
        item->addComponent<Image>();
        auto* label = GameObject::create("Item Label", item);
        auto& lr = rectOf(*label);
        lr.setAnchors({0, 0}, {1, 1});
        lr.setSizeDelta({0, 0});
        auto* text = label->addComponent<Text>();
        text->text = options_[i];
        // The label covers the whole item, so it must let the pointer through to the button's
        // image.
        text->raycastTarget = false;
        auto* b = item->addComponent<Button>();
        int index = static_cast<int>(i);
        // A handle instead of a bare this, so a tap that comes after the dropdown is gone does
        // nothing.
        Handle<Dropdown> self(this);
        b->onClick.addListener([self, index] {
            if (auto* d = self.get()) {
                d->setValue(index);
                d->hide();
            }
        });
    }
}

void Dropdown::hide() {
    if (auto* l = list_.get()) destroy(l);
    // Clearing the handle makes isExpanded() false at once, so show() can build a new list.
    list_.reset();
}

void Dropdown::onPointerClick(PointerEventData&) {
    if (isExpanded()) hide();
    else show();
}

KESTLE_COMPONENT(Dropdown) {
    c.base<Selectable>();
    c.field("captionText", &Dropdown::captionText);
    c.field("itemHeight", &Dropdown::itemHeight);
    c.property<std::vector<std::string>>("options", &Dropdown::options, &Dropdown::setOptionList);
    // Setting the value this way does not notify listeners. It is clamped to the options present
    // at that moment, so they need to be set first.
    c.property<int>("value", &Dropdown::value, &Dropdown::setValueWithoutNotify);
}

} // namespace kestle::ui

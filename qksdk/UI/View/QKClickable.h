// The click listener of a button-like view (QKButton, QKSprite): setting a listener
// adds it to the button's click event and remembers it as the last one set; each
// listener keeps an id to remove it by.
#pragma once
#include "platform/kestle/Object.h"
#include "platform/kestle/ui/Selectable.h"

#include <functional>

namespace QKSDK::UI::View {

class QKClickable {
public:
    using Listener = std::function<void()>;
    using ListenerId = kestle::ui::UiEvent<>::Id;

    const Listener& clickListener() const { return last_; }
    // Adds the listener (earlier ones stay) and returns its id.
    ListenerId setClickListener(Listener l);
    bool removeListener(ListenerId id);
    void removeAllLisenter();
    kestle::ui::Button* button() const { return button_.get(); }

protected:
    kestle::Handle<kestle::ui::Button> button_;
    Listener last_;
};

} // namespace QKSDK::UI::View

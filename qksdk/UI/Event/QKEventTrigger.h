// An event trigger that also reports selection and deselection to two callbacks, each
// given the event's selected object, after the trigger's own handling.
#pragma once
#include "platform/kestle/GameObject.h"
#include "platform/kestle/ui/EventTrigger.h"

#include <functional>

namespace QKSDK::UI::Event {

class QKEventTrigger : public kestle::ui::EventTrigger {
public:
    using Callback = std::function<void(kestle::GameObject*)>;
    Callback onSelectCallback;
    Callback onDeselectCallback;

    void onSelect(kestle::ui::PointerEventData& e) override;
    void onDeselect(kestle::ui::PointerEventData& e) override;
};

} // namespace QKSDK::UI::Event

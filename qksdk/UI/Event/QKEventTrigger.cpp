/*
 * Forwards selection changes to plain callbacks: each override runs the base handler first, then
 * calls its own callback, or nothing when none is set.
 */
#include "qksdk/UI/Event/QKEventTrigger.h"

#include "platform/kestle/ComponentRegistry.h"

namespace QKSDK::UI::Event {

void QKEventTrigger::onSelect(kestle::ui::PointerEventData& e) {
    EventTrigger::onSelect(e);
    if (onSelectCallback) onSelectCallback(e.selectedObject);
}

void QKEventTrigger::onDeselect(kestle::ui::PointerEventData& e) {
    EventTrigger::onDeselect(e);
    if (onDeselectCallback) onDeselectCallback(e.selectedObject);
}

KESTLE_COMPONENT(QKEventTrigger) {}

} // namespace QKSDK::UI::Event

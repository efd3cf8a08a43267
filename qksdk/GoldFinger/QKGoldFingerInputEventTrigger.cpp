/*
 * Reports a selected input field to the debug panel's manager and passes select and deselect
 * events on to the base trigger.
 */
#include "qksdk/GoldFinger/QKGoldFingerInputEventTrigger.h"
#if HOLE_DEBUG_TOOLS

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "qksdk/GoldFinger/QKGoldFingerManager.h"
#include "qksdk/Tools/QKLog.h"

namespace QKSDK::GoldFinger {

void QKGoldFingerInputEventTrigger::onSelect(kestle::ui::PointerEventData& e) {
    Tools::QKLog::logInfo(TAG, "onSelect:" + gameObject().name());
    // Attached before the base call, so listeners run by the base find the field already attached.
    QKGoldFingerManager::AttachFocusedInput(&gameObject());
    EventTrigger::onSelect(e);
}

void QKGoldFingerInputEventTrigger::onDeselect(kestle::ui::PointerEventData& e) {
    Tools::QKLog::logInfo(TAG, "onDeselect:" + gameObject().name());
    // There is no detach here: losing the selection leaves the field attached.
    EventTrigger::onDeselect(e);
}

KESTLE_COMPONENT(QKGoldFingerInputEventTrigger) {}

} // namespace QKSDK::GoldFinger
#endif

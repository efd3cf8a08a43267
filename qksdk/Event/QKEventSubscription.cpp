/*
 * Registers listeners on the shared bus and remembers each name with its wrapper, so that clear
 * can find the matching records and take them off.
 */
#include "qksdk/Event/QKEventSubscription.h"

#include "qksdk/Event/QKSDKEventDispatcher.h"

namespace QKSDK::Event {

bool QKEventSubscription::add(const std::string& eventName, int priority, QKEvent::CallBack callback) {
    // Each call makes a new wrapper, so adding the same function twice gives two registrations.
    auto wrapper = QKEvent::makeCallBack(std::move(callback));
    if (!QKSDKEventDispatcher::getInstance().addEventListener(eventName, priority, wrapper)) return false;
    entries_.emplace_back(eventName, std::move(wrapper));
    return true;
}

void QKEventSubscription::clear() {
    auto& bus = QKSDKEventDispatcher::getInstance();
    for (const auto& [name, wrapper] : entries_) {
        // The bus hands out a copy of its list, so removing records does not disturb this loop.
        for (const auto& record : bus.listeners(name))
            if (record->callBack == wrapper) bus.removeEventListener(name, record);
    }
    entries_.clear();
}

} // namespace QKSDK::Event

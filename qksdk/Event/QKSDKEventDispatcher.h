// QKSDKEventDispatcher: the in-process SDK's event bus.
//
//   auto cb = QKEvent::makeCallBack([](QKEvent& e) { ...; e.stopDispatch(); });
//   QKSDKEventDispatcher::getInstance().addEventListener("/c/openAdv", 1000, cb);
//   bool taken = QKSDKEventDispatcher::getInstance().dispatchEvent("/c/openAdv", data);
//
// Listeners run in descending priority (equal priorities in registration order) before
// dispatchEvent returns; a listener may stop the rest of the dispatch. dispatchEvent
// tells whether any listener ran, which is how the SDK spots commands nobody handles.
// A listener that throws is logged and counted as having run; the rest of the dispatch
// goes on, so one faulty feature cannot cut the others off the bus.
#pragma once
#include "qksdk/Event/QKEvent.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace QKSDK::Event {

class QKSDKEventDispatcher {
public:
    static inline const std::string TAG = "QKSDKEventDispatcher";
    using ListenerPtr = std::shared_ptr<QKEventListener>;
    using ListenerList = std::vector<ListenerPtr>;

    static QKSDKEventDispatcher& getInstance();

    bool addListener(const std::string& eventName, int priority, const QKEvent::CallBackPtr& listener, bool dispatchOnce);
    bool addEventListener(const std::string& eventName, int priority, const QKEvent::CallBackPtr& listener) {
        return addListener(eventName, priority, listener, false);
    }
    bool addOnceEventListener(const std::string& eventName, int priority, const QKEvent::CallBackPtr& listener) {
        return addListener(eventName, priority, listener, true);
    }

    bool dispatchEvent(const std::string& eventName, nlohmann::ordered_json param = nullptr);
    bool dispatchEvent(QKEvent& event) { return executeEvent(event); }
    // The event's return value, or nothing when the name has no listeners.
    std::optional<QKEvent::Object> dispatchWithReturn(const std::string& eventName, nlohmann::ordered_json data = nullptr);

    // Removes one registration record (by identity); see the table with listeners().
    bool removeEventListener(const std::string& eventName, const ListenerPtr& record);
    bool removeEvent(const std::string& eventName);
    bool hasEvent(const std::string& eventName) const;

    // The current registrations of a name, in call order.
    ListenerList listeners(const std::string& eventName) const;

    // Test support: drops every registration.
    void reset() { eventTable_.clear(); }

private:
    QKSDKEventDispatcher() = default;
    bool executeEvent(QKEvent& event);

    // Lists are shared so that a dispatch keeps walking its own list even when a
    // listener replaces or removes the table's entry.
    std::map<std::string, std::shared_ptr<ListenerList>> eventTable_;
};

} // namespace QKSDK::Event

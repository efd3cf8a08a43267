// QKEventSubscription: the listeners one SDK object registered on the SDK event bus,
// removed again when the object goes. The bus keeps its listeners for ever, so an
// object that captures itself in a listener owns one of these as a member:
//
//   subs_.add(QKCmd::CMD_OPEN_JUMP, QKEvent::PRIORITY_ONE, [this](QKEvent& e) { OnCmdOpenJump(e); });
//
// Once the subscription is destroyed (or cleared) no listener it added runs again, and
// a command it answered counts as unanswered for the bus. Main thread only, like the bus.
#pragma once
#include "qksdk/Event/QKEvent.h"

#include <string>
#include <utility>
#include <vector>

namespace QKSDK::Event {

class QKEventSubscription {
public:
    QKEventSubscription() = default;
    QKEventSubscription(const QKEventSubscription&) = delete;
    QKEventSubscription& operator=(const QKEventSubscription&) = delete;
    ~QKEventSubscription() { clear(); }

    // Registers a permanent listener; false when the bus refused it (logged there).
    bool add(const std::string& eventName, int priority, QKEvent::CallBack callback);
    // Removes every listener added here.
    void clear();

private:
    std::vector<std::pair<std::string, QKEvent::CallBackPtr>> entries_;
};

} // namespace QKSDK::Event

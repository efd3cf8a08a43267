/*
 * Keeps one list of registration records per event name, sorted by descending priority. A dispatch
 * walks that list, then puts a new list without the spent one-shot records in the table, or drops
 * the name when none are left. Only the creation of the single instance is locked; the table is
 * not, so callers must stay on one thread.
 */
#include "qksdk/Event/QKSDKEventDispatcher.h"

#include "qksdk/Tools/QKLog.h"

#include <atomic>
#include <exception>

namespace QKSDK::Event {

using Tools::QKLog;

QKSDKEventDispatcher& QKSDKEventDispatcher::getInstance() {
    // Created under a lock on first use, then read without it.
    static std::atomic<QKSDKEventDispatcher*> instance{nullptr};
    static std::mutex syncLock;
    auto* p = instance.load(std::memory_order_acquire);
    if (!p) {
        std::lock_guard lk(syncLock);
        // Read again under the lock, or two threads that both saw null would each create a bus.
        // The release store below pairs with the acquire load above, so a thread that sees the
        // pointer also sees the finished object.
        p = instance.load(std::memory_order_relaxed);
        if (!p) {
            p = new QKSDKEventDispatcher(); // process-wide, never released
            instance.store(p, std::memory_order_release);
        }
    }
    return *p;
}

bool QKSDKEventDispatcher::addListener(const std::string& eventName, int priority,
                                       const QKEvent::CallBackPtr& listener, bool dispatchOnce) {
    // Zero is refused as well, and both PRIORITY_NONE and PRIORITY_DISABLE fall under this test.
    if (priority <= 0) {
        QKLog::logWarning(TAG, "事件优先级必须为大于0的整数," + eventName + "优先级" + std::to_string(priority) +
                                   "不符合规范,事件将无法注册。");
        return false;
    }
    auto& slot = eventTable_[eventName];
    if (!slot) slot = std::make_shared<ListenerList>();
    auto& list = *slot;
    std::optional<size_t> insertAt;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->callBack == listener) {
            QKLog::logWarning(TAG, "相同事件" + eventName + "，不重复注册");
            return false;
        }
        // The first lower priority marks the place: in a list 5, 3, 3, 1 a new 3 goes before the
        // 1, behind its equals. The loop still runs to the end, since the same wrapper may stand
        // behind that place.
        if (!insertAt && list[i]->priority < priority) insertAt = i;
    }
    auto record = std::make_shared<QKEventListener>(QKEventListener{eventName, priority, listener, false, dispatchOnce});
    if (insertAt) list.insert(list.begin() + static_cast<long>(*insertAt), record);
    else list.push_back(record);
    return true;
}

bool QKSDKEventDispatcher::dispatchEvent(const std::string& eventName, nlohmann::ordered_json param) {
    QKEvent e(eventName, std::move(param));
    return executeEvent(e);
}

std::optional<QKEvent::Object> QKSDKEventDispatcher::dispatchWithReturn(const std::string& eventName,
                                                                        nlohmann::ordered_json data) {
    QKEvent e(eventName, std::move(data));
    // No value means nobody is registered. Listeners that ran without setting a value give an
    // empty any instead, so a caller has to test both.
    if (!hasEvent(eventName)) return std::nullopt;
    executeEvent(e);
    return e.getReturnValue();
}

bool QKSDKEventDispatcher::executeEvent(QKEvent& event) {
    auto it = eventTable_.find(event.eventName());
    if (it == eventTable_.end() || !it->second || it->second->empty()) return false;
    std::shared_ptr<ListenerList> list = it->second;
    bool called = false;
    // The length is re-read on every step: listeners added behind the current one
    // during this dispatch run in it.
    for (size_t i = 0; i < list->size(); ++i) {
        // The copied pointer keeps the record alive while its callback runs, even if the callback
        // removes it.
        ListenerPtr entry = (*list)[i];
        if (entry->isCall) continue;
        // Marked before the call, so a listener that dispatches the same event again is not run a
        // second time.
        if (entry->bOnce) entry->isCall = true;
        if (entry->callBack) {
            // A wrapper around an empty function counts as called; a record with a null wrapper
            // does not.
            called = true;
            try {
                entry->callBack->onCall(event);
            } catch (const std::exception& ex) {
                QKLog::logError(TAG, "listener of " + event.eventName() + " failed: " + ex.what());
            } catch (...) {
                QKLog::logError(TAG, "listener of " + event.eventName() + " failed");
            }
        }
        // Tested after the call, so an event that arrives with the flag already set still reaches
        // one listener.
        if (event.isStopDispacth) break;
    }
    // One-shot records that a stopped dispatch did not reach are still unmarked and stay
    // registered.
    auto kept = std::make_shared<ListenerList>();
    for (auto& entry : *list)
        if (!entry->isCall) kept->push_back(entry);
    if (!kept->empty()) eventTable_[event.eventName()] = kept;
    else eventTable_.erase(event.eventName());
    return called;
}

bool QKSDKEventDispatcher::removeEventListener(const std::string& eventName, const ListenerPtr& record) {
    auto it = eventTable_.find(eventName);
    if (it == eventTable_.end() || !it->second || it->second->empty()) return false;
    auto& list = *it->second;
    std::erase(list, record);
    if (list.empty()) eventTable_.erase(it);
    // True says that the name had listeners, not that this record was among them.
    return true;
}

bool QKSDKEventDispatcher::removeEvent(const std::string& eventName) { return eventTable_.erase(eventName) > 0; }

bool QKSDKEventDispatcher::hasEvent(const std::string& eventName) const {
    auto it = eventTable_.find(eventName);
    return it != eventTable_.end() && it->second && !it->second->empty();
}

QKSDKEventDispatcher::ListenerList QKSDKEventDispatcher::listeners(const std::string& eventName) const {
    auto it = eventTable_.find(eventName);
    // The list is a copy but its records are shared with the table, which is what lets a caller
    // hand one back to removeEventListener.
    return it == eventTable_.end() || !it->second ? ListenerList{} : *it->second;
}

} // namespace QKSDK::Event

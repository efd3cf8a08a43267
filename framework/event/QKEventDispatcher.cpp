// Message bus: registration, lazy unlinking of dead registrations, immediate delivery
// and the double-buffered post queue.
#include "framework/event/QKEventDispatcher.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>
#include <typeinfo>

#include "platform/kestle/Log.h"

namespace {

// Falls back to the mangled name when the ABI call fails. The returned buffer is malloc'd, so it
// is copied into the string and then freed; freeing null is harmless.
std::string demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string s = (status == 0 && out) ? out : name;
    std::free(out);
    return s;
}

// Text of the exception being handled: its type and message.
std::string currentExceptionText() {
    // Rethrows the exception in flight to sort it by type, so call this only from inside a catch
    // block; with nothing being handled, a bare throw terminates the program.
    try {
        throw;
    } catch (const std::exception& e) {
        return demangle(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        const std::type_info* t = abi::__cxa_current_exception_type();
        return t ? demangle(t->name()) : std::string("unknown exception");
    }
}

std::unique_ptr<QKEventDispatcher::Dispatcher>& instanceSlot() {
    static std::unique_ptr<QKEventDispatcher::Dispatcher> d;
    return d;
}

} // namespace

QKEventDispatcher::Dispatcher& QKEventDispatcher::dispatcher() {
    auto& d = instanceSlot();
    // The shared bus is built with isSync true and so takes no locks: registering, posting and
    // pumping all have to happen on one thread.
    if (!d) d = std::make_unique<Dispatcher>(true);
    return *d;
}

// Destroys the old Dispatcher, so a reference taken earlier from dispatcher() must not be used
// afterwards, and no delivery may be running.
void QKEventDispatcher::reset() { instanceSlot() = std::make_unique<Dispatcher>(true); }

using Dispatcher = QKEventDispatcher::Dispatcher;

Dispatcher::Dispatcher(bool isSync_) : isSync(isSync_) {}

void Dispatcher::RegisterEvent(const std::string& eventId, IEventListener* listener, IEventHander handler) {
    if (!listener || !handler) {
        kestle::Log::error("QKEventDispatcher RegisterEvent " + eventId + ": no listener or handler, ignored");
        return;
    }
    std::optional<std::lock_guard<std::recursive_mutex>> g;
    // Locks only when not isSync; the optional releases at scope exit. The mutex is recursive
    // because a handler may register or remove listeners while its own delivery already holds it.
    if (!isSync) g.emplace(m_ListenersLock);
    _RegisterEvent(eventId, listener, std::move(handler));
}

void Dispatcher::RegisterCommonEvent(const std::string& eventId, IEventHander handler) {
    RegisterEvent(eventId, &Instance, std::move(handler));
}

void Dispatcher::RemoveEvent(IEventListener* listener) {
    std::optional<std::lock_guard<std::recursive_mutex>> g;
    if (!isSync) g.emplace(m_ListenersLock);
    _RemoveEvent(listener);
}

void Dispatcher::RemoveCommonEvent() { RemoveEvent(&Instance); }

void Dispatcher::_RegisterEvent(const std::string& eventId, IEventListener* listener, IEventHander handler) {
    auto& list = m_EventListeners[eventId];
    if (!list) list = std::make_shared<NodeList>();
    auto node = std::make_shared<EventNode>();
    node->listener = listener;
    // The weak token lets HandleEvent detect a freed listener without touching the raw pointer.
    node->listenerLife = listener->listenerLifeToken();
    node->handler = std::move(handler);
    list->nodes.push_back(std::move(node));
}

void Dispatcher::_RemoveEvent(IEventListener* listener) {
    for (auto& [id, list] : m_EventListeners) {
        for (auto& node : list->nodes) {
            if (node->listener == listener) {
                // Marks only: a delivery may be walking this vector, so HandleEvent does the
                // unlinking. The node is skipped from now on, even by a walk already under way.
                node->stoped = true;
                list->dirty = true;
                break; // only the first registration per message
            }
        }
    }
}

void Dispatcher::DispatchEvent(std::string_view eventId, std::any data) {
    std::optional<std::lock_guard<std::mutex>> g;
    if (!isSync) g.emplace(m_LockObject);
    auto name = m_Names.find(eventId);
    // Elements of an unordered_set keep their address when it rehashes and nothing erases from
    // m_Names, so the queued pointer stays valid until delivery.
    if (name == m_Names.end()) name = m_Names.emplace(eventId).first;
    m_Events.enqueue(Posted(&*name, std::move(data)));
}

void Dispatcher::DispatchEventImm(std::string_view eventId, const std::any& data) {
    std::optional<std::lock_guard<std::recursive_mutex>> g;
    if (!isSync) g.emplace(m_ListenersLock);
    HandleEvent(eventId, data);
}

int Dispatcher::pendingCount() const {
    std::optional<std::lock_guard<std::mutex>> g;
    if (!isSync) g.emplace(m_LockObject);
    return m_Events.size();
}

void Dispatcher::SwitchEvents() {
    std::optional<std::lock_guard<std::mutex>> g;
    if (!isSync) g.emplace(m_LockObject);
    std::swap(m_Events, m_EventsMid);
}

void Dispatcher::Update() {
    // A nested pump would swap m_EventsMid back into the posting role while the outer loop is
    // still draining it.
    if (pumping_) {
        kestle::Log::error("QKEventDispatcher Update called from inside a delivery, ignored");
        return;
    }
    pumping_ = true;
    // Example: two posted messages move to m_EventsMid; a third posted by a handler lands in
    // m_Events and waits for the next Update, so handlers that repost cannot keep this loop
    // running forever.
    SwitchEvents();
    while (m_EventsMid.size() > 0) {
        Posted msg = m_EventsMid.dequeue();
        std::optional<std::lock_guard<std::recursive_mutex>> g;
        if (!isSync) g.emplace(m_ListenersLock);
        if (msg.first) HandleEvent(*msg.first, msg.second);
    }
    pumping_ = false;
}

void Dispatcher::HandleEvent(std::string_view eventId, const std::any& data) {
    auto it = m_EventListeners.find(eventId);
    if (it == m_EventListeners.end()) return;
    std::shared_ptr<NodeList> list = it->second; // stays alive even if the map changes

    // Nodes are unlinked only when the outermost delivery of this message ends, so a
    // nested immediate delivery of the same message never pulls a node from under the
    // outer walk. Nodes appended by handlers are reached in this same walk.
    ++list->walking;
    for (size_t i = 0; i < list->nodes.size(); ++i) {
        // Nodes stay alive until the outermost walk ends, so a plain pointer is safe
        // even when a handler appends (and the vector reallocates).
        EventNode* node = list->nodes[i].get();
        if (node->stoped) {
            list->dirty = true;
            continue;
        }
        try {
            // The token is tested first, since calling isListenerValid() on a freed listener would
            // be undefined behaviour. If the check or the handler throws, the node stays
            // registered.
            if (node->listenerLife.expired() || !node->listener->isListenerValid()) {
                node->stoped = true;
                list->dirty = true;
                continue;
            }
            node->handler(data);
        } catch (...) {
            kestle::Log::error("QKEventDispatcher HandleEvent \"" + std::string(eventId) + "\" error: " + currentExceptionText());
        }
    }
    // Example: when a handler redelivers its own message, walking goes 1, 2 and back to 1, so the
    // inner call leaves the nodes alone; the outer one reaches 0 and unlinks.
    if (--list->walking == 0 && list->dirty) {
        auto& nodes = list->nodes;
        for (auto& n : nodes) {
            if (n->stoped) {
                n->listener = nullptr;
                n->handler = nullptr;
            }
        }
        nodes.erase(std::remove_if(nodes.begin(), nodes.end(), [](const auto& n) { return n->stoped; }), nodes.end());
        list->dirty = false;
    }
}

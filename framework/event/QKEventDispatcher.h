// The game's message bus: a process-wide static facade over one Dispatcher.
//
//   QKEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& d) {...});
//   QKEventDispatcher::DispatchEvent(BASE_MSG::RES_LOAD_PROGRESS, 0.5f); // at the next pump
//   QKEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_TIP, std::string("..."));  // now
//
// Listeners are called in registration order. At every delivery each registration's
// listener is asked isListenerValid(); an invalid (or freed) listener is dropped and
// unlinked. The pump (Update) runs once per frame, driven by Main only; messages posted
// while it runs wait for the next pump. A handler that throws is logged and the other
// listeners of that delivery are still called, so one faulty screen cannot swallow a
// reward message meant for another.
//
// Payloads travel as std::any (empty = no payload); read them with std::any_cast.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/event/GQueue.h"
#include "framework/event/IEventListener.h"

class QKEventDispatcher {
public:
    class Dispatcher {
    public:
        using IEventHander = std::function<void(const std::any& data)>;

        // One registration. A stoped node is dead and is unlinked at the next delivery
        // of its message.
        struct EventNode {
            bool stoped = false;
            IEventListener* listener = nullptr;
            std::weak_ptr<const void> listenerLife;
            IEventHander handler;
        };

        // The shared always-valid listener of registrations without an owner.
        class CommonLisener : public IEventListener {
        public:
            bool isListenerValid() override { return true; }
        };

        explicit Dispatcher(bool isSync);
        Dispatcher(const Dispatcher&) = delete;
        Dispatcher& operator=(const Dispatcher&) = delete;

        void RegisterEvent(const std::string& eventId, IEventListener* listener, IEventHander handler);
        void RegisterCommonEvent(const std::string& eventId, IEventHander handler);
        // Marks, per message, the first registration of `listener` as removed.
        void RemoveEvent(IEventListener* listener);
        void RemoveCommonEvent();
        void DispatchEvent(std::string_view eventId, std::any data = {});
        void DispatchEventImm(std::string_view eventId, const std::any& data = {});
        void Update();

        // Messages waiting for the next pump.
        int pendingCount() const;

        CommonLisener Instance;

    private:
        struct NodeList {
            std::vector<std::shared_ptr<EventNode>> nodes;
            int walking = 0;    // deliveries of this message in progress (nesting)
            bool dirty = false; // holds stoped nodes to unlink
        };
        // A posted message names its id by the one copy of that id kept in m_Names, so
        // posting an id seen before allocates nothing.
        using Posted = std::pair<const std::string*, std::any>;
        // Lets the maps and the set below be searched with a string_view.
        struct NameHash {
            using is_transparent = void;
            size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
        };

        void _RegisterEvent(const std::string& eventId, IEventListener* listener, IEventHander handler);
        void _RemoveEvent(IEventListener* listener);
        void HandleEvent(std::string_view eventId, const std::any& data);
        void SwitchEvents();

        mutable std::mutex m_LockObject;        // queues, when not isSync
        std::recursive_mutex m_ListenersLock;   // listener map, when not isSync
        GQueue<Posted> m_Events;
        GQueue<Posted> m_EventsMid;
        std::unordered_set<std::string, NameHash, std::equal_to<>> m_Names; // under m_LockObject
        std::unordered_map<std::string, std::shared_ptr<NodeList>, NameHash, std::equal_to<>> m_EventListeners;
        bool isSync;
        bool pumping_ = false;
    };

    using IEventHander = Dispatcher::IEventHander;

    static void RegisterEvent(const std::string& eventId, IEventListener* listener, IEventHander handler) {
        dispatcher().RegisterEvent(eventId, listener, std::move(handler));
    }
    // A registration without owner; it lives for the whole process.
    static void RegisterCommonEvent(const std::string& eventId, IEventHander handler) {
        dispatcher().RegisterCommonEvent(eventId, std::move(handler));
    }
    static void RemoveEvent(IEventListener* listener) { dispatcher().RemoveEvent(listener); }
    static void RemoveCommonEvent() { dispatcher().RemoveCommonEvent(); }
    static void DispatchEvent(std::string_view eventId, std::any data = {}) {
        dispatcher().DispatchEvent(eventId, std::move(data));
    }
    static void DispatchEventImm(std::string_view eventId, const std::any& data = {}) {
        dispatcher().DispatchEventImm(eventId, data);
    }
    // The pump: called once per frame by Main and by nothing else.
    static void Update() { dispatcher().Update(); }

    static Dispatcher& dispatcher();
    // Tests: a fresh bus with no registrations and nothing queued.
    static void reset();
};

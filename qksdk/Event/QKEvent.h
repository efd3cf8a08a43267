// QKEvent: one event on the in-process SDK's event bus, with its stop flag and an
// optional return value; QKEventCallBack: the listener wrapper whose identity is the
// registration (the same wrapper cannot be registered twice under one name).
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace QKSDK::Event {

class QKEvent {
public:
    using Object = std::any;
    using CallBack = std::function<void(QKEvent&)>;

    class QKEventCallBack {
    public:
        explicit QKEventCallBack(CallBack fn) : fn_(std::move(fn)) {}
        void onCall(QKEvent& e) const {
            if (fn_) fn_(e);
        }
        explicit operator bool() const { return static_cast<bool>(fn_); }

    private:
        CallBack fn_;
    };
    using CallBackPtr = std::shared_ptr<QKEventCallBack>;
    static CallBackPtr makeCallBack(CallBack fn) { return std::make_shared<QKEventCallBack>(std::move(fn)); }

    static constexpr int PRIORITY_ONE = 1;
    static constexpr int PRIORITY_TWO = 2;
    static constexpr int PRIORITY_NONE = -1;    // never registrable
    static constexpr int PRIORITY_DISABLE = -2; // never registrable

    static inline const std::string EVENT_TEST_1 = "eventTest1";
    static inline const std::string EVENT_TEST_2 = "eventTest2";
    static inline const std::string EVENT_TEST_3 = "eventTest3";
    static inline const std::string EVENT_MC_SHOW_GAME_SDK_COMMUNICATIONS = "eventMcShowGameSdkCommunications";
    static inline const std::string MODULE_CLOSE_ADV = "eventModuleCloseAdv";

    // `param` is the payload; for a game command, its "data" member (null when absent).
    explicit QKEvent(std::string eventName, nlohmann::ordered_json param = nullptr)
        : eventName_(std::move(eventName)), param_(std::move(param)) {}

    const std::string& eventName() const { return eventName_; }
    const nlohmann::ordered_json& param() const { return param_; }

    bool isStopDispacth = false;
    Object eventParam; // a second payload slot; nothing fills it

    void stopDispatch() { isStopDispacth = true; }
    // An empty value is ignored; otherwise it is stored and, unless bDonotStop, the
    // dispatch stops after the current listener.
    void setReturnValue(Object value, bool bDonotStop = false) {
        if (!value.has_value()) return;
        returnValue_ = std::move(value);
        if (!bDonotStop) isStopDispacth = true;
    }
    const Object& getReturnValue() const { return returnValue_; }

private:
    std::string eventName_;
    nlohmann::ordered_json param_;
    Object returnValue_;
};

// One registration on the bus.
struct QKEventListener {
    std::string eventName;
    int priority = 0;
    QKEvent::CallBackPtr callBack;
    bool isCall = false; // a one-shot listener has run
    bool bOnce = false;
};

} // namespace QKSDK::Event

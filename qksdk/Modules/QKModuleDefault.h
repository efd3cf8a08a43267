// QKModuleDefault: answers "/c/checkTimeChange" with "/c/checkTimeChangeResult", telling
// the game whether the device clock is off the server's time by more than a limit.
//
// A server that fails, or answers with a time that cannot be read, gives a result whose
// "bCheck" member is false: the check failed, which is not the same as a clock that is
// fine ("bChange" false with "bCheck" true).
#pragma once
#include "qksdk/Modules/QKModuleBase.h"

#include <functional>

#include <nlohmann/json.hpp>

namespace QKSDK::Modules::QKModuleDefault {

class QKModuleDefault : public Base::QKSdkModule {
public:
    static inline const std::string TAG = "QKModuleDefault";
    static inline const std::string CMD_CHECK_TIME_CHANGE = "/c/checkTimeChange";
    static inline const std::string CMD_CHECK_TIME_CHANGE_RESULT = "/c/checkTimeChangeResult";
    static constexpr int64_t DEFAULT_LIMIT_MS = 300000;

    // Whether the device has a network; a setting of the app (tests switch it off).
    static inline std::function<bool()> networkReachable = [] { return true; };

    void CheckTimeChange(std::function<void(nlohmann::ordered_json)> callback);

protected:
    void OnInitModule() override;
};

} // namespace QKSDK::Modules::QKModuleDefault

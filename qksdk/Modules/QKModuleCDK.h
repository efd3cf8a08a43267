// QKModuleCDK: redeems gift codes. "/c/useCdkey" asks the redeem-code service and
// answers on "/c/useCdkey" with {"code": 1, "message": "兑换成功", "data": ...} or
// {"code": 0, "message": <why>}.
//
// Codes, user ids and device ids never reach the log in the clear (see mask()).
#pragma once
#include "qksdk/Modules/QKModuleBase.h"

#include <functional>
#include <optional>

#include "platform/kestle/Json.h"

namespace QKSDK::Modules::QKModuleCDK {

class QKModuleCDK : public Base::QKSdkModule {
public:
    static inline std::string TAG = "QKModuleCDK";
    static inline const std::string CMD_USE_CDKEY = "/c/useCdkey";
    static inline const std::string CONFIG_ERROR = "配置错误，请检查配置";
    static inline const std::string SUCCESS_MESSAGE = "兑换成功";
    static inline const std::string NO_RESULT = "result is null";
    // Text form of an object or array "data" in a failure message.
    static inline const std::string JSON_PLACEHOLDER = "[json]";

    using Action = std::function<void(std::optional<Tools::QKError>, std::optional<nlohmann::ordered_json>)>;

    void requestUseCdk(const nlohmann::ordered_json& jsonData, Action action);
    // The reply for one outcome (also logs it).
    static void reply(const std::optional<Tools::QKError>& error, const std::optional<nlohmann::ordered_json>& data);

    // Keeps the first and last two characters of a long enough text, "***" in between;
    // short texts become "***" entirely.
    static std::string mask(const std::string& s);

protected:
    void OnInitModule() override;
};

} // namespace QKSDK::Modules::QKModuleCDK

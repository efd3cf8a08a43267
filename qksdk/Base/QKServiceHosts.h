// Addresses of the maker's services that the SDK core talks to. The hosts are settings
// of the app (tests point them at 127.0.0.1); only the paths are fixed. The SDK
// configuration may name other addresses ("s_sdk_cop_addr", ...); these are the
// defaults when it does not.
#pragma once
#include <string>

namespace QKSDK::Base {

struct QKServiceHosts {
    // Remote configuration ("/getdatav8").
    static inline std::string copHost = "https://cop.qksdk.example";
    // Common service: server time ("/getservertime"), redeem codes ("/cdk/usecdkv8"),
    // the debug white list ("/sdkserver/checkwhiteuser").
    static inline std::string commonHost = "https://common.qksdk.example";
    // Resource host of the remote build configuration; https only.
    static inline std::string resourceHost = "https://res.qksdk.example";

    static std::string copAddress() { return copHost + "/getdatav8"; }
    static std::string serverTimeAddress() { return commonHost + "/getservertime"; }
    static std::string cdkAddress() { return commonHost + "/cdk/usecdkv8"; }
    // The debug panel's white-list check.
    static std::string checkWhiteUserAddress() { return commonHost + "/sdkserver/checkwhiteuser"; }

    static void reset() {
        copHost = "https://cop.qksdk.example";
        commonHost = "https://common.qksdk.example";
        resourceHost = "https://res.qksdk.example";
    }
};

} // namespace QKSDK::Base

// Seams between the configuration records and SDK parts that plug in later: the
// statistics manager reports the remote-configuration result and the channel user id.
// Unset hooks do nothing (no statistics are reported).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QKSDK::Base {

struct QKSdkHooks {
    // QKStatisManager::reportCopResultWithFailMsg(body or none, failure message or none).
    static inline std::function<void(const std::optional<std::string>&, const std::optional<std::string>&)>
        reportCopResultWithFailMsg;
    // QKStatisManager::postStatisTypeNameData(list).
    static inline std::function<void(const std::vector<std::string>&)> postStatisTypeNameData;

    static void reset() {
        reportCopResultWithFailMsg = nullptr;
        postStatisTypeNameData = nullptr;
    }
};

} // namespace QKSDK::Base

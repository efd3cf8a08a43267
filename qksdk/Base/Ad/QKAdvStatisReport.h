// QKAdvStatisReport: where the ad system's "advInfo" statistics go. Every report is
// handed to the SDK statistics (QKStatisManager::postStatisTypeNameData) and, when set,
// to `observer` first (the debug panel and tests watch the reports there).
//
//   QKAdvStatisReport::post({"advInfo", "", "", "totalAdvRequest", "", "", id, tag, "", "", ""});
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvStatisReport {
public:
    static inline const std::string TYPE_NAME = "advInfo";
    using Observer = std::function<void(const std::vector<std::string>&)>;
    static inline Observer observer;

    static void post(const std::vector<std::string>& values);
};

} // namespace QKSDK::Base::Ad

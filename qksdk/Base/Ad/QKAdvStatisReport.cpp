/*
 * Forwards rows of statistics values unchanged.
 */
#include "qksdk/Base/Ad/QKAdvStatisReport.h"

#include "qksdk/Statis/QKStatisManager.h"

namespace QKSDK::Base::Ad {

void QKAdvStatisReport::post(const std::vector<std::string>& values) {
    // Calls a local copy, so the observer may replace or clear itself while it runs.
    if (auto o = observer) o(values);
    Statis::QKStatisManager::Instance().postStatisTypeNameData(values);
}

} // namespace QKSDK::Base::Ad

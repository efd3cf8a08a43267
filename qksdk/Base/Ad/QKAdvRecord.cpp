/*
 * Appends time-stamped messages to one shared in-memory list, which nothing here trims, and joins
 * texts into a block for display.
 */
#include "qksdk/Base/Ad/QKAdvRecord.h"

#include "qksdk/Tools/QKTools.h"

namespace QKSDK::Base::Ad {

void QKAdvRecord::UpdateAdvRecord(const std::string& msg) {
    record.push_back("【" + Tools::QKTools::GetTime("yyyy/MM/dd-HH:mm:ss") + "】" + "\r" + ":" + "\r\n" + msg);
}

std::string QKAdvRecord::GetRecordFormat(const std::vector<std::string>& logs) {
    std::string out;
    for (const auto& l : logs) out += l + "\n";
    return out;
}

} // namespace QKSDK::Base::Ad

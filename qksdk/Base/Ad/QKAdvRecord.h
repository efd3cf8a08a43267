// QKAdvRecord: an in-memory ad log that the SDK debug panel shows. Entries read
// "【yyyy/MM/dd-HH:mm:ss】\r:\r\n" + message (local time).
#pragma once
#include <string>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvRecord {
public:
    static inline std::vector<std::string> record;

    static void UpdateAdvRecord(const std::string& msg);
    static std::vector<std::string> GetAdvRecord() { return record; }
    // Each text followed by a line break.
    static std::string GetRecordFormat(const std::vector<std::string>& logs);
};

} // namespace QKSDK::Base::Ad

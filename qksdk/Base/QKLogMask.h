// QKLogMask: keeps user ids, device ids and redeem codes out of the SDK's logs.
//
//   QKLog::logInfo(TAG, "responseS:" + QKLogMask::maskText(reply));
//
// Text members named in sensitiveKeys() are replaced, at any depth, by their first and
// last two characters around "***" ("***" alone for short texts). Text that is not JSON
// is returned unchanged.
#pragma once
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace QKSDK::Base {

class QKLogMask {
public:
    static const std::set<std::string>& sensitiveKeys();
    static std::string mask(const std::string& s);
    static nlohmann::ordered_json maskJson(const nlohmann::ordered_json& j);
    static std::string maskText(const std::string& text);
};

} // namespace QKSDK::Base

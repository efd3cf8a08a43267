/*
 * Keeps ids and codes readable enough to compare in a log without printing them whole. Raw text
 * enters through maskText, which searches for quoted key names first and parses only on a hit;
 * maskJson starts from a parsed value. Both end in the recursive maskInto, which builds a masked
 * copy and leaves its input alone.
 */
#include "qksdk/Base/QKLogMask.h"

#include "platform/kestle/JsonRead.h"

namespace QKSDK::Base {

using Json = nlohmann::ordered_json;

const std::set<std::string>& QKLogMask::sensitiveKeys() {
    static const std::set<std::string> keys = {"uuid",   "uid",      "userId", "channelUserId", "openId", "openid",
                                               "deviceId", "cdkStr", "cdkey",  "cdKey",         "cdk"};
    return keys;
}

std::string QKLogMask::mask(const std::string& s) {
    // Seven bytes is the shortest text that keeps its ends: "abcdefg" becomes "ab***fg", "abcdef"
    // becomes "***".
    if (s.size() <= 6) return "***";
    return s.substr(0, 2) + "***" + s.substr(s.size() - 2);
}

namespace {
Json maskInto(const Json& j, bool& changed) {
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& v : j) out.push_back(maskInto(v, changed));
        return out;
    }
    if (!j.is_object()) return j;
    Json out = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
        // An empty text stays empty, so the log still shows that the id was missing.
        if (it.value().is_string() && QKLogMask::sensitiveKeys().count(it.key()) &&
            !it.value().get_ref<const std::string&>().empty()) {
            out[it.key()] = QKLogMask::mask(it.value().get<std::string>());
            changed = true;
        } else {
            out[it.key()] = maskInto(it.value(), changed);
        }
    }
    return out;
}
} // namespace

Json QKLogMask::maskJson(const Json& j) {
    bool changed = false;
    return maskInto(j, changed);
}

std::string QKLogMask::maskText(const std::string& text) {
    // Cheap exit for the common case: no sensitive name anywhere in the text.
    bool mentioned = false;
    for (const auto& k : sensitiveKeys())
        if (text.find("\"" + k + "\"") != std::string::npos) mentioned = true;
    if (!mentioned) return text;
    Json j;
    if (!kestle::parseJson(text, j) || !(j.is_object() || j.is_array())) return text;
    bool changed = false;
    Json out = maskInto(j, changed);
    // Without a masked member the original text goes back, so its spacing and number format
    // survive.
    return changed ? out.dump() : text;
}

} // namespace QKSDK::Base

#include "services/sdk/SdkLogMask.h"

#include <regex>

namespace {
const char* const kSecretKeys[] = {"uuid", "userId", "cdkStr"};
} // namespace

bool SdkLogMask::isSecretKey(const std::string& key) {
    for (const char* k : kSecretKeys)
        if (key == k) return true;
    return false;
}

std::string SdkLogMask::mask(const std::string& value) {
    if (value.empty()) return value;
    // Two characters help tell entries apart without giving the value away.
    if (value.size() <= 6) return "***";
    return value.substr(0, 2) + "***";
}

std::string SdkLogMask::maskJsonText(const std::string& text) {
    // "key" : "value" with JSON escapes inside the value.
    static const std::regex re(R"re("(uuid|userId|cdkStr)"(\s*):(\s*)"((?:[^"\\]|\\.)*)")re");
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), re);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        out.append(text, last, m.position(0) - last);
        // A kept prefix must not end inside an escape, or it would eat the closing quote.
        std::string masked = mask(m[4].str());
        if (masked.find('\\') != std::string::npos) masked = "***";
        out += "\"" + m[1].str() + "\"" + m[2].str() + ":" + m[3].str() + "\"" + masked + "\"";
        last = m.position(0) + m.length(0);
    }
    out.append(text, last, std::string::npos);
    return out;
}

std::string SdkLogMask::maskParseError(const std::string& message) {
    static const std::regex re(R"re(last read: '.*'(;|$))re");
    return std::regex_replace(message, re, "last read: '...'$1");
}

#include "services/sdk/SdkLogMask.h"

#include <algorithm>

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

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
} // namespace

// One pass over the text, so its cost and stack stay flat however long a value is:
// "key" <spaces> : <spaces> "value", the value running to its closing quote with JSON
// escapes inside. A value that never closes (a cut-off reply) runs to the end of the
// text and is masked all the same.
std::string SdkLogMask::maskJsonText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t last = 0; // text before this is in `out`
    size_t i = text.find('"');
    while (i != std::string::npos) {
        size_t keyEnd = text.find('"', i + 1);
        if (keyEnd == std::string::npos) break;
        if (!isSecretKey(text.substr(i + 1, keyEnd - i - 1))) {
            i = keyEnd; // a closing quote may open the next key
            continue;
        }
        size_t j = keyEnd + 1, spaceBefore = j;
        while (j < text.size() && isSpace(text[j])) ++j;
        std::string before = text.substr(spaceBefore, j - spaceBefore);
        if (j >= text.size() || text[j] != ':') {
            i = keyEnd;
            continue;
        }
        size_t spaceAfter = ++j;
        while (j < text.size() && isSpace(text[j])) ++j;
        std::string after = text.substr(spaceAfter, j - spaceAfter);
        if (j >= text.size() || text[j] != '"') {
            i = text.find('"', j);
            continue;
        }
        size_t valueStart = ++j;
        while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
        size_t valueEnd = std::min(j, text.size());
        std::string masked = mask(text.substr(valueStart, valueEnd - valueStart));
        // A kept prefix must not end inside an escape, or it would eat the closing quote.
        if (masked.find('\\') != std::string::npos) masked = "***";
        out.append(text, last, i - last);
        out += "\"" + text.substr(i + 1, keyEnd - i - 1) + "\"" + before + ":" + after + "\"" + masked + "\"";
        if (valueEnd >= text.size()) return out; // unterminated: nothing of it is kept
        last = valueEnd + 1;
        i = text.find('"', last);
    }
    out.append(text, last, std::string::npos);
    return out;
}

std::string SdkLogMask::maskParseError(const std::string& message) {
    // "last read: '<input>'" up to the last quote on that line that ends the message or
    // is followed by ';'.
    static const std::string kLead = "last read: '";
    std::string out;
    size_t last = 0;
    for (size_t at = message.find(kLead); at != std::string::npos; at = message.find(kLead, last)) {
        size_t from = at + kLead.size();
        size_t lineEnd = message.find_first_of("\r\n", from);
        if (lineEnd == std::string::npos) lineEnd = message.size();
        size_t close = std::string::npos;
        for (size_t k = from; k < lineEnd; ++k)
            if (message[k] == '\'' && (k + 1 == message.size() || message[k + 1] == ';')) close = k;
        if (close == std::string::npos) break;
        out.append(message, last, at - last);
        out += "last read: '...'";
        last = close + 1;
    }
    out.append(message, last, std::string::npos);
    return out;
}

// The text without the blanks around it (space, tab, line ends, vertical tab, form feed).
#pragma once
#include <string_view>

inline std::string_view trimBlanks(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

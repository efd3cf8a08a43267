/*
 * Measures bracket nesting in one pass over raw text with a depth counter and an in-string flag,
 * without checking that the text is valid JSON.
 */
#include "platform/kestle/JsonRead.h"

namespace kestle {

bool jsonNestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i; // the escaped character cannot end the string
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maxDepth) return true;
            break;
        case ']':
        case '}':
            // A stray closer cannot push depth below zero and hide later nesting.
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return false;
}

} // namespace kestle

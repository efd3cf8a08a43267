// Keeps user ids and redeem codes out of the log. Everything the SDK channel logs that
// may hold them goes through here first.
//
//   Log::info("useCdkey: " + SdkLogMask::mask(code));          // "ab***" style
//   Log::error("bad reply: " + SdkLogMask::maskJsonText(text)); // "uuid":"***"
#pragma once
#include <string>

class SdkLogMask {
public:
    // The JSON members whose string values are masked: the channel's user id ("uuid",
    // "userId") and the redeem code ("cdkStr").
    static bool isSecretKey(const std::string& key);
    // A secret value for a log line: at most its first two characters, then "***"
    // (short values are masked whole).
    static std::string mask(const std::string& value);
    // The text with the string values of secret members replaced by their mask. Works on
    // broken JSON too (it is used when a reply cannot be parsed): a value cut off before
    // its closing quote is masked to the end of the text. One linear pass.
    static std::string maskJsonText(const std::string& text);
    // A JSON parser's error message without the piece of input it quotes ("last read:
    // '...'"), which may be a secret's value cut from its key.
    static std::string maskParseError(const std::string& message);
};

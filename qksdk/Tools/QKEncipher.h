// QKEncipher: the enciphered form the share service speaks. AES-128-CBC with PKCS#7
// padding over the UTF-8 bytes, written as Base64, followed by the 16 characters of the
// per-message key (letters and digits):
//
//   std::string wire = QKEncipher::Aes128CBCEncrypt(json);   // Base64(cipher) + key
//   std::string back = QKEncipher::Aes128CBCDecrypt(wire);
//
// The key travels with the message and the IV is shared with the service: that is the
// service's format, not a secret. The IV is a setting (default "HbNvYeLuDkWaFmOp") so
// that a build can follow the service without a code change. Keys come from OpenSSL's
// strong generator.
#pragma once
#include <string>
#include <string_view>

namespace QKSDK::Tools {

class QKEncipher {
public:
    static inline const std::string TAG = "Tools/QKEncipher";
    static inline const std::string ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static inline const std::string DEFAULT_IV = "HbNvYeLuDkWaFmOp";
    static constexpr size_t KEY_LENGTH = 16;

    // The IV setting: exactly 16 bytes, else refused (false, logged).
    static bool setIV(std::string iv);
    static const std::string& iv();

    static std::string Aes128CBCEncrypt(std::string_view text);
    // Throws std::invalid_argument on a text shorter than the key, bad Base64 or a
    // padding that does not check out.
    static std::string Aes128CBCDecrypt(std::string_view text);
    static std::string GenerateRandomString(int length);
};

} // namespace QKSDK::Tools

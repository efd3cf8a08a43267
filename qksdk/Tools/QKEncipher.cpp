/*
 * Enciphers a text under a fresh random key and appends that key to the Base64 result, and takes
 * such a text apart again. Both directions run through aes128cbc(), which reads the IV from one
 * process-wide setting, so a text must be deciphered under the IV it was enciphered with.
 */
#include "qksdk/Tools/QKEncipher.h"

#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTools.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace QKSDK::Tools {
namespace {

std::string& ivSetting() {
    static std::string iv = QKEncipher::DEFAULT_IV;
    return iv;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// OpenSSL reads 16 bytes each from the key and the IV without being told their sizes, so both must
// be that long; KEY_LENGTH and the check in setIV() see to it.
Bytes aes128cbc(bool encrypt, const std::string& key, const Bytes& in) {
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::runtime_error("cipher context");
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(ivSetting().data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, iv, encrypt ? 1 : 0) != 1)
        throw std::runtime_error("cipher init");
    // Padding adds 1 to 16 bytes when enciphering: 20 bytes become 32, and 16 also become 32, so
    // 16 spare bytes are enough.
    Bytes out(in.size() + 16);
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, in.data(), static_cast<int>(in.size())) != 1)
        throw std::invalid_argument("cipher update failed");
    // When deciphering, this step checks the padding and strips it, so n1 + n2 is the length of
    // the plain text.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1)
        throw std::invalid_argument("Aes128CBCDecrypt: bad padding");
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

} // namespace

bool QKEncipher::setIV(std::string iv) {
    if (iv.size() != 16) {
        QKLog::logError(TAG, "setIV: the IV must be 16 bytes, got " + std::to_string(iv.size()));
        return false;
    }
    ivSetting() = std::move(iv);
    return true;
}

const std::string& QKEncipher::iv() { return ivSetting(); }

std::string QKEncipher::GenerateRandomString(int length) {
    std::string out;
    if (length <= 0) return out;
    out.reserve(static_cast<size_t>(length));
    unsigned char buf[64];
    while (out.size() < static_cast<size_t>(length)) {
        if (RAND_bytes(buf, sizeof buf) != 1) throw std::runtime_error("GenerateRandomString: no random source");
        for (unsigned char b : buf) {
            // 248 = 4 x 62: dropping the bytes above keeps every character equally likely.
            if (b >= 248) continue;
            out += ALPHABET[b % 62];
            if (out.size() == static_cast<size_t>(length)) break;
        }
    }
    return out;
}

std::string QKEncipher::Aes128CBCEncrypt(std::string_view text) {
    std::string key = GenerateRandomString(KEY_LENGTH);
    Bytes cipher = aes128cbc(true, key, Bytes(text.begin(), text.end()));
    return QKTools::Base64EncodeBytes(cipher) + key;
}

// The key is cut off the end first: of 60 characters the last 16 are the key and the other 44 are
// Base64 for 32 cipher bytes, which is what a 20-byte text gives.
std::string QKEncipher::Aes128CBCDecrypt(std::string_view text) {
    if (text.size() < KEY_LENGTH) throw std::invalid_argument("Aes128CBCDecrypt: text shorter than the key");
    std::string key(text.substr(text.size() - KEY_LENGTH));
    Bytes cipher = QKTools::Base64DecodeBytes(text.substr(0, text.size() - KEY_LENGTH));
    Bytes plain = aes128cbc(false, key, cipher);
    return std::string(plain.begin(), plain.end());
}

} // namespace QKSDK::Tools

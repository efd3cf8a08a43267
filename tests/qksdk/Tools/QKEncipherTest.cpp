/*
 * Checks AES-128-CBC text encryption in which the wire text is the Base64 cipher followed by the
 * 16 characters of the key. Encrypting makes a new key each time, and decrypting cuts it off the
 * end again, so the two calls share only the IV. That IV is a process-wide setting, and a test
 * that changes it has to put it back.
 */
#include "qksdk/Tools/QKEncipher.h"
#include "qksdk/Tools/QKTools.h"

#include <gtest/gtest.h>

using namespace QKSDK::Tools;

namespace {

bool lettersAndDigits(std::string_view s) {
    return s.find_first_not_of(QKEncipher::ALPHABET) == std::string_view::npos;
}

TEST(QKEncipherTest, KnownVectorsWithTheDefaultIV) {
    // Produced by another AES implementation with key "ABCDEFGHIJKLMNOP" and the default IV.
    EXPECT_EQ(QKEncipher::Aes128CBCDecrypt("9wYWdx5Op8gsKoLbyGyK2g==ABCDEFGHIJKLMNOP"), "{\"a\":\"分享\"}");
    // The cipher here is one block that holds nothing but padding, so the result is empty and not
    // an error.
    EXPECT_EQ(QKEncipher::Aes128CBCDecrypt("9nL21AQgo3buaiTdovf+Xw==ABCDEFGHIJKLMNOP"), "");
    EXPECT_EQ(QKEncipher::iv(), "HbNvYeLuDkWaFmOp");
}

TEST(QKEncipherTest, LengthsRoundTripsAndFreshKeys) {
    std::string empty = QKEncipher::Aes128CBCEncrypt("");
    // Empty text pads to 16 bytes, which is 24 Base64 characters, and the key adds 16: 40. Sixteen
    // bytes pad to 32, which gives 44 + 16 = 60.
    EXPECT_EQ(empty.size(), 40u);
    std::string sixteen = QKEncipher::Aes128CBCEncrypt("0123456789abcdef");
    EXPECT_EQ(sixteen.size(), 60u); // a whole padding block is added
    std::string text = R"({"openId":"u1","shareId":"分享-42"})";
    std::string a = QKEncipher::Aes128CBCEncrypt(text);
    std::string b = QKEncipher::Aes128CBCEncrypt(text);
    EXPECT_NE(a, b);
    for (const auto& wire : {empty, sixteen, a, b}) EXPECT_TRUE(lettersAndDigits(wire.substr(wire.size() - 16))) << wire;
    EXPECT_EQ(QKEncipher::Aes128CBCDecrypt(a), text);
    EXPECT_EQ(QKEncipher::Aes128CBCDecrypt(b), text);
    EXPECT_EQ(QKEncipher::Aes128CBCDecrypt(empty), "");
}

TEST(QKEncipherTest, DecryptRejectsBadInput) {
    EXPECT_THROW(QKEncipher::Aes128CBCDecrypt("short"), std::invalid_argument);
    EXPECT_THROW(QKEncipher::Aes128CBCDecrypt("!!!!ABCDEFGHIJKLMNOP"), std::invalid_argument);
    // A known message with the wrong key: its padding does not check out.
    EXPECT_THROW(QKEncipher::Aes128CBCDecrypt("9wYWdx5Op8gsKoLbyGyK2g==ZZZZZZZZZZZZZZZZ"), std::invalid_argument);
    EXPECT_THROW(QKEncipher::Aes128CBCDecrypt("ABCDEFGHIJKLMNOP"), std::invalid_argument); // no cipher bytes
}

TEST(QKEncipherTest, IVIsASettingAndKeysUseTheWholeAlphabet) {
    EXPECT_FALSE(QKEncipher::setIV("short"));
    EXPECT_EQ(QKEncipher::iv(), QKEncipher::DEFAULT_IV);
    std::string wire = QKEncipher::Aes128CBCEncrypt("x");
    ASSERT_TRUE(QKEncipher::setIV("0000000000000000"));
    // Another IV garbles the first block, and "x" has no other. Whether the padding then happens
    // to check out is chance, so both a wrong text and an exception are accepted.
    EXPECT_NE([&] { try { return QKEncipher::Aes128CBCDecrypt(wire); } catch (...) { return std::string("<fail>"); } }(), "x");
    ASSERT_TRUE(QKEncipher::setIV(QKEncipher::DEFAULT_IV));
    EXPECT_EQ(QKEncipher::Aes128CBCDecrypt(wire), "x");

    // Long enough that a character of the alphabet missing by chance is practically impossible.
    std::string s = QKEncipher::GenerateRandomString(6200);
    ASSERT_EQ(s.size(), 6200u);
    EXPECT_TRUE(lettersAndDigits(s));
    for (char c : QKEncipher::ALPHABET) EXPECT_NE(s.find(c), std::string::npos) << c;
    EXPECT_EQ(QKEncipher::GenerateRandomString(0), "");
}

} // namespace

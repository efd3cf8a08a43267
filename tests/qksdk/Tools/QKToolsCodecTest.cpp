/*
 * Checks the MD5, Base64, gzip and UUID helpers of QKTools against fixed vectors, round trips and
 * damaged input. The gzip calls come in two forms: the string_view overloads carry the compressed
 * stream as Base64 text, the Bytes overloads carry it raw. Base64 errors surface as
 * std::invalid_argument and gzip errors as std::runtime_error, so callers have to tell the two
 * apart.
 */
#include "qksdk/Tools/QKTools.h"

#include <gtest/gtest.h>

#include <set>

using namespace QKSDK::Tools;

namespace {

TEST(QKToolsCodecTest, Md5KnownVectors) {
    EXPECT_EQ(QKTools::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(QKTools::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(QKTools::MD5("中文"), "a7bac2239fcdcb3a067903d8077c4a07"); // UTF-8 bytes
}

TEST(QKToolsCodecTest, Base64KnownVectorsAndRoundTrip) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"中文", "5Lit5paH"}};
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(QKTools::Base64Encode(plain), encoded);
        EXPECT_EQ(QKTools::Base64Decode(encoded), plain);
    }
    // All 256 byte values, so zero bytes and values above 127 are covered, which the text vectors
    // do not do in full.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(QKTools::Base64DecodeBytes(QKTools::Base64EncodeBytes(all)), all);
    EXPECT_EQ(QKTools::Base64Decode("Zm9v\r\nYmFy"), "foobar"); // line breaks are ignored
}

TEST(QKToolsCodecTest, Base64RejectsInvalidText) {
    // In turn: padding one short, a character outside the alphabet, padding at the front, data
    // after padding, a single character (6 bits, less than a byte), and a last group left
    // incomplete.
    for (const char* bad : {"Zg=", "Zm9v!", "=Zm9", "Zg=a", "Z===", "Zm9v Y"})
        EXPECT_THROW(QKTools::Base64Decode(bad), std::invalid_argument) << bad;
}

TEST(QKToolsCodecTest, GzipKnownStreamsAndRoundTrip) {
    // Streams written by another gzip implementation, the second of two members.
    EXPECT_EQ(QKTools::GzipDecompress(std::string_view("H4sIAAAAAAACA8tIzcnJBwCGphA2BQAAAA==")), "hello");
    // A gzip file may consist of several members one after another, and their outputs are joined.
    // A decoder that stops at the first end marker would lose the tail.
    EXPECT_EQ(QKTools::GzipDecompress(std::string_view("H4sIAAAAAAACA0tMAgBtSIOeAgAAAB+LCAAAAAAAAgNLTgEA2o/WRQIAAAA=")),
              "abcd");

    std::string text;
    // The numbers repeat after 97 entries, so the text compresses well enough to stay shorter even
    // after Base64 adds a third.
    for (int i = 0; i < 5000; ++i) text += "记录" + std::to_string(i % 97) + ";";
    std::string packed = QKTools::GzipCompress(std::string_view(text));
    EXPECT_LT(packed.size(), text.size());
    EXPECT_EQ(QKTools::GzipDecompress(std::string_view(packed)), text);

    Bytes empty;
    Bytes gz = QKTools::GzipCompress(empty);
    // Empty input still gives a full stream with header and trailer. ASSERT stops the test here,
    // before the two magic bytes are indexed.
    ASSERT_GE(gz.size(), 2u);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    EXPECT_TRUE(QKTools::GzipDecompress(gz).empty());
}

TEST(QKToolsCodecTest, GzipRejectsDamagedStreams) {
    Bytes gz = QKTools::GzipCompress(Bytes(1000, 'a'));
    Bytes truncated(gz.begin(), gz.begin() + static_cast<long>(gz.size() / 2));
    EXPECT_THROW(QKTools::GzipDecompress(truncated), std::runtime_error);
    Bytes flipped = gz;
    // The trailer is 8 bytes, CRC32 then length, so size - 6 is the third CRC byte. The data still
    // inflates, and only the checksum comparison can catch the change.
    flipped[gz.size() - 6] ^= 0xff; // inside the CRC trailer
    EXPECT_THROW(QKTools::GzipDecompress(flipped), std::runtime_error);
    EXPECT_THROW(QKTools::GzipDecompress(Bytes{'n', 'o', 't', 'g', 'z'}), std::runtime_error);
}

TEST(QKToolsCodecTest, UuidFollowsTemplateAndDiffers) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = QKTools::generateUUID();
        // ASSERT, because the fixed indexes below would run past a shorter string.
        ASSERT_EQ(id.size(), 36u);
        EXPECT_EQ(id[8], '-');
        EXPECT_EQ(id[13], '-');
        EXPECT_EQ(id[18], '-');
        EXPECT_EQ(id[23], '-');
        EXPECT_EQ(id[14], '4');
        // The digit at 19 holds the variant: its top two bits are 10, which leaves 8, 9, a or b.
        // The 4 at index 14 is the version for random UUIDs.
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        for (size_t k = 0; k < id.size(); ++k) {
            if (k != 8 && k != 13 && k != 18 && k != 23) {
                EXPECT_NE(std::string("0123456789abcdef").find(id[k]), std::string::npos) << id;
            }
        }
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

} // namespace

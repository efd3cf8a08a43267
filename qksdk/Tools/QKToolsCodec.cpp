// QKTools encodings: MD5 and Base64 on OpenSSL, gzip on zlib. Texts are UTF-8 bytes.
#include "qksdk/Tools/QKTools.h"

#include <openssl/evp.h>
#include <zlib.h>

namespace QKSDK::Tools {

// Hashes the raw bytes in one OpenSSL call and spells the 16-byte digest as 32 lower-case hex
// digits; empty text has a digest too.
std::string QKTools::MD5(std::string_view text) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5: digest failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

std::string QKTools::Base64EncodeBytes(const Bytes& bytes) {
    if (bytes.empty()) return {};
    // Each started group of three bytes takes four characters: 4 bytes need 4 * ((4 + 2) / 3) = 8.
    // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string QKTools::Base64Encode(std::string_view text) { return Base64EncodeBytes(Bytes(text.begin(), text.end())); }

Bytes QKTools::Base64DecodeBytes(std::string_view text) {
    // White space is ignored; everything else must be the standard alphabet with at
    // most two "=" at the very end, in whole groups of four.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
    if (clean.size() % 4 != 0) throw std::invalid_argument("Base64Decode: length is not a multiple of 4");
    // Counts the closing "=" signs, at most two. A third one, or one in the middle, stays in the
    // range checked below and is rejected as an invalid character.
    size_t pad = 0;
    while (pad < 2 && pad < clean.size() && clean[clean.size() - 1 - pad] == '=') ++pad;
    for (size_t i = 0; i < clean.size() - pad; ++i) {
        char c = clean[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!ok) throw std::invalid_argument("Base64Decode: invalid character");
    }
    if (clean.empty()) return {};
    Bytes out(clean.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                            static_cast<int>(clean.size()));
    if (n < 0) throw std::invalid_argument("Base64Decode: invalid text");
    // For "QQ==" the block decoder reports 3 bytes and pad is 2, which leaves the single byte "A".
    out.resize(static_cast<size_t>(n) - pad); // DecodeBlock counts the padding as zero bytes
    return out;
}

std::string QKTools::Base64Decode(std::string_view text) {
    Bytes b = Base64DecodeBytes(text);
    return std::string(b.begin(), b.end());
}

Bytes QKTools::GzipCompress(const Bytes& bytes) {
    z_stream zs{};
    // 15 + 16: the largest window with a gzip header and trailer.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("GzipCompress: deflateInit2 failed");
    // The bound is asked after deflateInit2 so that it covers the gzip wrapper too; with that much
    // room one Z_FINISH call can complete the stream.
    Bytes out(deflateBound(&zs, static_cast<uLong>(bytes.size())) + 32);
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = static_cast<uInt>(bytes.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    size_t produced = zs.total_out;
    // Frees zlib's state before the result is tested, so the throw below does not leak it.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("GzipCompress: deflate failed");
    out.resize(produced);
    return out;
}

// Inflates in pieces of up to 16384 bytes because the unpacked size is not known beforehand.
// Partial output is dropped when the stream does not end properly, and empty input throws as well.
Bytes QKTools::GzipDecompress(const Bytes& bytes) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK) throw std::runtime_error("GzipDecompress: inflateInit2 failed");
    Bytes out;
    unsigned char chunk[16384];
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = static_cast<uInt>(bytes.size());
    bool ended = false;
    while (true) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        int rc = inflate(&zs, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        if (rc == Z_STREAM_END) {
            ended = true;
            // Concatenated gzip members decode one after another.
            if (zs.avail_in == 0) break;
            // The reset keeps the unread input, so the next pass starts at the following member's
            // header. Clearing ended makes a cut-off second member or trailing junk fail the whole
            // call.
            if (inflateReset(&zs) != Z_OK) break;
            ended = false;
            continue;
        }
        if (rc != Z_OK) break;                                   // damaged data
        // A full chunk may mean that output is still pending, so the loop goes round again even
        // with no input left.
        if (zs.avail_in == 0 && zs.avail_out != 0) break;         // input ran out mid-stream
    }
    inflateEnd(&zs);
    if (!ended) throw std::runtime_error("GzipDecompress: damaged or truncated gzip stream");
    return out;
}

std::string QKTools::GzipCompress(std::string_view text) {
    return Base64EncodeBytes(GzipCompress(Bytes(text.begin(), text.end())));
}

// Bad Base64 surfaces as std::invalid_argument, a damaged stream as std::runtime_error.
std::string QKTools::GzipDecompress(std::string_view base64) {
    Bytes b = GzipDecompress(Base64DecodeBytes(base64));
    return std::string(b.begin(), b.end());
}

} // namespace QKSDK::Tools

/*
 * Serialises bundle entries into one byte string and parses it back with every length checked.
 * Writing builds the header and entry table first, with payload offsets worked out in advance,
 * then appends the payloads and a CRC of everything so far. Reading goes the other way: magic,
 * then CRC, then the table through a Reader whose failure flag is sticky, so a run of reads can be
 * tested once at its end. The content hash is separate from the CRC and is not stored in the
 * bundle.
 */
#include "framework/res/BundleFile.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace bundle {
namespace {

void putU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void putU64(std::string& s, uint64_t v) {
    for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Bounds-checked cursor over the file bytes.
struct Reader {
    std::string_view b;
    size_t pos = 0;
    bool ok = true;

    // Little-endian read of n bytes, n at most 8. pos never passes b.size(), so the subtraction
    // cannot wrap. After a failure this and text() return empty values and leave pos alone.
    uint64_t uint(int n) {
        if (!ok || b.size() - pos < static_cast<size_t>(n)) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(b[pos + i])) << (8 * i);
        pos += n;
        return v;
    }
    std::string text(uint64_t n) {
        if (!ok || n > b.size() - pos) {
            ok = false;
            return {};
        }
        std::string s(b.substr(pos, n));
        pos += n;
        return s;
    }
};

uint32_t crc(std::string_view bytes) {
    uLong c = crc32(0L, Z_NULL, 0);
    // crc32 takes a uInt length; feed large inputs in pieces.
    size_t off = 0;
    while (off < bytes.size()) {
        size_t n = std::min<size_t>(bytes.size() - off, 1u << 30);
        c = crc32(c, reinterpret_cast<const Bytef*>(bytes.data() + off), static_cast<uInt>(n));
        off += n;
    }
    return static_cast<uint32_t>(c);
}

} // namespace

std::string write(const std::vector<Entry>& entries) {
    std::string head(kMagic);
    putU32(head, kVersion);
    putU32(head, static_cast<uint32_t>(entries.size()));
    // Offsets count from the file start, so the table size must be known before the first entry is
    // written. One entry "a" of type "text" takes 4+1+4+4+16 = 29 bytes after the 16-byte header,
    // so its payload starts at 45.
    size_t tableSize = 0;
    for (auto& e : entries) tableSize += 4 + e.name.size() + 4 + e.type.size() + 16;
    uint64_t offset = head.size() + tableSize;
    for (auto& e : entries) {
        putU32(head, static_cast<uint32_t>(e.name.size()));
        head += e.name;
        putU32(head, static_cast<uint32_t>(e.type.size()));
        head += e.type;
        putU64(head, offset);
        putU64(head, e.data.size());
        offset += e.data.size();
    }
    for (auto& e : entries) head += e.data;
    putU32(head, crc(head));
    return head;
}

bool read(std::string_view bytes, std::vector<Entry>& out, std::string& error) {
    out.clear();
    // The 12 bytes are version, count and CRC, so a bundle without entries is exactly 20 bytes.
    // This also keeps the size - 4 below from wrapping.
    if (bytes.size() < kMagic.size() + 12 || bytes.substr(0, kMagic.size()) != kMagic) {
        error = "not a bundle file (bad magic)";
        return false;
    }
    std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail{bytes, bytes.size() - 4};
    if (static_cast<uint32_t>(tail.uint(4)) != crc(body)) {
        error = "bundle file is damaged (checksum mismatch)";
        return false;
    }
    Reader r{body, kMagic.size()};
    uint64_t version = r.uint(4);
    uint64_t count = r.uint(4);
    if (r.ok && version != kVersion) {
        error = "unsupported bundle version " + std::to_string(version);
        return false;
    }
    std::vector<Entry> entries;
    for (uint64_t i = 0; r.ok && i < count; ++i) {
        Entry e;
        e.name = r.text(r.uint(4));
        e.type = r.text(r.uint(4));
        uint64_t off = r.uint(8), size = r.uint(8);
        if (!r.ok) break;
        // Testing off first keeps body.size() - off from wrapping, which a plain off + size could
        // do for huge values.
        if (off > body.size() || size > body.size() - off) {
            error = "entry '" + e.name + "' lies outside the bundle file";
            return false;
        }
        e.data.assign(body.substr(off, size));
        entries.push_back(std::move(e));
    }
    if (!r.ok) {
        error = "bundle file is truncated (entry table)";
        return false;
    }
    out = std::move(entries);
    return true;
}

std::string contentHash(std::string_view bytes) {
    // MD5 gives 16 bytes, hence 32 digits, high half of each byte first: 0x3f becomes "3f".
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned i = 0; i < len; ++i) {
        s.push_back(hex[md[i] >> 4]);
        s.push_back(hex[md[i] & 15]);
    }
    return s;
}

} // namespace bundle

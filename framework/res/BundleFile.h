// The asset-bundle container: reading and writing bundle files, and the content hash
// that names them. Shared by the runtime (AssetBundleManager) and the packer tool, so
// it depends on nothing but the standard library, zlib and OpenSSL.
//
// Layout (all integers little-endian; see docs/bundle-format.md):
//   "HOLEBNDL"  u32 version (1)  u32 entry count
//   per entry:  u32 name length, name, u32 type length, type, u64 offset, u64 size
//   payloads    (offset counts from the start of the file)
//   u32 CRC-32 of every byte before it
// Reading checks every length and offset against the file size and the CRC, so a
// truncated or damaged file gives an error text, never a crash.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bundle {

inline constexpr std::string_view kMagic = "HOLEBNDL";
inline constexpr unsigned kVersion = 1;

// Entry types the packer writes. The runtime decodes by type (see ResAssets.h).
inline constexpr std::string_view kTypeText = "text";
inline constexpr std::string_view kTypeTexture = "texture";
inline constexpr std::string_view kTypeTemplate = "template";
inline constexpr std::string_view kTypeScene = "scene";
inline constexpr std::string_view kTypeManifest = "manifest";

struct Entry {
    std::string name; // asset name; a sub-asset of "x" is named "x#part"
    std::string type;
    std::string data;
};

// Serialises entries into one bundle file.
std::string write(const std::vector<Entry>& entries);

// Parses a bundle file. On failure returns false and sets `error`; `out` is then empty.
bool read(std::string_view bytes, std::vector<Entry>& out, std::string& error);

// Lower-case hex MD5 of the bytes: the content hash of a bundle file.
std::string contentHash(std::string_view bytes);

} // namespace bundle

/*
 * Turns a content folder into bundles in passes that each need the one before. It lists the files
 * by address, works out which strings may refer to them, builds every bundle in memory while
 * collecting dependencies, and only then resolves those to file names for the manifest. Writing
 * comes last: bundles first, the manifest after them, then the removal of stale bundles. An error
 * returns early with ok still false, so a failed build or write never reaches the removal.
 */
#include "framework/res/BundlePacker.h"

#include "framework/res/AssetBundleManifest.h"
#include "framework/res/BundleFile.h"
#include "framework/res/BundleNames.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace bundle {
namespace {

bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Writes a sibling ".tmp" file and renames it over p, so a failed write leaves the earlier p in
// place. The inner scope closes the stream before the rename, because buffered bytes may reach the
// file only then.
bool writeFileAtomic(const fs::path& p, const std::string& bytes) {
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, p, ec);
    return !ec;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Says which files are searched for references. The two name endings are needed because
// entryTypeForPath gives those files the text type.
bool isJsonType(const std::string& type, const std::string& path) {
    return type == kTypeTemplate || type == kTypeScene || endsWith(toLower(path), ".json") || endsWith(toLower(path), "_wex.bytes");
}

void collectStrings(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) out.push_back(j.get<std::string>());
    else if (j.is_array() || j.is_object())
        for (auto& v : j) collectStrings(v, out);
}

// A ".json" file is an object template when it is an object node (the engine's
// template format), a scene when it has "scene" and "objects", else plain text.
std::string jsonEntryType(const nlohmann::json& doc) {
    // A document that failed to parse is not an object either, so a broken ".json" file ends up as
    // text.
    if (!doc.is_object()) return std::string(kTypeText);
    if (doc.contains("scene") && doc.contains("objects")) return std::string(kTypeScene);
    for (auto* k : {"components", "children", "transform", "template"})
        if (doc.contains(k)) return std::string(kTypeTemplate);
    return std::string(kTypeText);
}

bool startsWithMagic(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    char buf[8] = {};
    in.read(buf, 8);
    return in.gcount() == 8 && std::string_view(buf, 8) == kMagic;
}

} // namespace

std::string entryTypeForPath(const std::string& path) {
    auto p = toLower(path);
    static const std::vector<std::pair<std::string, std::string_view>> table = {
        {".png", kTypeTexture},     {".jpg", kTypeTexture},      {".jpeg", kTypeTexture},
        {".kestle", kTypeScene},    {".scene", kTypeScene},      {".prefab", kTypeTemplate},
        {".template", kTypeTemplate},
    };
    for (auto& [ext, type] : table)
        if (endsWith(p, ext)) return std::string(type);
    return std::string(kTypeText);
}

PackResult packFolder(const PackOptions& opt) {
    PackResult res;
    std::error_code ec;
    fs::path root = opt.assetsDir, out = opt.outDir;
    fs::create_directories(out, ec);
    if (ec) {
        res.error = "cannot create " + out.string() + ": " + ec.message();
        return res;
    }
    fs::path outCanon = fs::weakly_canonical(out, ec);

    // Every file below the content folder, by address, in a stable order.
    std::map<std::string, fs::path> files;
    if (fs::exists(root)) {
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            auto name = it->path().filename().string();
            // Names starting with a dot are left out, and for a folder so is everything below it.
            if (!name.empty() && name[0] == '.') {
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (it->is_directory()) {
                // An output folder inside the content folder would otherwise feed the bundles of
                // one run into the next as content.
                if (fs::weakly_canonical(it->path(), ec) == outCanon) it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file()) continue;
            // A file ui/a.png below root gets the address "Assets/ui/a.png"; generic_string keeps
            // "/" as the separator on every platform.
            files["Assets/" + fs::relative(it->path(), root).generic_string()] = it->path();
        }
    }
    if (ec) {
        res.error = "cannot list " + root.string() + ": " + ec.message();
        return res;
    }

    // Addresses other assets may use for a file: the full one, and the one without
    // extension when only one file has it.
    std::map<std::string, std::string> refToAddress;
    std::map<std::string, int> stemCount;
    for (auto& [addr, _] : files) {
        refToAddress[addr] = addr;
        auto dot = addr.rfind('.');
        // The dot must come after the last "/", or a folder such as "v1.2" would pass for an
        // extension.
        if (dot != std::string::npos && dot > addr.rfind('/')) stemCount[addr.substr(0, dot)]++;
    }
    // With a.png and a.prefab in one folder the stem "a" counts 2, so neither can be named by it.
    // emplace does not overwrite, so a file that really has the extensionless address keeps it.
    for (auto& [addr, _] : files) {
        auto dot = addr.rfind('.');
        if (dot != std::string::npos && dot > addr.rfind('/') && stemCount[addr.substr(0, dot)] == 1)
            refToAddress.emplace(addr.substr(0, dot), addr);
    }

    // Dependencies are kept as addresses here, since the file name of a bundle may contain its
    // hash and is unknown until that bundle is built. The set drops repeats.
    struct Built { std::string bytes, fileName; std::set<std::string> depAddresses; };
    std::map<std::string, Built> built;
    for (auto& [addr, path] : files) {
        Built b;
        std::string data;
        if (!readFile(path, data)) {
            res.error = "cannot read " + path.string();
            return res;
        }
        auto type = entryTypeForPath(addr);
        if (isJsonType(type, addr)) {
            auto doc = nlohmann::json::parse(data, nullptr, false);
            const bool jsonFile = endsWith(toLower(addr), ".json");
            if (type == kTypeText && jsonFile) type = jsonEntryType(doc);
            if (doc.is_discarded()) {
                // Only templates and scenes are warned about; other files that do not parse are
                // already typed as text.
                if (type != kTypeText) res.warnings.push_back(addr + ": not valid JSON; packed without dependencies");
            } else if (!(jsonFile && type == kTypeText)) {
                // A data document (the configuration tables) is handed to the game as
                // text: the addresses it holds are loaded when the game asks for them,
                // not with the document.
                std::vector<std::string> refs;
                collectStrings(doc, refs);
                for (auto& r : refs) {
                    // Only a string that equals an address or a unique stem as a whole counts as a
                    // reference. A file that names itself does not depend on itself.
                    auto hit = refToAddress.find(r);
                    if (hit != refToAddress.end() && hit->second != addr) b.depAddresses.insert(hit->second);
                }
            }
        }
        b.bytes = write({{assetNameOf(addr), type, std::move(data)}});
        auto plain = toLower(bundleKey(addr));
        // The hash covers the finished bundle, so changed content gives a new file name:
        // "Assets/ui/a.png" becomes "assets_ui_a_png_" plus 32 hex digits. Dependency names are
        // not part of these bytes.
        b.fileName = opt.hashNames ? plain + "_" + contentHash(b.bytes) : plain;
        built[addr] = std::move(b);
    }

    AssetBundleManifest manifest;
    for (auto& [addr, b] : built) {
        AssetBundleManifest::Info info;
        info.hash = contentHash(b.bytes);
        // The lookup finds an existing entry, because dependency addresses come from files and
        // each file was built above.
        for (auto& d : b.depAddresses) info.dependencies.push_back(built[d].fileName);
        manifest.add(b.fileName, std::move(info));
    }

    std::set<std::string> keep;
    // Records the name as kept before it writes, and leaves a file with identical bytes untouched.
    // Returns false only when the write failed, with res.error set.
    auto emit = [&](const std::string& fileName, const std::string& bytes) {
        fs::path p = out / fileName;
        std::string old;
        keep.insert(fileName);
        res.bundles.push_back(fileName);
        if (readFile(p, old) && old == bytes) {
            ++res.unchanged;
            return true;
        }
        if (!writeFileAtomic(p, bytes)) {
            res.error = "cannot write " + p.string();
            return false;
        }
        ++res.written;
        return true;
    };
    for (auto& [addr, b] : built)
        if (!emit(b.fileName, b.bytes)) return res;
    // The manifest goes out after the bundles it lists, so a failed bundle write leaves the
    // earlier manifest in place.
    if (!emit("StreamingAssets", write({{"AssetBundleManifest", std::string(kTypeManifest), manifest.toJson()}}))) return res;

    // Bundles of an earlier pack that are no longer produced.
    for (auto& e : fs::directory_iterator(out, ec)) {
        auto name = e.path().filename().string();
        // Only regular files that begin with the bundle magic are candidates, so other files in
        // the output folder stay.
        if (e.is_regular_file() && !keep.count(name) && startsWithMagic(e.path())) {
            fs::remove(e.path(), ec);
            ++res.removed;
        }
    }
    res.ok = true;
    return res;
}

} // namespace bundle

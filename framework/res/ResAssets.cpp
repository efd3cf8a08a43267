/*
 * Opens bundles and turns their entries into asset objects on demand. AssetBundle::open only
 * parses the container; an entry is decoded when first loaded and its object is then kept in the
 * item, so later loads return the same one. A decoder registered for the entry type comes first,
 * the built-in choice second. Lookups ignore case. The decoder table is shared by all bundles, so
 * a decoder has to be set before the first load of an asset it should handle.
 */
#include "framework/res/ResAssets.h"

#include "framework/res/AssetBundleManifest.h"
#include "framework/res/BundleFile.h"
#include "framework/res/BundleNames.h"
#include "framework/res/ResKestle.h"


namespace res {
namespace {

// A function-local static is built on first use, so registration also works during static
// initialisation.
std::map<std::string, Decoder>& decoders() {
    static std::map<std::string, Decoder> d;
    return d;
}

// The caller must make sure that at + 3 is inside b. The uint8_t casts stop bytes from 0x80 up
// from being sign-extended into the higher ones.
uint32_t be32(const std::string& b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
           uint32_t(uint8_t(b[at + 3]));
}

// Size from a JPEG's first start-of-frame marker.
bool jpegSize(const std::string& b, int& w, int& h) {
    // Starts after the two-byte start marker. The loop condition covers reads up to i + 8.
    size_t i = 2;
    while (i + 9 < b.size()) {
        if (uint8_t(b[i]) != 0xFF) return false;
        uint8_t marker = uint8_t(b[i + 1]);
        size_t len = (size_t(uint8_t(b[i + 2])) << 8) | uint8_t(b[i + 3]);
        // C4, C8 and CC lie in the same range but do not start a frame, so they carry no picture
        // size.
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            h = (uint8_t(b[i + 5]) << 8) | uint8_t(b[i + 6]);
            w = (uint8_t(b[i + 7]) << 8) | uint8_t(b[i + 8]);
            return w > 0 && h > 0;
        }
        if (len < 2) return false;
        // The length counts its own two bytes but not the marker: from i = 2 a length of 16 leads
        // to 20.
        i += 2 + len;
    }
    return false;
}

std::shared_ptr<Asset> decodeDefault(const std::string& type, const std::string& name, const std::string& bytes, std::string& error) {
    if (type == bundle::kTypeTexture) return Texture2D::decode(name, bytes, error);
    if (type == bundle::kTypeManifest) return AssetBundleManifest::parse(bytes, error);
    if (type == bundle::kTypeTemplate) return decodeTemplate(name, bytes, error);
    if (type == bundle::kTypeScene) {
        auto s = std::make_shared<SceneAsset>();
        s->setJson(bytes);
        return s;
    }
    // A type that matches none of the tests becomes a text asset, so an unknown type is not an
    // error.
    auto t = std::make_shared<TextAsset>();
    t->setBytes(bytes);
    return t;
}

} // namespace

// Reads only the size from the picture header and keeps the encoded bytes; no pixels are unpacked
// here.
std::shared_ptr<Texture2D> Texture2D::decode(const std::string& name, std::string bytes, std::string& error) {
    int w = 0, h = 0;
    static const std::string pngSig("\x89PNG\r\n\x1a\n", 8);
    // The first PNG chunk has its name at 12, width at 16 and height at 20, both big-endian, so 24
    // bytes are enough.
    if (bytes.size() >= 24 && bytes.compare(0, 8, pngSig) == 0 && bytes.compare(12, 4, "IHDR") == 0) {
        w = int(be32(bytes, 16));
        h = int(be32(bytes, 20));
    } else if (bytes.size() >= 4 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8) {
        if (!jpegSize(bytes, w, h)) w = h = 0;
    }
    if (w <= 0 || h <= 0) {
        error = "'" + name + "' is not a PNG or JPEG picture";
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>();
    t->name_ = name;
    t->type_ = std::string(bundle::kTypeTexture);
    t->width_ = w;
    t->height_ = h;
    t->bytes_ = std::move(bytes);
    return t;
}

// Replaces any earlier decoder of the type. Items already decoded keep their object.
void setDecoder(const std::string& type, Decoder d) { decoders()[type] = std::move(d); }
void resetDecoders() { decoders().clear(); }

std::shared_ptr<AssetBundle> AssetBundle::open(const std::string& name, std::string_view bytes, std::string& error) {
    std::vector<bundle::Entry> entries;
    std::string why;
    if (!bundle::read(bytes, entries, why)) {
        error = name + " is not a valid asset bundle. (" + why + ")";
        return nullptr;
    }
    auto b = std::make_shared<AssetBundle>();
    b->name_ = name;
    // The null object marks an item as not decoded yet. Items own their data, so the caller's
    // bytes may go away after open.
    for (auto& e : entries) b->items_.push_back({std::move(e.name), std::move(e.type), std::move(e.data), nullptr});
    return b;
}

bool AssetBundle::contains(const std::string& assetName) const {
    auto want = bundle::toLower(assetName);
    for (auto& it : items_)
        if (bundle::toLower(it.name) == want) return true;
    return false;
}

// A failure is not remembered, so the next load tries again. The general message is used only when
// the decoder left error empty.
std::shared_ptr<Asset> AssetBundle::decodeItem(Item& it, std::string& error) {
    if (it.obj) return it.obj;
    std::shared_ptr<Asset> obj;
    auto d = decoders().find(it.type);
    if (d != decoders().end())
        obj = d->second(it.name, it.data, error);
    else
        obj = decodeDefault(it.type, it.name, it.data, error);
    if (!obj) {
        if (error.empty()) error = "asset '" + it.name + "' of bundle " + name_ + " does not decode";
        return nullptr;
    }
    // Set here for every decoder, since some, such as the manifest parser, are not given the entry
    // name.
    obj->name_ = it.name;
    obj->type_ = it.type;
    it.obj = obj;
    return obj;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(const std::string& assetName, std::string& error) {
    auto want = bundle::toLower(assetName);
    // If names differ only in case, the first in file order wins.
    for (auto& it : items_)
        if (bundle::toLower(it.name) == want) return decodeItem(it, error);
    error = "asset '" + assetName + "' is not in bundle " + name_;
    return nullptr;
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAssetWithSubAssets(const std::string& assetName, std::string& error) {
    auto want = bundle::toLower(assetName);
    std::vector<std::shared_ptr<Asset>> out;
    for (auto& it : items_) {
        auto n = bundle::toLower(it.name);
        // "x" matches "x" and "x#part" but not "xy". One item that fails to decode makes the whole
        // result empty.
        if (n == want || n.rfind(want + "#", 0) == 0) {
            if (auto o = decodeItem(it, error)) out.push_back(o);
            else return {};
        }
    }
    if (out.empty()) error = "asset '" + assetName + "' is not in bundle " + name_;
    return out;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (auto& it : items_) out.push_back(it.name);
    return out;
}

// With false, objects already handed out are left to their holders. The items go either way, so
// later loads report the asset as not in the bundle.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloadAllLoadedObjects)
        for (auto& it : items_)
            if (it.obj) it.obj->release();
    items_.clear();
    unloaded_ = true;
}

} // namespace res

// The engine objects that bundles deliver, and the engine's bundle object.
//
// Every bundle entry has a type; a decoder per type turns its bytes into an engine
// object (text assets, textures, scene assets, and whatever a layer registers, such
// as object templates). An entry of a type without a decoder loads as a TextAsset.
#pragma once
#include "platform/kestle/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace res {

class Asset : public kestle::Object {
public:
    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }
    // Marks the asset destroyed: handles to it read false from now on. Called when
    // the bundle it came from unloads with its objects.
    void release() { markDestroyed(); }

protected:
    friend class AssetBundle;
    std::string name_, type_;
};

// Raw bytes or text (configuration documents, UI package descriptions...).
class TextAsset : public Asset {
public:
    const std::string& text() const { return bytes_; }
    const std::string& bytes() const { return bytes_; }
    void setBytes(std::string b) { bytes_ = std::move(b); }

private:
    std::string bytes_;
};

// A picture. Headless: the encoded bytes and the size read from the PNG or JPEG header.
class Texture2D : public Asset {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& bytes() const { return bytes_; }
    // Reads a PNG or JPEG; null with `error` set for anything else.
    static std::shared_ptr<Texture2D> decode(const std::string& name, std::string bytes, std::string& error);

private:
    int width_ = 0, height_ = 0;
    std::string bytes_;
};

// A scene document (JSON text), handed to the scene loader.
class SceneAsset : public Asset {
public:
    const std::string& json() const { return json_; }
    void setJson(std::string j) { json_ = std::move(j); }

private:
    std::string json_;
};

// Decoders by entry type. A decoder returns null and sets the error for bad bytes.
using Decoder = std::function<std::shared_ptr<Asset>(const std::string& name, const std::string& bytes, std::string& error)>;
void setDecoder(const std::string& type, Decoder d);
void resetDecoders();

// The engine's bundle object: the entries of one bundle file, decoded on request.
class AssetBundle {
public:
    // Opens bundle bytes; null with `error` set when they are not a valid bundle.
    static std::shared_ptr<AssetBundle> open(const std::string& name, std::string_view bytes, std::string& error);

    const std::string& name() const { return name_; }
    bool contains(const std::string& assetName) const;
    // The asset of that name (case-insensitive), decoded once; null with `error` when
    // it is missing or its bytes do not decode.
    std::shared_ptr<Asset> LoadAsset(const std::string& assetName, std::string& error);
    // The asset and its sub-assets ("name#part"), in file order.
    std::vector<std::shared_ptr<Asset>> LoadAssetWithSubAssets(const std::string& assetName, std::string& error);
    std::vector<std::string> GetAllAssetNames() const;
    // Drops the entries; with `unloadAllLoadedObjects` the decoded objects are released.
    void Unload(bool unloadAllLoadedObjects);
    bool unloaded() const { return unloaded_; }

private:
    struct Item { std::string name, type, data; std::shared_ptr<Asset> obj; };
    std::shared_ptr<Asset> decodeItem(Item& it, std::string& error);
    std::string name_;
    std::vector<Item> items_;
    bool unloaded_ = false;
};

} // namespace res

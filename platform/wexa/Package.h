// UI packages: JSON descriptions of components and pictures, read from an address
// followed by "_wex.bytes" (docs/ui-package-format.md), and the builder that makes
// nodes from their items.
//
//   Package::addPackage("Assets/Game/wexa/load/load");
//   auto view = Package::createObjectFromURL("ui://load/PanelLoading");
//
// Items bound in the Factory are built as the program's class. Every failure (missing
// file, malformed JSON, unknown item) is logged with the file and the place inside it;
// nothing throws. An item that holds itself, directly or through other items or list
// items, is refused where it recurs; integer properties take only JSON integers in int
// range and float ones numbers in float range, anything else keeps the default.
#pragma once
#include "platform/wexa/Node.h"
#include "platform/wexa/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace wexa {

enum class ItemType { Component, Button, ProgressBar, Slider, ComboBox, Image };

struct PackageItem {
    std::string packageName;
    std::string name;
    ItemType type = ItemType::Component;
    int width = 0, height = 0;
    std::string file; // pictures: file name below the package's resource prefix
    nlohmann::json desc; // the item's description
    std::string url() const { return "ui://" + packageName + "/" + name; }
};

class Package {
public:
    // Makes the picture of an image item from its file (resource prefix + file name).
    using TextureLoader = std::function<TexturePtr(const std::string& path, const PackageItem& item)>;

    // Reads address + "_wex.bytes" (the address resolved under the assets folder);
    // pictures come from address + "_" + file. Adding a loaded package again returns it.
    static Package* addPackage(const std::string& address, TextureLoader loader = {});
    // From a description text; `source` names it in log lines.
    static Package* addPackageFromText(const std::string& text, const std::string& resPrefix,
                                       TextureLoader loader = {}, const std::string& source = "");
    static Package* getByName(const std::string& name);
    static void removePackage(const std::string& name);
    static void removeAllPackages();
    static std::vector<std::string> packageNames();

    // "ui://pkg/item" -> the item, or null.
    static const PackageItem* getItemByURL(const std::string& url);
    // Splits "ui://pkg/item" into its parts; false for other texts.
    static bool splitURL(const std::string& url, std::string& pkg, std::string& item);
    static NodePtr createObject(const std::string& pkg, const std::string& item);
    static NodePtr createObjectFromURL(const std::string& url);
    // The picture of an image item, made once.
    static TexturePtr textureOf(const PackageItem& item);

    const std::string& name() const { return name_; }
    const std::string& resourcePrefix() const { return resPrefix_; }
    const PackageItem* getItem(const std::string& name) const;
    const std::vector<std::shared_ptr<PackageItem>>& items() const { return items_; }
    NodePtr createObject(const std::string& itemName) const;

    // Builds the node of an item (bound class or default kind) with its content.
    static NodePtr build(const std::shared_ptr<const PackageItem>& item, int depth = 0);

private:
    std::string name_, resPrefix_, source_;
    TextureLoader loader_;
    std::vector<std::shared_ptr<PackageItem>> items_;
    std::map<std::string, std::shared_ptr<PackageItem>> byName_;
    mutable std::map<const PackageItem*, TexturePtr> textures_;
};

} // namespace wexa

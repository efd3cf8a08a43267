// The bundle manifest: every bundle file name the build produced, with its content
// hash and its dependencies. It is stored as the asset "AssetBundleManifest" (JSON)
// of the manifest bundle "StreamingAssets"; see docs/bundle-format.md.
#pragma once
#include "framework/res/ResAssets.h"

#include <map>
#include <string>
#include <vector>

class AssetBundleManifest : public res::Asset {
public:
    struct Info {
        std::string hash;
        std::vector<std::string> dependencies;
    };

    // Parses the manifest JSON; returns null and sets `error` on a malformed document.
    static std::shared_ptr<AssetBundleManifest> parse(const std::string& json, std::string& error);
    std::string toJson() const;

    void add(const std::string& bundleFileName, Info info) { bundles_[bundleFileName] = std::move(info); }
    std::vector<std::string> GetAllAssetBundles() const;
    // Direct and indirect dependencies of a bundle, nearest first, each once.
    std::vector<std::string> GetAllDependencies(const std::string& bundleFileName) const;
    // The listed content hash, or "" when the bundle is not listed.
    std::string GetAssetBundleHash(const std::string& bundleFileName) const;
    bool contains(const std::string& bundleFileName) const { return bundles_.count(bundleFileName) != 0; }

private:
    std::map<std::string, Info> bundles_;
};

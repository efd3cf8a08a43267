/*
 * Converts the bundle manifest between JSON text and a lookup by bundle file name, and answers
 * which bundles exist, what each needs and which content hash it has. parse() builds the object
 * completely or returns null with a reason, and the queries then read the stored entries. Names
 * are compared exactly, including case.
 */
#include "framework/res/AssetBundleManifest.h"

#include <nlohmann/json.hpp>

#include <set>

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::parse(const std::string& json, std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // turns into an error.
    auto doc = nlohmann::ordered_json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_array()) {
        error = "manifest is not a JSON object with a \"bundles\" array";
        return nullptr;
    }
    auto m = std::make_shared<AssetBundleManifest>();
    size_t i = 0;
    for (auto& b : doc["bundles"]) {
        // The index counts from 0, so the second entry is reported as bundles[1].
        std::string where = "bundles[" + std::to_string(i++) + "]";
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
            error = "manifest " + where + " has no text \"name\"";
            return nullptr;
        }
        Info info;
        // Hash and dependencies may be absent, but one of the wrong type rejects the whole
        // manifest.
        if (b.contains("hash")) {
            if (!b["hash"].is_string()) {
                error = "manifest " + where + ".hash is not a text";
                return nullptr;
            }
            info.hash = b["hash"].get<std::string>();
        }
        if (b.contains("dependencies")) {
            if (!b["dependencies"].is_array()) {
                error = "manifest " + where + ".dependencies is not an array";
                return nullptr;
            }
            for (auto& d : b["dependencies"]) {
                if (!d.is_string()) {
                    error = "manifest " + where + ".dependencies holds a non-text entry";
                    return nullptr;
                }
                info.dependencies.push_back(d.get<std::string>());
            }
        }
        // A name listed twice keeps only its later entry.
        m->bundles_[b["name"].get<std::string>()] = std::move(info);
    }
    return m;
}

std::string AssetBundleManifest::toJson() const {
    nlohmann::ordered_json doc;
    // Written for readers of the file; parse() does not check it.
    doc["format"] = 1;
    doc["bundles"] = nlohmann::ordered_json::array();
    for (auto& [name, info] : bundles_) {
        nlohmann::ordered_json b;
        b["name"] = name;
        b["hash"] = info.hash;
        b["dependencies"] = info.dependencies;
        doc["bundles"].push_back(std::move(b));
    }
    return doc.dump(1);
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (auto& [name, _] : bundles_) out.push_back(name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundleFileName) const {
    // Breadth-first so the nearest dependencies come first; the set stops cycles.
    std::vector<std::string> out;
    // Starting with the bundle itself keeps it out of its own result, even when a dependency
    // points back to it.
    std::set<std::string> seen{bundleFileName};
    std::vector<std::string> frontier{bundleFileName};
    while (!frontier.empty()) {
        std::vector<std::string> next;
        for (auto& n : frontier) {
            auto it = bundles_.find(n);
            // A dependency without an entry of its own is still returned, but has nothing further
            // to follow.
            if (it == bundles_.end()) continue;
            // If A needs B and C, and B needs C and D, the result is B, C, D: C is taken once, at
            // its first mention.
            for (auto& d : it->second.dependencies)
                if (seen.insert(d).second) {
                    out.push_back(d);
                    next.push_back(d);
                }
        }
        frontier = std::move(next);
    }
    return out;
}

std::string AssetBundleManifest::GetAssetBundleHash(const std::string& bundleFileName) const {
    auto it = bundles_.find(bundleFileName);
    // An unlisted bundle gives an empty hash rather than an error.
    return it == bundles_.end() ? std::string() : it->second.hash;
}

// ResLoader: loads assets, scenes and UI packages by address through the bundle
// manager, with a process-wide cache and coalesced requests.
//
//   ResLoader::loadRes<res::TextAsset>("Assets/Game/config/db.json", [](auto t) { ... });
//
// An address such as "Assets/Game/res/playerHole.prefab" names the bundle
// "Assets_Game_res_playerHole_prefab" and, by default, the asset "playerHole". A cached
// object is delivered before the call returns; otherwise the callback runs from a
// later frame, once, with the object or null. Requests for one object made while it
// loads share the load and are answered in the order they asked.
#pragma once
#include "framework/res/AssetBundleManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ResObject {
    std::string assetBundleName;
    std::shared_ptr<kestle::Object> obj;
};

class ResLoader {
public:
    using ObjectCallback = std::function<void(std::shared_ptr<kestle::Object>)>;

    // Cache key -> loaded object. Only successful loads are kept: a failed load is
    // tried again by the next request.
    static std::map<std::string, ResObject> OBJECT_CACHE;
    static std::map<std::string, std::vector<ObjectCallback>> loadingRequestCallbackList;

    // --- naming -----------------------------------------------------------------
    static std::string getAssetBundleNameByKey(const std::string& address);
    static std::string getAssetNameByKey(const std::string& address, const std::string& assetName = "");
    static std::string getObjectCacheKey(const std::string& address, const std::string& assetName = "");
    static std::string appendMd5ToBundle(const std::string& bundleKey);

    // --- assets -----------------------------------------------------------------
    template <class T>
    static void loadRes(const std::string& address, const std::string& assetName, std::function<void(std::shared_ptr<T>)> cb) {
        loadObject(address, assetName, [cb = std::move(cb)](std::shared_ptr<kestle::Object> o) {
            if (cb) cb(std::dynamic_pointer_cast<T>(o));
        });
    }
    template <class T>
    static void loadRes(const std::string& address, std::function<void(std::shared_ptr<T>)> cb) {
        loadRes<T>(address, "", std::move(cb));
    }
    // The untyped form every loadRes<T> goes through.
    static void loadObject(const std::string& address, const std::string& assetName, ObjectCallback cb);

    template <class T>
    static std::shared_ptr<T> getCache(const std::string& address, const std::string& assetName = "") {
        return std::dynamic_pointer_cast<T>(getCacheObject(address, assetName));
    }
    static std::shared_ptr<kestle::Object> getCacheObject(const std::string& address, const std::string& assetName = "");

    template <class T = kestle::Object>
    static bool isCached(const std::string& address, const std::string& assetName = "") {
        return OBJECT_CACHE.count(getObjectCacheKey(address, assetName)) != 0;
    }

    template <class T>
    static void preLoadAssets(const std::string& address, std::function<void()> cb) {
        loadRes<T>(address, "", [cb = std::move(cb)](std::shared_ptr<T>) {
            if (cb) cb();
        });
    }

    // --- UI packages ------------------------------------------------------------
    using SuccessCallback = std::function<void(bool)>;
    enum class WexaResType { Texture, Sound, Misc };
    static std::string wexaResTypeName(WexaResType t);
    // Loads the package description at `path` + "_wex.bytes", adds it to the UI library
    // (resource prefix `path` + "_") and loads its pictures; onLoaded(true) once they
    // have all answered, onLoaded(false) when the description does not load.
    static void loadWexPackageAsync(const std::string& path, SuccessCallback onLoaded);
    // One resource of a UI package: a texture at name + extension; other types answer null.
    static void loadWexaResTask(const std::string& name, const std::string& extension, WexaResType type, ObjectCallback callback);

    // --- scenes -----------------------------------------------------------------
    // Loads the scene at the address (replacing the open scenes), callback when done.
    static void loadSceneAsync(const std::string& address, std::function<void()> cb);
    // Loads it up to activation (the engine reports a progress of 0.9), callback then.
    static void preLoadSceneAsync(const std::string& address, std::function<void()> cb);

    static void preDownload(const std::string& address, std::function<void()> cb);

    // Drops the cache and the waiting lists (tests).
    static void reset();

private:
    static void onLoadPrefab(const std::string& key, const std::string& bundleKey, std::shared_ptr<kestle::Object> obj);
};

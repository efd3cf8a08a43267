/*
 * Loads objects by address and shares the results. loadObject looks in OBJECT_CACHE, then in
 * loadingRequestCallbackList, and asks the bundle manager only when neither knows the key;
 * onLoadPrefab stores the object, takes the list out and answers the waiters. UI packages are
 * built from such loads, while scenes go straight to the manager and use neither map. The maps are
 * static and unlocked, so calls must not run on several threads at once.
 */
#include "framework/res/ResLoader.h"

#include "framework/res/BundleNames.h"

#include "platform/kestle/Log.h"
#include "platform/wexa/Package.h"

std::map<std::string, ResObject> ResLoader::OBJECT_CACHE;
std::map<std::string, std::vector<ResLoader::ObjectCallback>> ResLoader::loadingRequestCallbackList;

std::string ResLoader::getAssetBundleNameByKey(const std::string& address) { return bundle::bundleKey(address); }

std::string ResLoader::getAssetNameByKey(const std::string& address, const std::string& assetName) {
    return assetName.empty() ? bundle::assetNameOf(address) : assetName;
}

// The asset name is resolved first, so leaving it out and passing the default give one key:
// "Assets/Game/res/playerHole.prefab" becomes "Assets/Game/res/playerHole.prefab|playerHole" both
// ways. The address is used as written, so another spelling or case is another entry.
std::string ResLoader::getObjectCacheKey(const std::string& address, const std::string& assetName) {
    return address + "|" + getAssetNameByKey(address, assetName);
}

std::string ResLoader::appendMd5ToBundle(const std::string& bundleKey) {
    return AssetBundleManager::appendMd5ToBundle(bundle::toLower(bundleKey));
}

void ResLoader::loadObject(const std::string& address, const std::string& assetName, ObjectCallback cb) {
    auto name = getAssetNameByKey(address, assetName);
    auto key = getObjectCacheKey(address, name);

    if (auto hit = OBJECT_CACHE.find(key); hit != OBJECT_CACHE.end()) {
        if (cb) cb(hit->second.obj);
        return;
    }
    auto waiting = loadingRequestCallbackList.find(key);
    if (waiting != loadingRequestCallbackList.end()) {
        waiting->second.push_back(std::move(cb)); // a load is under way: share it
        return;
    }
    // The entry marks the key as loading, so it must exist before the load starts; onLoadPrefab
    // looks it up to find whom to answer. An empty callback is stored too and skipped on delivery.
    loadingRequestCallbackList[key].push_back(std::move(cb));

    auto bundleKey = getAssetBundleNameByKey(address);
    auto mgr = AssetBundleManager::Inst;
    if (!mgr) {
        kestle::Log::error("ResLoader: no AssetBundleManager to load " + key);
        // Goes through the normal end of a load so that the waiting entry is removed. Left behind,
        // it would make later requests for this key wait for an answer that never comes.
        onLoadPrefab(key, bundleKey, nullptr);
        return;
    }
    // Loaded as a general object; each waiter gets it cast to its own type.
    mgr->LoadAsyncObject(bundleKey, name, AssetType{}, [key, bundleKey](std::shared_ptr<kestle::Object> obj) {
        onLoadPrefab(key, bundleKey, std::move(obj));
    });
}

// Ends a load, good or failed. The object is cached before the callbacks run, so one that asks for
// it again is served from the cache.
void ResLoader::onLoadPrefab(const std::string& key, const std::string& bundleKey, std::shared_ptr<kestle::Object> obj) {
    if (obj)
        OBJECT_CACHE[key] = ResObject{bundleKey, obj};
    else
        kestle::Log::warning("ResLoader: " + key + " did not load; the next request tries again");

    auto it = loadingRequestCallbackList.find(key);
    // Reached when reset() dropped the lists during the load; an object that did load is in the
    // cache by now.
    if (it == loadingRequestCallbackList.end()) {
        kestle::Log::warning("onLoadPrefab: No Loaded Callback Exists, Mark Destroyable Object ! " + key);
        return;
    }
    // Taken out and erased before the callbacks run, because one may request the same key again.
    // After a failed load that request then starts a new load instead of growing the list being
    // walked.
    auto waiters = std::move(it->second);
    loadingRequestCallbackList.erase(it);
    // Every waiter gets its answer, even when one before it throws.
    for (auto& w : waiters) {
        if (!w) continue;
        try {
            w(obj);
        } catch (const std::exception& e) {
            kestle::Log::error("ResLoader: a callback for " + key + " failed: " + e.what());
        } catch (...) {
            kestle::Log::error("ResLoader: a callback for " + key + " failed");
        }
    }
}

// Looks in the cache and starts no load; null means not loaded so far.
std::shared_ptr<kestle::Object> ResLoader::getCacheObject(const std::string& address, const std::string& assetName) {
    auto it = OBJECT_CACHE.find(getObjectCacheKey(address, assetName));
    return it == OBJECT_CACHE.end() ? nullptr : it->second.obj;
}

// --- UI packages ----------------------------------------------------------------

std::string ResLoader::wexaResTypeName(WexaResType t) {
    switch (t) {
    case WexaResType::Texture: return "Texture";
    case WexaResType::Sound: return "Sound";
    default: return "Misc";
    }
}

void ResLoader::loadWexaResTask(const std::string& name, const std::string& extension, WexaResType type, ObjectCallback callback) {
    if (type != WexaResType::Texture) {
        kestle::Log::error("loadWexaResAsync: 未知资源类型" + wexaResTypeName(type));
        if (callback) callback(nullptr);
        return;
    }
    // The cast answers null when the address holds something other than a texture.
    loadObject(name + extension, "", [callback = std::move(callback)](std::shared_ptr<kestle::Object> o) {
        if (callback) callback(std::dynamic_pointer_cast<res::Texture2D>(o));
    });
}

// Works in stages: load the description, add the package, load its pictures. A picture that fails
// is logged but does not turn the result into false.
void ResLoader::loadWexPackageAsync(const std::string& path, SuccessCallback onLoaded) {
    loadRes<res::TextAsset>(path + "_wex.bytes", [path, onLoaded](std::shared_ptr<res::TextAsset> desc) {
        if (!desc) {
            if (onLoaded) onLoaded(false);
            return;
        }
        // The library asks for a picture by resource prefix + file name; it is served
        // from the cache, where the preload below has put it.
        auto loader = [](const std::string& resPath, const wexa::PackageItem&) -> wexa::TexturePtr {
            // This path has to match the address the preload uses, resource prefix plus file name,
            // or the lookup misses and the picture is null.
            auto tex = getCache<res::Texture2D>(resPath);
            if (!tex) return nullptr;
            auto t = std::make_shared<wexa::Texture>();
            t->name = resPath;
            t->width = tex->width();
            t->height = tex->height();
            t->native = tex;
            return t;
        };
        auto* pkg = wexa::Package::addPackageFromText(desc->text(), path + "_", loader, path + "_wex.bytes");
        if (!pkg) {
            if (onLoaded) onLoaded(false);
            return;
        }
        // Load every picture of the package, then report the package ready.
        std::vector<std::string> files;
        for (auto& item : pkg->items())
            if (item->type == wexa::ItemType::Image && !item->file.empty()) files.push_back(pkg->resourcePrefix() + item->file);
        // Holds the full count before the first load starts, since cached pictures answer inside
        // the loop. With three files and the first one cached, it drops from 3 to 2 at once;
        // counting up per load would report ready too early. A file listed twice is counted and
        // answered twice.
        auto remaining = std::make_shared<size_t>(files.size());
        if (files.empty()) {
            if (onLoaded) onLoaded(true);
            return;
        }
        for (auto& f : files) {
            // A dot counts only after the last slash, so "ui/a.b/pic" has no extension. A path
            // without any slash is passed whole as the name; the address is the same, as
            // loadWexaResTask joins both parts again.
            auto dot = f.rfind('.');
            bool hasExt = dot != std::string::npos && dot > f.rfind('/');
            loadWexaResTask(hasExt ? f.substr(0, dot) : f, hasExt ? f.substr(dot) : "", WexaResType::Texture,
                            [remaining, onLoaded, f](std::shared_ptr<kestle::Object> o) {
                                if (!o) kestle::Log::warning("loadWexPackageAsync: picture " + f + " did not load");
                                // Failed pictures count down too, otherwise one missing file would
                                // hold back onLoaded for good.
                                if (--*remaining == 0 && onLoaded) onLoaded(true);
                            });
        }
    });
}

namespace {
void loadScene(const std::string& address, bool allowActivation, std::function<void()> cb) {
    auto mgr = AssetBundleManager::Inst;
    if (!mgr) {
        kestle::Log::error("ResLoader: no AssetBundleManager to load scene " + address);
        // Runs even though no load was started, so a caller waiting on it goes on; the callback
        // carries no result.
        if (cb) cb();
        return;
    }
    mgr->OnLoadLevel(ResLoader::getAssetBundleNameByKey(address), bundle::assetNameOf(address), allowActivation, std::move(cb));
}
} // namespace

void ResLoader::loadSceneAsync(const std::string& address, std::function<void()> cb) { loadScene(address, true, std::move(cb)); }
void ResLoader::preLoadSceneAsync(const std::string& address, std::function<void()> cb) { loadScene(address, false, std::move(cb)); }

void ResLoader::preDownload(const std::string&, std::function<void()>) { kestle::Log::error("----preDownload"); }

// Waiters are dropped without an answer. A load still under way ends in onLoadPrefab later and can
// fill the cache again.
void ResLoader::reset() {
    OBJECT_CACHE.clear();
    loadingRequestCallbackList.clear();
}

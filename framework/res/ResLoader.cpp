#include "framework/res/ResLoader.h"

#include "framework/res/BundleNames.h"

#include "platform/kestle/Log.h"

std::map<std::string, ResObject> ResLoader::OBJECT_CACHE;
std::map<std::string, std::vector<ResLoader::ObjectCallback>> ResLoader::loadingRequestCallbackList;

std::string ResLoader::getAssetBundleNameByKey(const std::string& address) { return bundle::bundleKey(address); }

std::string ResLoader::getAssetNameByKey(const std::string& address, const std::string& assetName) {
    return assetName.empty() ? bundle::assetNameOf(address) : assetName;
}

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
    loadingRequestCallbackList[key].push_back(std::move(cb));

    auto bundleKey = getAssetBundleNameByKey(address);
    auto mgr = AssetBundleManager::Inst;
    if (!mgr) {
        kestle::Log::error("ResLoader: no AssetBundleManager to load " + key);
        onLoadPrefab(key, bundleKey, nullptr);
        return;
    }
    // Loaded as a general object; each waiter gets it cast to its own type.
    mgr->LoadAsyncObject(bundleKey, name, AssetType{}, [key, bundleKey](std::shared_ptr<kestle::Object> obj) {
        onLoadPrefab(key, bundleKey, std::move(obj));
    });
}

void ResLoader::onLoadPrefab(const std::string& key, const std::string& bundleKey, std::shared_ptr<kestle::Object> obj) {
    if (obj)
        OBJECT_CACHE[key] = ResObject{bundleKey, obj};
    else
        kestle::Log::warning("ResLoader: " + key + " did not load; the next request tries again");

    auto it = loadingRequestCallbackList.find(key);
    if (it == loadingRequestCallbackList.end()) {
        kestle::Log::warning("onLoadPrefab: No Loaded Callback Exists, Mark Destroyable Object ! " + key);
        return;
    }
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

std::shared_ptr<kestle::Object> ResLoader::getCacheObject(const std::string& address, const std::string& assetName) {
    auto it = OBJECT_CACHE.find(getObjectCacheKey(address, assetName));
    return it == OBJECT_CACHE.end() ? nullptr : it->second.obj;
}

namespace {
void loadScene(const std::string& address, bool allowActivation, std::function<void()> cb) {
    auto mgr = AssetBundleManager::Inst;
    if (!mgr) {
        kestle::Log::error("ResLoader: no AssetBundleManager to load scene " + address);
        if (cb) cb();
        return;
    }
    mgr->OnLoadLevel(ResLoader::getAssetBundleNameByKey(address), bundle::assetNameOf(address), allowActivation, std::move(cb));
}
} // namespace

void ResLoader::loadSceneAsync(const std::string& address, std::function<void()> cb) { loadScene(address, true, std::move(cb)); }
void ResLoader::preLoadSceneAsync(const std::string& address, std::function<void()> cb) { loadScene(address, false, std::move(cb)); }

void ResLoader::preDownload(const std::string&, std::function<void()>) { kestle::Log::error("----preDownload"); }

void ResLoader::reset() {
    OBJECT_CACHE.clear();
    loadingRequestCallbackList.clear();
}

/*
 * Turns requests for assets and scenes into bundle downloads, and steps those downloads and their
 * waiting operations each frame. A request maps its key to a file name, takes references on the
 * bundle and its dependencies, and appends an operation to one shared list. Update() starts a
 * queued load, steps that list, moves finished downloads into the loaded or failed map, and then
 * resumes the routines that deliver results to callbacks. These maps are static, so they outlive a
 * single manager. Initialize() has to run first, because asset and scene loads are refused until a
 * manifest is stored.
 */
#include "framework/res/AssetBundleManager.h"

#include "framework/res/AppConst.h"
#include "framework/res/BundleNames.h"
#include "framework/res/ResKestle.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"

#include <algorithm>

using bundle::toLower;

std::shared_ptr<AssetBundleManager> AssetBundleManager::Inst;
LogMode AssetBundleManager::m_LogMode = LogMode::All;
std::vector<std::string> AssetBundleManager::m_ActiveVariants;
std::shared_ptr<AssetBundleManifest> AssetBundleManager::m_AssetBundleManifest;
// Maps a bundle name without its last "_" part to the full file name; filled from the manifest and
// read by appendMd5ToBundle.
std::map<std::string, std::string> AssetBundleManager::m_AssetBundleHashMap;
std::string AssetBundleManager::m_BaseResPath;
std::string AssetBundleManager::m_BaseDownloadingURLResPath;
std::map<std::string, std::shared_ptr<LoadedAssetBundle>> AssetBundleManager::m_LoadedAssetBundles;
// Holds a placeholder without content for each download in progress; its count gathers the
// requests made before the bundle arrives.
std::map<std::string, std::shared_ptr<LoadedAssetBundle>> AssetBundleManager::m_LoadingAssetBundles;
// Keeps the failure text by bundle file name until a new request for that bundle erases it.
std::map<std::string, std::string> AssetBundleManager::m_DownloadingErrors;
std::vector<std::shared_ptr<AssetBundleLoadOperation>> AssetBundleManager::m_InProgressOperations;
// Holds the flattened dependency list of a requested bundle, in lower case, so unloading releases
// the same names that loading referenced.
std::map<std::string, std::vector<std::string>> AssetBundleManager::m_Dependencies;
int AssetBundleManager::downloadingCount = 0;

namespace {

// A function-local static is built on first use, so the slot exists even if another file's static
// initialiser installs a loader early.
SceneLoadFn& sceneLoaderSlot() {
    static SceneLoadFn fn;
    return fn;
}

} // namespace

// The callbacks are moved out before they run, so one that registers another callback or unloads
// again does not disturb the list being walked, and none runs twice.
void LoadedAssetBundle::OnUnload() {
    if (m_AssetBundle) m_AssetBundle->Unload(true);
    auto callbacks = std::move(unload);
    for (auto& cb : callbacks)
        if (cb) cb();
}

// --- lifetime -------------------------------------------------------------------

std::shared_ptr<AssetBundleManager> AssetBundleManager::Create(kestle::Engine* engine) {
    // With neither a passed nor a current engine, no frame service is added and Update() has to be
    // called by hand.
    if (!engine) engine = kestle::Engine::current();
    std::shared_ptr<AssetBundleManager> m(new AssetBundleManager());
    if (engine) {
        // The service leaves the engine from inside its own call once the manager is
        // gone, so a manager never touches an engine that may have died before it.
        std::weak_ptr<AssetBundleManager> weak = m;
        // The id is known only after addFrameService returns, yet the lambda needs it to remove
        // itself, so both share a heap cell that is filled in afterwards.
        auto id = std::make_shared<kestle::Engine::ServiceId>(0);
        *id = engine->addFrameService(kestle::FrameSlot::Inbox, [weak, id, engine](float) {
            if (auto self = weak.lock()) self->Update();
            else engine->removeFrameService(*id);
        });
    }
    res::setHttpFetcher(res::makeHttpFetcher(engine));
    // Replacing Inst does not empty the static maps; a new manager carries on with the bundles,
    // errors and manifest already there unless reset() ran before.
    Inst = m;
    return m;
}

AssetBundleManager::~AssetBundleManager() = default;

// Clearing the loaded map only drops the pointers: OnUnload() is not called, so the `unload`
// callbacks do not run here. HTTP fetching stays without a fetcher until Create() installs one
// again.
void AssetBundleManager::reset() {
    Inst.reset();
    m_LogMode = LogMode::All;
    m_ActiveVariants.clear();
    m_AssetBundleManifest.reset();
    m_AssetBundleHashMap.clear();
    m_BaseResPath.clear();
    m_BaseDownloadingURLResPath.clear();
    m_LoadedAssetBundles.clear();
    m_LoadingAssetBundles.clear();
    m_DownloadingErrors.clear();
    m_InProgressOperations.clear();
    m_Dependencies.clear();
    downloadingCount = 0;
    sceneLoaderSlot() = nullptr;
    res::setHttpFetcher(nullptr);
}

// --- manifest -------------------------------------------------------------------

void AssetBundleManager::Initialize(const std::string& manifestAssetBundleName, std::function<void()> onComplete) {
    // Has to be set before the load below, which builds the download address from it at once.
    m_BaseResPath = AppConst::AppContentPath();
    Log(LogType::Info, "Initialize " + manifestAssetBundleName + " from " + m_BaseResPath);
    // The flag skips the check for a stored manifest, which cannot exist yet on a first run, as
    // well as the dependency lookup. The name is used exactly as given, with no lower-casing or
    // suffix mapping.
    LoadAssetBundle(manifestAssetBundleName, true);
    m_InProgressOperations.push_back(
        std::make_shared<AssetBundleLoadManifestOperation>(manifestAssetBundleName, "AssetBundleManifest", std::move(onComplete)));
}

// Storing a second manifest replaces the first but adds to the name map: entries of the old
// manifest stay unless the new one has the same key.
void AssetBundleManager::AssetBundleManifestObject(std::shared_ptr<AssetBundleManifest> manifest) {
    if (m_AssetBundleManifest) Log(LogType::Warning, "AssetBundleManifest is Exists.");
    if (manifest) {
        for (auto& name : manifest->GetAllAssetBundles()) {
            auto last = name.rfind('_');
            // Cuts at the last underscore only, so "ui_main_3fa9" is stored under "ui_main". Names
            // with no underscore, or with just a leading one, get no entry and are reachable only
            // by their full name. If two names share a key, the later one wins.
            if (last != std::string::npos && last >= 1) m_AssetBundleHashMap[name.substr(0, last)] = name;
        }
    }
    Log(LogType::Info, "init AssetBundleManifestObject");
    m_AssetBundleManifest = std::move(manifest);
}

// For example, with "shop_json_3fa9" in the manifest, the key "shop" misses, then "shop_json" hits
// and gives the full name. A key without a match comes back unchanged, which is how a complete
// file name passes through.
std::string AssetBundleManager::appendMd5ToBundle(const std::string& lowerKey) {
    auto it = m_AssetBundleHashMap.find(lowerKey);
    if (it != m_AssetBundleHashMap.end()) return it->second;
    // Templates are addressed without their ".json" or ".prefab" (the engine's address
    // rule, in that order), so a key the manifest lacks may name the bundle of the same
    // address plus one of them.
    for (const char* ext : {"_json", "_prefab"}) {
        it = m_AssetBundleHashMap.find(lowerKey + ext);
        if (it != m_AssetBundleHashMap.end()) return it->second;
    }
    return lowerKey;
}

// --- bundle requests ------------------------------------------------------------

void AssetBundleManager::LoadAssetBundle(const std::string& name, bool isLoadingAssetBundleManifest) {
    if (!isLoadingAssetBundleManifest && !m_AssetBundleManifest) {
        Log(LogType::Error, "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()");
        return;
    }
    // Runs before the dependencies are looked at, so the bundle's own download stands ahead of
    // theirs in the operation list.
    LoadAssetBundleInternal(name, isLoadingAssetBundleManifest);
    if (isLoadingAssetBundleManifest) return;
    auto deps = m_AssetBundleManifest->GetAllDependencies(name);
    if (deps.empty()) return;
    // Lower-cased here because the loaded, loading and error maps are searched by exact name, and
    // the manifest returns its names as written.
    for (auto& d : deps) d = toLower(d);
    if (!m_Dependencies.count(name)) m_Dependencies[name] = deps;
    // Every request of the bundle holds one reference on each dependency, so each
    // unload of it can release one.
    for (auto& d : deps) LoadAssetBundleInternal(d, false);
}

// Adds a reference to a loaded or loading bundle, or starts a new download. Two requests for one
// bundle therefore give one download and a count of 2, not two fetches.
bool AssetBundleManager::LoadAssetBundleInternal(const std::string& name, bool isLoadingAssetBundleManifest) {
    if (auto it = m_LoadedAssetBundles.find(name); it != m_LoadedAssetBundles.end()) {
        ++it->second->m_ReferencedCount;
        return true;
    }
    if (auto it = m_LoadingAssetBundles.find(name); it != m_LoadingAssetBundles.end()) {
        ++it->second->m_ReferencedCount;
        return true;
    }
    // A bundle whose download failed is tried again by a new request: a failure of
    // one moment (a file not yet there, a broken fetch) must not last the whole run.
    bool knownBefore = m_DownloadingErrors.erase(name) > 0;

    if (!bundle::isSafeBundleFileName(name)) {
        // The name becomes part of a path or address: anything but a plain file name
        // could point outside the bundle folder.
        m_DownloadingErrors[name] = "Failed downloading bundle " + name + ": refused, not a plain bundle file name";
        // No operation is queued for a refused name; the stored error is what GetLoadedAssetBundle
        // reports to whoever waits for it.
        return knownBefore;
    }
    // The manifest's own bundle is fetched before any hash list applies to it, so its expected
    // hash is empty.
    std::string hash = (!isLoadingAssetBundleManifest && m_AssetBundleManifest) ? m_AssetBundleManifest->GetAssetBundleHash(name) : "";
    // Path and name are joined without a separator, so m_BaseResPath must already end with one.
    auto op = std::make_shared<AssetBundleDownloadFromWebOperation>(name, m_BaseResPath + name, hash);
    m_InProgressOperations.push_back(op);
    // The placeholder starts with a count of 1 for this request; ProcessFinishedOperation hands
    // the count on to the real bundle.
    m_LoadingAssetBundles[name] = std::make_shared<LoadedAssetBundle>(nullptr);
    return knownBefore;
}

// Has three outcomes: the bundle once it and its dependencies are loaded, null with `error` set
// after a failure, or null with `error` untouched while something is still absent. Callers should
// pass an empty `error` to tell the last two apart.
std::shared_ptr<LoadedAssetBundle> AssetBundleManager::GetLoadedAssetBundle(const std::string& name, std::string& error) {
    if (auto e = m_DownloadingErrors.find(name); e != m_DownloadingErrors.end()) {
        error = e->second;
        return nullptr;
    }
    auto it = m_LoadedAssetBundles.find(name);
    if (it == m_LoadedAssetBundles.end()) return nullptr;
    auto deps = m_Dependencies.find(name);
    if (deps == m_Dependencies.end()) return it->second;
    // A bundle is withheld until its whole dependency list is loaded, since its content may refer
    // to theirs. One failed dependency fails the bundle, even though its own file arrived.
    for (auto& d : deps->second) {
        if (auto e = m_DownloadingErrors.find(d); e != m_DownloadingErrors.end()) {
            error = e->second;
            return nullptr;
        }
        if (!m_LoadedAssetBundles.count(d)) return nullptr;
    }
    return it->second;
}

// --- asset and scene operations -------------------------------------------------

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(const std::string& bundleKey,
                                                                                const std::string& assetName, AssetType type) {
    Log(LogType::Info, "Loading " + assetName + " from " + bundleKey + " bundle");
    if (!m_AssetBundleManifest) {
        // Without a manifest nothing can load; an operation now would never finish.
        Log(LogType::Error, "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()");
        return nullptr;
    }
    auto name = appendMd5ToBundle(toLower(bundleKey));
    auto lowerAsset = toLower(assetName);
    // Queues the downloads before the operation is appended below, so within a frame they are
    // stepped ahead of the operation that needs them.
    LoadAssetBundle(name);
    auto op = std::make_shared<AssetBundleLoadAssetOperationFull>(name, lowerAsset, std::move(type));
    m_InProgressOperations.push_back(op);
    return op;
}

std::shared_ptr<AssetBundleLoadAssetOperationSubAssetsFull> AssetBundleManager::LoadAssetWithSubAssetsAsync(
    const std::string& bundleKey, const std::string& assetName, AssetBundleLoadAssetOperationSubAssetsFull::Callback cb) {
    Log(LogType::Info, "Loading " + assetName + " with sub-assets from " + bundleKey + " bundle");
    if (!m_AssetBundleManifest) {
        Log(LogType::Error, "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()");
        return nullptr;
    }
    auto name = appendMd5ToBundle(toLower(bundleKey));
    LoadAssetBundle(name);
    auto op = std::make_shared<AssetBundleLoadAssetOperationSubAssetsFull>(name, toLower(assetName), std::move(cb));
    m_InProgressOperations.push_back(op);
    return op;
}

std::shared_ptr<AssetBundleLoadLevelOperation> AssetBundleManager::LoadLevelAsync(const std::string& bundleKey,
                                                                                const std::string& levelName, bool isAdditive,
                                                                                bool allowSceneActivation) {
    Log(LogType::Info, "Loading " + levelName + " from " + bundleKey + " bundle");
    if (!m_AssetBundleManifest) {
        Log(LogType::Error, "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()");
        return nullptr;
    }
    auto name = appendMd5ToBundle(toLower(bundleKey));
    LoadAssetBundle(name);
    // The level name keeps its case, unlike the asset names in the two functions above.
    auto op = std::make_shared<AssetBundleLoadLevelOperation>(name, levelName, isAdditive, allowSceneActivation);
    m_InProgressOperations.push_back(op);
    return op;
}

void AssetBundleManager::LoadAsyncObject(const std::string& bundleKey, const std::string& assetName, AssetType type,
                                         ObjectCallback cb) {
    // Capturing `this` works because the queue is a member: the entries are destroyed with the
    // manager and run only from its Update().
    loadQueue.push_back([this, bundleKey, assetName, type = std::move(type), cb = std::move(cb)]() mutable {
        auto op = LoadAssetAsync(bundleKey, assetName, type);
        if (!op) {
            kestle::Log::error("加载资源失败 " + bundleKey + " " + assetName + " " + type.name);
            // The callback still gets its answer, null, so the requester is not left waiting when
            // no manifest is stored.
            if (cb) cb(nullptr);
            return;
        }
        // Polls once per frame and ends by returning false, which also releases the operation and
        // the callback it holds.
        StartRoutine([op, cb = std::move(cb)]() {
            if (!op->IsDone()) return true;
            if (cb) cb(op->GetAsset());
            return false;
        });
    });
}

void AssetBundleManager::OnLoadLevel(const std::string& bundleKey, const std::string& levelName, bool allowSceneActivation,
                                     std::function<void()> callback) {
    auto op = LoadLevelAsync(bundleKey, levelName, false, allowSceneActivation);
    if (!op) {
        // The callback also runs when the load could not start, so a caller cannot conclude from
        // it that the scene is open.
        if (callback) callback();
        return;
    }
    StartRoutine([op, callback = std::move(callback)]() {
        if (!op->IsDone()) return true;
        if (callback) callback();
        return false;
    });
}

void AssetBundleManager::StartRoutine(Routine r) { routines_.push_back(std::move(r)); }

// --- unloading ------------------------------------------------------------------

void AssetBundleManager::UnloadAssetBundle(const std::string& name) {
    auto file = appendMd5ToBundle(toLower(name));
    auto deps = m_Dependencies.find(file);
    if (deps != m_Dependencies.end()) {
        auto list = deps->second; // the bundle's own unload below may forget the entry
        for (auto& d : list) UnloadAssetBundleInternal(d);
    }
    UnloadAssetBundleInternal(file);
}

// Releases the bundle alone; the references it took on its dependencies stay held.
void AssetBundleManager::Unload(const std::string& name) { UnloadAssetBundleInternal(appendMd5ToBundle(toLower(name))); }

void AssetBundleManager::UnloadAssetBundleInternal(const std::string& name) {
    auto it = m_LoadedAssetBundles.find(name);
    if (it == m_LoadedAssetBundles.end()) return;
    // Keeps the object alive past the erase below, which may drop the last other pointer to it.
    auto bundle = it->second;
    if (--bundle->m_ReferencedCount > 0) return;
    // Removed from the maps before OnUnload(), so a callback that asks the manager finds the
    // bundle gone, and one that requests it again starts a fresh download.
    m_LoadedAssetBundles.erase(it);
    m_Dependencies.erase(name);
    bundle->OnUnload();
    Log(LogType::Info, name + " has been unloaded successfully");
}

// --- frame step -----------------------------------------------------------------

void AssetBundleManager::Update() {
    // One queued load per frame, and none while the downloads in flight are at the limit.
    if (!loadQueue.empty() && downloadingCount < max_download_count) {
        // Taken off the queue before it runs, so a load that queues another one does not touch the
        // entry being executed.
        auto start = std::move(loadQueue.front());
        loadQueue.pop_front();
        start();
    }

    // Operations may be added while stepping (a completion starting a new load), so
    // walk by index and hold each one while it runs.
    for (size_t i = 0; i < m_InProgressOperations.size();) {
        auto op = m_InProgressOperations[i];
        if (op->Update()) {
            ++i;
            continue;
        }
        // Searched again because Update() may have changed the list. After the erase, i points at
        // the following operation: with [download, asset], the download finishes at 0, the asset
        // operation moves to 0 and is stepped in this same frame, with the bundle already in the
        // loaded map.
        auto pos = std::find(m_InProgressOperations.begin(), m_InProgressOperations.end(), op);
        if (pos != m_InProgressOperations.end()) {
            i = static_cast<size_t>(pos - m_InProgressOperations.begin());
            m_InProgressOperations.erase(pos);
        }
        ProcessFinishedOperation(op);
    }

    // Routines resume after the operations; new ones started now run next frame.
    auto running = std::move(routines_);
    // Routines started by a running routine collect in this emptied list, so they cannot
    // invalidate the walk over `running`.
    routines_.clear();
    std::vector<Routine> keep;
    for (auto& r : running) {
        bool more = false;
        try {
            more = r();
        } catch (const std::exception& e) {
            // A routine that throws counts as finished and is dropped; the others still run this
            // frame.
            Log(LogType::Error, std::string("a load routine failed: ") + e.what());
        } catch (...) {
            Log(LogType::Error, "a load routine failed");
        }
        if (more) keep.push_back(std::move(r));
    }
    keep.insert(keep.end(), std::make_move_iterator(routines_.begin()), std::make_move_iterator(routines_.end()));
    routines_ = std::move(keep);
}

// Only downloads need follow-up; other operations keep their result for whoever holds them.
void AssetBundleManager::ProcessFinishedOperation(const std::shared_ptr<AssetBundleLoadOperation>& op) {
    auto dl = std::dynamic_pointer_cast<AssetBundleDownloadOperation>(op);
    if (!dl) return;
    auto placeholder = m_LoadingAssetBundles.find(dl->assetBundleName);
    int refs = placeholder != m_LoadingAssetBundles.end() ? placeholder->second->m_ReferencedCount : 1;
    if (placeholder != m_LoadingAssetBundles.end()) m_LoadingAssetBundles.erase(placeholder);
    if (dl->error.empty() && dl->assetBundle) {
        // Carries over the requests made during the download: three requests leave a count of 3,
        // so three unloads are needed to free the bundle.
        dl->assetBundle->m_ReferencedCount = refs;
        m_LoadedAssetBundles[dl->assetBundleName] = dl->assetBundle;
    } else {
        m_DownloadingErrors[dl->assetBundleName] =
            "Failed downloading bundle " + dl->assetBundleName + " from " + dl->GetSourceURL() + ": " + dl->error;
    }
}

// --- misc -----------------------------------------------------------------------

void AssetBundleManager::Log(LogType type, const std::string& text) {
    // Silences errors too, not just information. Lines sent straight to kestle::Log, as in
    // LoadAsyncObject, still appear.
    if (m_LogMode == LogMode::None) return;
    std::string line = "[AssetBundleManager] " + text;
    switch (type) {
    case LogType::Error: kestle::Log::error(line); break;
    case LogType::Warning: kestle::Log::warning(line); break;
    default: kestle::Log::info(line); break;
    }
}

void AssetBundleManager::SetDevelopmentAssetBundleServer() {
    // The text asset "AssetBundleServerURL" would name a development server; packaged
    // builds carry none.
    Log(LogType::Error, "Development Server URL could not be found.");
}

void AssetBundleManager::setSceneLoader(SceneLoadFn fn) { sceneLoaderSlot() = std::move(fn); }

// Returns a copy, so installing another loader later does not affect one already fetched.
SceneLoadFn AssetBundleManager::sceneLoader() {
    auto& fn = sceneLoaderSlot();
    return fn ? fn : SceneLoadFn(res::loadSceneIntoEngine);
}

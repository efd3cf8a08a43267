/*
 * Turns bundle downloads, and the loads made from bundles, into operations advanced step by step:
 * Update returns true while it needs another call and false once it has finished or failed. The
 * download operation fetches, checks and opens a bundle, leaving either assetBundle or error set.
 * The asset, manifest, scene and sub-asset operations ask AssetBundleManager for their bundle on
 * each Update until it is there or downloadingError_ is filled. IsDone also turns true on such an
 * error, so a finished operation may hold no result.
 */
#include "framework/res/AssetBundleLoadOperation.h"

#include "framework/res/AssetBundleManager.h"
#include "framework/res/BundleFile.h"

#include "platform/kestle/Time.h"

namespace {
// Logs a load error the first time an operation reports it; true when there is one.
bool failed(const std::string& error, bool& logged) {
    if (error.empty()) return false;
    // IsDone may be polled many times; the flag belongs to the calling operation and keeps one
    // error from being logged at each poll.
    if (!logged) AssetBundleManager::Log(LogType::Error, error);
    logged = true;
    return true;
}
} // namespace

bool AssetBundleDownloadOperation::Update() {
    // done_ keeps later calls from running FinishDownload again. The call that finishes the
    // download already returns false.
    if (!done_ && downloadIsDone()) {
        FinishDownload();
        done_ = true;
    }
    return !done_;
}

// --- download -------------------------------------------------------------------

AssetBundleDownloadFromWebOperation::AssetBundleDownloadFromWebOperation(std::string assetBundleName, std::string url,
                                                                         std::string expectedHash)
    : AssetBundleDownloadOperation(std::move(assetBundleName)), url_(std::move(url)), expectedHash_(std::move(expectedHash)) {
    if (!res::isAbsoluteUri(url_)) {
        AssetBundleManager::Log(LogType::Error, "AssetBundleDownloadFromWebOperation Uri.TryCreate error:" + url_);
        // With request_ left null, downloadIsDone is true at once, so the first Update ends the
        // operation with this error in place.
        error = "not an absolute address: " + url_;
        return;
    }
    // The time-out is far beyond any real download: a stalled read waits, as packaged
    // content never stalls.
    request_ = res::fetcher().get(url_, {{"Content-Type", "application/x-www-form-urlencoded"}}, 100000.0);
    ++AssetBundleManager::downloadingCount;
    // Marks that this operation holds one unit of the shared downloadingCount. It is given back
    // exactly once: by FinishDownload, or by the destructor when the operation is dropped earlier.
    counted_ = true;
    startTime_ = kestle::Time::realtimeSinceStartup();
}

AssetBundleDownloadFromWebOperation::~AssetBundleDownloadFromWebOperation() {
    if (counted_) --AssetBundleManager::downloadingCount;
}

bool AssetBundleDownloadFromWebOperation::downloadIsDone() const { return !request_ || request_->done; }

void AssetBundleDownloadFromWebOperation::FinishDownload() {
    if (counted_) {
        --AssetBundleManager::downloadingCount;
        counted_ = false;
    }
    // Moved to a local so the operation no longer holds the response once this method returns;
    // only assetBundle or error remains.
    auto req = std::move(request_);
    if (!req) return; // error set in the constructor
    if (!req->succeeded()) {
        // The request's own error text wins over the status: a 404 without text becomes "HTTP
        // status 404".
        if (!req->error.empty()) error = req->error;
        else error = "HTTP status " + std::to_string(req->status);
        return;
    }
    // Accept the bytes only when they are what the manifest says was built.
    if (!expectedHash_.empty()) {
        // Must come before the bundle is opened, so that a mismatch never yields an assetBundle.
        // An empty expected hash skips the comparison.
        auto got = bundle::contentHash(req->bytes);
        if (got != expectedHash_) {
            error = assetBundleName + " failed its content check (hash " + got + ", manifest " + expectedHash_ + ")";
            return;
        }
    }
    std::string why;
    auto b = res::AssetBundle::open(assetBundleName, req->bytes, why);
    if (!b) {
        error = why;
        return;
    }
    assetBundle = std::make_shared<LoadedAssetBundle>(std::move(b));
}

// --- asset ----------------------------------------------------------------------

AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, AssetType type)
    : bundleName_(std::move(bundleName)), assetName_(std::move(assetName)), type_(std::move(type)) {}

bool AssetBundleLoadAssetOperationFull::Update() {
    if (request_) return false;
    auto bundle = AssetBundleManager::GetLoadedAssetBundle(bundleName_, downloadingError_);
    if (bundle) {
        auto req = std::make_shared<Request>();
        req->asset = bundle->m_AssetBundle->LoadAsset(assetName_, req->error);
        if (!req->asset)
            AssetBundleManager::Log(LogType::Error, req->error);
        // Stored even when the asset is null: the bundle has answered, so the operation stops
        // asking and GetAsset returns null. downloadingError_ is left to failures of the bundle
        // itself.
        request_ = std::move(req);
        return false;
    }
    // A failed bundle ends the operation; waiting on it would keep it stepped forever.
    return downloadingError_.empty();
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
    if (!request_) return failed(downloadingError_, errorLogged_);
    return request_->isDone;
}

std::shared_ptr<kestle::Object> AssetBundleLoadAssetOperationFull::GetAsset() {
    if (!request_ || !request_->isDone || !request_->asset) return nullptr;
    // An asset of another type gives null, just as a missing one does.
    if (!type_.accepts(*request_->asset)) return nullptr;
    return request_->asset;
}

// --- manifest -------------------------------------------------------------------

AssetBundleLoadManifestOperation::AssetBundleLoadManifestOperation(std::string bundleName, std::string assetName,
                                                                   std::function<void()> onComplete)
    : AssetBundleLoadAssetOperationFull(std::move(bundleName), std::move(assetName), AssetType::of<AssetBundleManifest>("AssetBundleManifest")),
      onComplete_(std::move(onComplete)) {}

bool AssetBundleLoadManifestOperation::Update() {
    // The return value is not needed: request_ tells whether the bundle was there, and a request
    // created by this call is handled below without waiting for another Update.
    AssetBundleLoadAssetOperationFull::Update();
    if (!request_) {
        if (downloadingError_.empty()) return true;
        // Start-up cannot go on without a manifest; say why.
        if (!errorLogged_) AssetBundleManager::Log(LogType::Error, "the manifest could not be loaded: " + downloadingError_);
        errorLogged_ = true;
        return false;
    }
    if (request_->isDone && !stored_) {
        // Set before the steps that can fail or call back, so a repeated or nested Update neither
        // stores the manifest nor runs onComplete_ a second time.
        stored_ = true;
        auto m = std::dynamic_pointer_cast<AssetBundleManifest>(GetAsset());
        if (!m) {
            AssetBundleManager::Log(LogType::Error, "the manifest bundle " + bundleName_ + " holds no readable manifest" +
                                                        (request_->error.empty() ? "" : ": " + request_->error));
            return false;
        }
        AssetBundleManager::AssetBundleManifestObject(m);
        AssetBundleManager::Log(LogType::Info, "set AssetBundleManifestObject");
        // Runs after the manager has the manifest, so the callback can already rely on it. It is
        // not called when the manifest could not be loaded.
        if (onComplete_) onComplete_();
    }
    return false;
}

// --- scene ----------------------------------------------------------------------

AssetBundleLoadLevelOperation::AssetBundleLoadLevelOperation(std::string bundleName, std::string levelName, bool isAdditive,
                                                             bool allowSceneActivation)
    : bundleName_(std::move(bundleName)), levelName_(std::move(levelName)), isAdditive_(isAdditive),
      allowActivation_(allowSceneActivation) {}

bool AssetBundleLoadLevelOperation::Update() {
    if (request_) return false;
    auto bundle = AssetBundleManager::GetLoadedAssetBundle(bundleName_, downloadingError_);
    if (bundle) {
        std::string why;
        auto scene = std::dynamic_pointer_cast<res::SceneAsset>(bundle->m_AssetBundle->LoadAsset(levelName_, why));
        if (!scene) {
            // The cast gives null both for a failed load and for an asset that is no scene; an
            // empty why is taken as the second case.
            downloadingError_ = why.empty() ? "'" + levelName_ + "' in bundle " + bundleName_ + " is not a scene" : why;
            return false;
        }
        request_ = AssetBundleManager::sceneLoader()(*scene, levelName_, isAdditive_, allowActivation_);
        // A null from the scene loader has to become an error, or IsDone would stay false with
        // neither a request nor a reason.
        if (!request_) downloadingError_ = "scene " + levelName_ + " failed to load";
        return false;
    }
    return downloadingError_.empty();
}

bool AssetBundleLoadLevelOperation::IsDone() {
    if (!request_) return failed(downloadingError_, errorLogged_);
    if (allowActivation_) return request_->isDone;
    // With activation held back, the load counts as done from progress 0.9 on, without waiting for
    // isDone: 0.89 is still loading, 0.9 is done.
    return request_->progress >= 0.9f;
}

// --- sub-assets -----------------------------------------------------------------

AssetBundleLoadAssetOperationSubAssetsFull::AssetBundleLoadAssetOperationSubAssetsFull(std::string bundleName, std::string assetName,
                                                                                       Callback onComplete)
    : bundleName_(std::move(bundleName)), assetName_(std::move(assetName)), onComplete_(std::move(onComplete)) {}

bool AssetBundleLoadAssetOperationSubAssetsFull::Update() {
    if (list_) return false;
    auto bundle = AssetBundleManager::GetLoadedAssetBundle(bundleName_, downloadingError_);
    if (bundle) {
        std::string why;
        auto assets = bundle->m_AssetBundle->LoadAssetWithSubAssets(assetName_, why);
        if (assets.empty()) AssetBundleManager::Log(LogType::Error, why);
        // Filled even when no asset was found, because list_ marks completion; onComplete_ then
        // receives an empty list. When the bundle itself fails, list_ stays unset and the callback
        // is not called.
        list_.emplace(assets.begin(), assets.end());
        if (onComplete_) onComplete_(*list_);
        return false;
    }
    return downloadingError_.empty();
}

bool AssetBundleLoadAssetOperationSubAssetsFull::IsDone() {
    if (list_) return true;
    return failed(downloadingError_, errorLogged_);
}

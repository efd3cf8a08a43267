// The load operations the bundle manager steps every frame. Update() returns true
// while the operation stays in progress; IsDone() tells a waiting routine that the
// result can be read.
#pragma once
#include "framework/res/ResAssets.h"
#include "framework/res/ResFetch.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LoadedAssetBundle;

// The wanted type of an asset request: its name (for log lines) and a test.
struct AssetType {
    std::string name = "Object";
    std::function<bool(const kestle::Object&)> accepts = [](const kestle::Object&) { return true; };

    template <class T>
    static AssetType of(std::string name) {
        return {std::move(name), [](const kestle::Object& o) { return dynamic_cast<const T*>(&o) != nullptr; }};
    }
};

class AssetBundleLoadOperation {
public:
    virtual ~AssetBundleLoadOperation() = default;
    virtual bool Update() = 0;
    virtual bool IsDone() = 0;
};

class AssetBundleDownloadOperation : public AssetBundleLoadOperation {
public:
    std::string assetBundleName;
    std::shared_ptr<LoadedAssetBundle> assetBundle;
    std::string error;

    explicit AssetBundleDownloadOperation(std::string name) : assetBundleName(std::move(name)) {}
    bool Update() override;
    bool IsDone() override { return done_; }
    virtual std::string GetSourceURL() const = 0;

protected:
    virtual bool downloadIsDone() const = 0;
    virtual void FinishDownload() = 0;

private:
    bool done_ = false;
};

// Fetches a bundle file from an address and opens it. The bytes are accepted only when
// the fetch succeeded and, when the manifest lists a content hash, the hash matches.
class AssetBundleDownloadFromWebOperation : public AssetBundleDownloadOperation {
public:
    AssetBundleDownloadFromWebOperation(std::string assetBundleName, std::string url, std::string expectedHash);
    ~AssetBundleDownloadFromWebOperation() override;
    std::string GetSourceURL() const override { return url_; }
    float startTime() const { return startTime_; }

protected:
    bool downloadIsDone() const override;
    void FinishDownload() override;

private:
    std::string url_, expectedHash_;
    std::shared_ptr<res::FetchRequest> request_;
    bool counted_ = false;
    float startTime_ = 0;
};

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
public:
    virtual std::shared_ptr<kestle::Object> GetAsset() = 0;
    template <class T>
    std::shared_ptr<T> GetAsset() { return std::dynamic_pointer_cast<T>(GetAsset()); }
};

class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
public:
    AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, AssetType type);
    bool Update() override;
    bool IsDone() override;
    std::shared_ptr<kestle::Object> GetAsset() override;
    const std::string& bundleName() const { return bundleName_; }
    const std::string& assetName() const { return assetName_; }

protected:
    // The engine's asset request: answered when started (decoding is synchronous here).
    struct Request {
        bool isDone = true;
        std::shared_ptr<kestle::Object> asset;
        std::string error;
    };
    std::string bundleName_, assetName_;
    AssetType type_;
    std::string downloadingError_;
    std::shared_ptr<Request> request_;
    bool errorLogged_ = false;
};

class AssetBundleLoadManifestOperation : public AssetBundleLoadAssetOperationFull {
public:
    AssetBundleLoadManifestOperation(std::string bundleName, std::string assetName, std::function<void()> onComplete);
    bool Update() override;

private:
    std::function<void()> onComplete_;
    bool stored_ = false;
};

// What the scene loader hands back: polled until done; progress stops at 0.9 while
// activation is held, as the engine reports it. Allowing activation later finishes it.
struct SceneLoadRequest {
    bool isDone = false;
    float progress = 0;
    bool allowSceneActivation = true;
    std::function<void()> activate; // builds the scene; run once activation is allowed

    void setAllowSceneActivation(bool on) {
        allowSceneActivation = on;
        if (on && activate) {
            auto f = std::move(activate);
            activate = nullptr;
            f();
        }
    }
};
// Loads a scene document; the default builds it into the engine's scenes
// (res::loadSceneIntoEngine). Tests may install their own.
using SceneLoadFn = std::function<std::shared_ptr<SceneLoadRequest>(const res::SceneAsset& scene, const std::string& sceneName,
                                                                    bool additive, bool allowActivation)>;

class AssetBundleLoadLevelOperation : public AssetBundleLoadOperation {
public:
    AssetBundleLoadLevelOperation(std::string bundleName, std::string levelName, bool isAdditive, bool allowSceneActivation);
    bool Update() override;
    bool IsDone() override;
    const std::shared_ptr<SceneLoadRequest>& request() const { return request_; }
    const std::string& error() const { return downloadingError_; }

private:
    std::string bundleName_, levelName_;
    bool isAdditive_, allowActivation_;
    std::string downloadingError_;
    std::shared_ptr<SceneLoadRequest> request_;
    bool errorLogged_ = false;
};

class AssetBundleLoadAssetOperationSubAssets : public AssetBundleLoadAssetOperation {
public:
    virtual std::vector<std::shared_ptr<kestle::Object>> GetAllAssets() = 0;
};

class AssetBundleLoadAssetOperationSubAssetsFull : public AssetBundleLoadAssetOperationSubAssets {
public:
    using Callback = std::function<void(const std::vector<std::shared_ptr<kestle::Object>>&)>;
    AssetBundleLoadAssetOperationSubAssetsFull(std::string bundleName, std::string assetName, Callback onComplete);
    bool Update() override;
    bool IsDone() override;
    std::shared_ptr<kestle::Object> GetAsset() override { return list_ && !list_->empty() ? list_->front() : nullptr; }
    std::vector<std::shared_ptr<kestle::Object>> GetAllAssets() override { return list_ ? *list_ : std::vector<std::shared_ptr<kestle::Object>>{}; }

private:
    std::string bundleName_, assetName_, downloadingError_;
    Callback onComplete_;
    std::optional<std::vector<std::shared_ptr<kestle::Object>>> list_;
    bool errorLogged_ = false;
};

// Operations that answer with objects given up front (running without bundles).
class AssetBundleLoadAssetOperationSimulation : public AssetBundleLoadAssetOperation {
public:
    explicit AssetBundleLoadAssetOperationSimulation(std::shared_ptr<kestle::Object> obj) : obj_(std::move(obj)) {}
    bool Update() override { return false; }
    bool IsDone() override { return true; }
    std::shared_ptr<kestle::Object> GetAsset() override { return obj_; }

private:
    std::shared_ptr<kestle::Object> obj_;
};

class AssetBundleLoadAssetOperationSubAssetsSimulation : public AssetBundleLoadAssetOperationSubAssets {
public:
    explicit AssetBundleLoadAssetOperationSubAssetsSimulation(std::vector<std::shared_ptr<kestle::Object>> objs)
        : objs_(std::move(objs)) {}
    bool Update() override { return false; }
    bool IsDone() override { return true; }
    std::shared_ptr<kestle::Object> GetAsset() override { return objs_.empty() ? nullptr : objs_.front(); }
    std::vector<std::shared_ptr<kestle::Object>> GetAllAssets() override { return objs_; }

private:
    std::vector<std::shared_ptr<kestle::Object>> objs_;
};

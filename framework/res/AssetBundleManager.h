// The asset-bundle manager: reads the bundle manifest, maps plain bundle names to the
// hash-suffixed file names it lists, fetches bundle files from the app's packaged
// content, resolves and reference-counts dependencies, and steps load operations and
// queued asset loads every frame.
//
// Usage: AssetBundleManager::Create() once (it plugs its frame step into the current
// kestle::Engine), then Initialize(AppConst::PublishAssetDirName, onManifest). Game
// code loads through ResLoader, which queues here with LoadAsyncPrefab.
#pragma once
#include "framework/res/AssetBundleLoadOperation.h"
#include "framework/res/AssetBundleManifest.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestle { class Engine; }

enum class LogMode { All = 0, None = 1 };
enum class LogType { Info = 0, Warning = 1, Error = 2 };

class LoadedAssetBundle {
public:
    std::shared_ptr<res::AssetBundle> m_AssetBundle;
    int m_ReferencedCount = 1;
    std::vector<std::function<void()>> unload;

    explicit LoadedAssetBundle(std::shared_ptr<res::AssetBundle> b) : m_AssetBundle(std::move(b)) {}
    // Unloads the content with every object loaded from it, then runs `unload`.
    void OnUnload();
};

class AssetBundleManager {
public:
    using ObjectCallback = std::function<void(std::shared_ptr<kestle::Object>)>;
    static constexpr int max_download_count = 5;

    // Creates the manager (it becomes Inst) and steps it every frame of `engine`
    // (default: the current engine). Replaces an earlier instance.
    static std::shared_ptr<AssetBundleManager> Create(kestle::Engine* engine = nullptr);
    static std::shared_ptr<AssetBundleManager> Inst;
    // Drops the instance and all static state (tests).
    static void reset();
    ~AssetBundleManager();

    // --- static state -----------------------------------------------------------
    static LogMode m_LogMode;
    static std::vector<std::string> m_ActiveVariants;
    static std::shared_ptr<AssetBundleManifest> m_AssetBundleManifest;
    static std::map<std::string, std::string> m_AssetBundleHashMap;
    static std::string m_BaseResPath;
    static std::string m_BaseDownloadingURLResPath;
    static std::map<std::string, std::shared_ptr<LoadedAssetBundle>> m_LoadedAssetBundles;
    static std::map<std::string, std::shared_ptr<LoadedAssetBundle>> m_LoadingAssetBundles;
    static std::map<std::string, std::string> m_DownloadingErrors;
    static std::vector<std::shared_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
    static std::map<std::string, std::vector<std::string>> m_Dependencies;
    // Bundle downloads in flight.
    static int downloadingCount;

    // --- operations -------------------------------------------------------------
    void Initialize(const std::string& manifestAssetBundleName, std::function<void()> onComplete);
    static std::shared_ptr<AssetBundleManifest> AssetBundleManifestObject() { return m_AssetBundleManifest; }
    static void AssetBundleManifestObject(std::shared_ptr<AssetBundleManifest> manifest);

    // Queues a load of the asset; the callback receives it, or null when the bundle
    // or the asset could not be loaded. Started by the frame step, one per frame.
    template <class T>
    void LoadAsyncPrefab(const std::string& bundleKey, const std::string& assetName, std::function<void(std::shared_ptr<T>)> cb,
                         std::string typeName = "Object") {
        LoadAsyncObject(bundleKey, assetName, AssetType::of<T>(std::move(typeName)),
                        [cb = std::move(cb)](std::shared_ptr<kestle::Object> o) {
                            if (cb) cb(std::dynamic_pointer_cast<T>(o));
                        });
    }
    void LoadAsyncObject(const std::string& bundleKey, const std::string& assetName, AssetType type, ObjectCallback cb);

    // Null when no manifest is stored yet (nothing can load before it).
    static std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(const std::string& bundleKey, const std::string& assetName,
                                                                         AssetType type = {});
    static std::shared_ptr<AssetBundleLoadAssetOperationSubAssetsFull> LoadAssetWithSubAssetsAsync(
        const std::string& bundleKey, const std::string& assetName, AssetBundleLoadAssetOperationSubAssetsFull::Callback cb);
    static std::shared_ptr<AssetBundleLoadLevelOperation> LoadLevelAsync(const std::string& bundleKey, const std::string& levelName,
                                                                         bool isAdditive, bool allowSceneActivation);
    // Starts the scene operation (replacing the open scenes), waits until it is done,
    // then runs the callback.
    void OnLoadLevel(const std::string& bundleKey, const std::string& levelName, bool allowSceneActivation,
                     std::function<void()> callback);
    void LoadAsyncLevel(const std::string& bundleKey, const std::string& levelName, bool allowSceneActivation,
                        std::function<void()> callback) {
        OnLoadLevel(bundleKey, levelName, allowSceneActivation, std::move(callback));
    }

    static std::shared_ptr<LoadedAssetBundle> GetLoadedAssetBundle(const std::string& name, std::string& error);
    static bool IsAssetBundleDownloaded(const std::string& name) { return m_LoadedAssetBundles.count(name) != 0; }
    static bool IsAssetsBundleNameExists(const std::string& name) { return m_AssetBundleHashMap.count(name) != 0; }
    // The bundle file name for a lower-case bundle key: the manifest's name for it, or the key.
    static std::string appendMd5ToBundle(const std::string& lowerKey);

    static void UnloadAssetBundle(const std::string& name);
    static void Unload(const std::string& name);

    static void Log(LogType type, const std::string& text);
    void SetDevelopmentAssetBundleServer();
    void SetSourceAssetBundleURL(const std::string&) {}

    // The scene loader (installed by the engine layer; see AssetBundleLoadOperation.h).
    static void setSceneLoader(SceneLoadFn fn);
    static SceneLoadFn sceneLoader();

    // The frame step (called by the engine frame service).
    void Update();
    size_t queuedLoadCount() const { return loadQueue.size(); }

private:
    AssetBundleManager() = default;
    // A resumable routine: stepped after the operations each frame while it returns true.
    using Routine = std::function<bool()>;
    void StartRoutine(Routine r);

    static void LoadAssetBundle(const std::string& name, bool isLoadingAssetBundleManifest = false);
    static bool LoadAssetBundleInternal(const std::string& name, bool isLoadingAssetBundleManifest);
    static void UnloadAssetBundleInternal(const std::string& name);
    static void ProcessFinishedOperation(const std::shared_ptr<AssetBundleLoadOperation>& op);

    std::deque<std::function<void()>> loadQueue;
    std::vector<Routine> routines_;
};

// A one-shot loading job: all added resources load in parallel, then the added steps
// run one after another, each 0.016 s (one timer firing, so at the earliest the next
// frame) after the previous one resolved. Progress goes from 0 to 1; completion carries
// a success flag. A step's false result does not stop the job; a throwing step ends it
// with false. A step may run its own job with setParent(outer), whose progress then
// moves the outer job's progress inside that step's weight.
//
//   auto job = std::make_shared<TaskManager>("splash", true);
//   job->addCall([](SuccessCallback done) { ...; done(true); }, 1);
//   job->setLoadingCallback([](bool ok) { ... }, [](float p) { ... });
//   job->loadAll();
//
// Jobs are owned by std::shared_ptr (make_shared); a running job keeps itself alive
// until it completes, and is disposed right after its completion callback.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/res/ResAssets.h"
#include "framework/res/ResLoader.h"
#include "framework/utils/Callbacks.h"

class TaskManager : public std::enable_shared_from_this<TaskManager> {
public:
    using Step = std::function<void(SuccessCallback)>;
    using ProgressCallback = std::function<void(float)>;
    // One resource load: starts the load and calls its argument once when it reports back.
    using ResLoad = std::function<void(EmptyCallback)>;

    struct CallItem {
        Step fuc;
        int weight = 1;
    };

    static constexpr float CALL_INTERVAL = 0.016f;

    explicit TaskManager(const std::string& taskName = "", bool bLog = false);

    void setLoadingCallback(SuccessCallback completeCallback, ProgressCallback progressCallback = nullptr);

    // A resource of the parallel phase; `key` names it in the log. Ignored for an empty
    // key or once the job has started. The typed forms (addRes, addPrefab, ...) over the
    // resource loader go through here.
    void addResLoad(const std::string& key, ResLoad load);

    // Resources of the parallel phase, preloaded through the resource loader (which
    // reports back once, found or not). Ignored for an empty address, once the job has
    // started, or when the loader already caches the asset.
    template <class T>
    void addRes(const std::string& url) {
        if (url.empty() || isLoading || destroyed || ResLoader::isCached<T>(url)) return;
        addResLoad(url, [url](EmptyCallback done) { ResLoader::preLoadAssets<T>(url, std::move(done)); });
    }
    // An engine object template.
    void addPrefab(const std::string& url) { addRes<kestle::Object>(url); }
    void addText(const std::string& url) { addRes<res::TextAsset>(url); }
    void addMaterail(const std::string& url) { addRes<kestle::Object>(url); }

    void addCall(Step step, int weight = 1);
    // Steps over the resource loader, weight 1 (5 for a pre-download).
    void addScene(const std::string& url);
    void addPrefabCall(const std::string& url);
    void addPreDownload(const std::string& url);

    void loadAll();
    void setParent(const std::shared_ptr<TaskManager>& loader);
    // Progress of the running step's own sub-job, 0 to 1.
    void setCallProgress(float percent);
    void dispose();
    void clearDuplicateRes() {}
    void classifyRes() {}

    int resCount() const { return static_cast<int>(urls.size()); }
    int totalCallWeight() const;
    bool isEmpty() const { return resCount() == 0; }
    bool isDestroyed() const { return destroyed; }
    bool loaded() const { return isLoaded; }
    bool loading() const { return isLoading; }
    int leftLoadCount() const { return leftLoadItemCount; }
    const std::string& name() const { return taskName; }

private:
    void onResLoaded();
    void onResPhaseEnd(bool success);
    void _processCalls(int index);
    void onProgress(float percent);
    void onComplete(bool finish);
    float weightBefore(int index) const;

    bool destroyed = false;
    bool isLoaded = false;
    bool isLoading = false;
    std::string taskName;
    bool bLog = false;
    std::vector<ResLoad> urls;
    std::vector<CallItem> calls;
    int leftLoadItemCount = 0;
    int curCallIndex = -1;
    float resStartTime = 0;
    float callStartTime = 0;
    std::weak_ptr<TaskManager> parent;
    ProgressCallback progressCallback;
    SuccessCallback completeCallback;
};

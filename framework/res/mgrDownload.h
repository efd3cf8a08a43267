// mgrDownload: loads resources in the background, one at a time, highest priority
// first (equal priorities in the order they were queued), once startDownload() has
// been called. Requests for one resource share one queue item; the item keeps the
// priority of its first request. The manager is a behaviour on Main's object; once it
// starts, a Timer bound to it steps the queue every 0.1 s of real time.
//
//   mainObject.addComponent<mgrDownload>();   // at start-up (or mgrDownload::create())
//   mgrDownload::loadRes<kestle::Object>("Assets/Game/res/fx.prefab", "", cb, DownloadPriority::pri10);
//   mgrDownload::startDownload();
#pragma once
#include "framework/res/ResLoader.h"
#include "framework/timer/Timer.h"

#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct DownloadPriority {
    static constexpr int priN20 = -20;
    static constexpr int priN10 = -10;
    static constexpr int priN5 = -5;
    static constexpr int pri0 = 0;
    static constexpr int pri5 = 5;
    static constexpr int pri10 = 10;
    static constexpr int pri20 = 20;
};

class mgrDownload : public kestle::Behaviour {
public:
    using ObjectCallback = std::function<void(std::shared_ptr<kestle::Object>)>;

    struct DownloadQueneItem {
        int priority = 0;
        std::string assetBundleKey; // the resource's address
        std::string assetName;
        int resLoadedCount = 0; // sequence number, 1 for the first item ever queued
        std::vector<ObjectCallback> callbackList;
        std::function<void()> action;
    };

    static int RES_GLOBAL_LOAD_COUNT;
    static float perDownloadGapSecond;
    static float lastDownloadTime;
    static bool bUseDownloadGap; // applies perDownloadGapSecond; off
    static std::map<std::string, DownloadQueneItem> downloadQueneDict;
    static std::string currLoadingQueneItemCacheKey;
    static bool bStartAutoDownload;

    static inline kestle::Handle<mgrDownload> Inst;
    // Adds the manager to `host`, or to an object of its own, kept across scene loads,
    // when none is given.
    static mgrDownload* create(kestle::GameObject* host = nullptr);
    static void reset(); // stops the step and drops all state (tests)

    void onCreated() override;
    void onBegin() override; // starts the queue step
    void onRemoved() override;

    template <class T>
    static void loadRes(const std::string& address, const std::string& assetName, std::function<void(std::shared_ptr<T>)> callback,
                        int priority = DownloadPriority::pri0) {
        loadObject(address, assetName,
                   [callback = std::move(callback)](std::shared_ptr<kestle::Object> o) {
                       if (callback) callback(std::dynamic_pointer_cast<T>(o));
                   },
                   priority);
    }
    static void loadObject(const std::string& address, const std::string& assetName, ObjectCallback callback, int priority);

    template <class T>
    static std::shared_ptr<T> getCache(const std::string& address, const std::string& assetName = "") {
        return ResLoader::getCache<T>(address, assetName);
    }
    template <class T = kestle::Object>
    static bool isCached(const std::string& address, const std::string& assetName = "") {
        return ResLoader::isCached<T>(address, assetName);
    }

    static void startDownload() { bStartAutoDownload = true; }
    static void stopDownload() { bStartAutoDownload = false; }

    // The queue is not persisted.
    void loadRecord() {}
    void saveRecord() {}

    // One queue step (run by the timer every 0.1 s).
    static void step();

private:
    static void onItemLoaded(const std::string& key, std::shared_ptr<kestle::Object> obj);
    Timer timer_;
};

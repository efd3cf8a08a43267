/*
 * Feeds queued requests to ResLoader one at a time. loadObject adds items to downloadQueneDict,
 * step() picks one and notes its key in currLoadingQueneItemCacheKey, and that key blocks further
 * steps until onItemLoaded clears it. The queue is static, so requests can be made before a
 * manager exists; they wait until its timer runs and startDownload() has been called.
 */
#include "framework/res/mgrDownload.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"

int mgrDownload::RES_GLOBAL_LOAD_COUNT = 0;
float mgrDownload::perDownloadGapSecond = 0.3f;
float mgrDownload::lastDownloadTime = 0;
bool mgrDownload::bUseDownloadGap = false;
std::map<std::string, mgrDownload::DownloadQueneItem> mgrDownload::downloadQueneDict;
std::string mgrDownload::currLoadingQueneItemCacheKey;
bool mgrDownload::bStartAutoDownload = false;
KESTLE_COMPONENT(mgrDownload) {}

mgrDownload* mgrDownload::create(kestle::GameObject* host) {
    if (!host) {
        host = kestle::GameObject::create("mgrDownload");
        kestle::dontDestroyOnLoad(host); // as Main's object is
    }
    return host->addComponent<mgrDownload>();
}

void mgrDownload::onCreated() { Inst = kestle::Handle<mgrDownload>(this); }

void mgrDownload::onBegin() {
    timer_ = Timer::callLoop(0.1f, [] { step(); }, kestle::Handle<kestle::Object>(this));
}

void mgrDownload::onRemoved() {
    timer_.stop();
    // A newer manager that has taken over Inst stays registered when an older one is removed.
    if (!Inst || Inst.get() == this) Inst.reset();
}

// Queued callbacks are dropped unanswered; a load that ends afterwards finds no item to answer.
void mgrDownload::reset() {
    if (auto* m = Inst.get()) m->timer_.stop();
    Inst.reset();
    RES_GLOBAL_LOAD_COUNT = 0;
    perDownloadGapSecond = 0.3f;
    lastDownloadTime = 0;
    bUseDownloadGap = false;
    downloadQueneDict.clear();
    currLoadingQueneItemCacheKey.clear();
    bStartAutoDownload = false;
}

void mgrDownload::loadObject(const std::string& address, const std::string& assetName, ObjectCallback callback, int priority) {
    if (address.empty() && assetName.empty()) {
        if (callback) callback(nullptr);
        return;
    }
    // A cached object skips the queue and is delivered before this returns, even while downloads
    // are stopped.
    if (ResLoader::isCached(address, assetName)) {
        ResLoader::loadObject(address, assetName, std::move(callback));
        return;
    }
    auto key = ResLoader::getObjectCacheKey(address, assetName);
    auto it = downloadQueneDict.find(key);
    if (it == downloadQueneDict.end()) {
        DownloadQueneItem item;
        item.priority = priority;
        item.assetBundleKey = address;
        item.assetName = assetName;
        item.resLoadedCount = ++RES_GLOBAL_LOAD_COUNT;
        item.action = [key, address, assetName] {
            ResLoader::loadObject(address, assetName, [key](std::shared_ptr<kestle::Object> o) { onItemLoaded(key, std::move(o)); });
        };
        it = downloadQueneDict.emplace(key, std::move(item)).first;
    }
    // An item stays in the queue while it loads, so a request made during the load joins it and
    // gets the same answer.
    it->second.callbackList.push_back(std::move(callback));
}

void mgrDownload::step() {
    if (!bStartAutoDownload || !currLoadingQueneItemCacheKey.empty()) return;
    // The gap counts from the end of the last load: after one ending at 10.0 s, a step at 10.2 s
    // still waits with the gap at 0.3.
    if (bUseDownloadGap && kestle::Time::time() - lastDownloadTime < perDownloadGapSecond) return;

    const DownloadQueneItem* next = nullptr;
    std::string nextKey;
    // The map is ordered by key, so the whole of it is scanned and the sequence number settles
    // ties. Of priorities 5, 10 and 10, numbered 1, 2 and 3, number 2 goes next.
    for (auto& [key, item] : downloadQueneDict) {
        if (!next || item.priority > next->priority ||
            (item.priority == next->priority && item.resLoadedCount < next->resLoadedCount)) {
            next = &item;
            nextKey = key;
        }
    }
    if (!next) return;
    // Set before the action runs: if the object has been cached meanwhile, onItemLoaded is called
    // inside action(), and a key set afterwards would never be cleared and would stall the queue.
    currLoadingQueneItemCacheKey = nextKey;
    auto action = next->action; // the item may be gone once the action returns
    action();
}

// Removes the item and frees the loading slot before the callbacks run, so one that asks again
// after a failure queues a fresh item.
void mgrDownload::onItemLoaded(const std::string& key, std::shared_ptr<kestle::Object> obj) {
    auto it = downloadQueneDict.find(key);
    std::vector<ObjectCallback> callbacks;
    if (it != downloadQueneDict.end()) {
        callbacks = std::move(it->second.callbackList);
        downloadQueneDict.erase(it);
    }
    lastDownloadTime = kestle::Time::time();
    if (currLoadingQueneItemCacheKey == key) currLoadingQueneItemCacheKey.clear();
    // Every requester gets its answer and the queue goes on, whatever one callback does.
    for (auto& cb : callbacks) {
        if (!cb) continue;
        try {
            cb(obj);
        } catch (const std::exception& e) {
            kestle::Log::error("mgrDownload: a callback of " + key + " failed: " + e.what());
        } catch (...) {
            kestle::Log::error("mgrDownload: a callback of " + key + " failed");
        }
    }
}

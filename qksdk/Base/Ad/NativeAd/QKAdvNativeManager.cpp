/*
 * Keeps one native item per placement argument and builds the handles that work on it. Each handle
 * gets small functions that hold the item itself, so it stays usable after the item has left the
 * cache. The tick counts the items down and reloads those that allow it when automatic refresh is
 * on.
 */
#include "qksdk/Base/Ad/NativeAd/QKAdvNativeManager.h"

#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTimer.h"

namespace QKSDK::Base::Ad {

void QKAdvNativeManager::Init() {
    Tools::QKLog::logInfo("QKAdvNativeManager", "Init");
    const uint64_t gen = ++generation_;
    Tools::QKTimer::callLoop(1.0f, [gen] {
        if (gen == generation_ && HasInstance()) Instance().tick();
    });
}

void QKAdvNativeManager::tick() {
    // Read once, so one tick treats all items by the same setting.
    const bool refresh = QKNativeItem::autoRefresh();
    tickItems_.clear();
    for (auto& entry : nativeItemCache) tickItems_.push_back(entry.second);
    for (auto& item : tickItems_) {
        item->performSecond();
        // No show request waits for this load, hence no callback.
        if (refresh && item->allowLoad()) item->load(nullptr);
    }
    tickItems_.clear();
}

std::shared_ptr<QKAdvNativeAd> QKAdvNativeManager::createNativeAd(
    const std::string& arg, QKAdvEnum::AdvType type, QKAdvNativeAdShowType showType,
    const std::function<std::shared_ptr<QKChannelNativeAd>()>& make) {
    // An argument already cached reuses its item without running make; the handle is new on each
    // call.
    auto& slot = nativeItemCache[arg];
    if (!slot) slot = std::make_shared<QKNativeItem>(arg, make());
    std::shared_ptr<QKNativeItem> item = slot;
    return std::make_shared<QKAdvGameNativeAd>(
        arg, type, [item](QKNativeItem::LoadCallback cb) { item->load(std::move(cb)); },
        [item](QKAdvGameNativeAd&) { item->click(); },
        [item, showType](QKAdvGameNativeAd& h) { item->show(h, showType); },
        [item, showType](QKAdvGameNativeAd& h) { item->close(h, showType); },
        [item](QKAdvGameNativeAd&) {
            item->destroy();
            // Only this handle's own item leaves the cache: a handle that outlived an
            // earlier destroy must not drop the item that replaced it.
            if (!HasInstance()) return;
            // The cache is reached through the current instance, not a captured this, because a
            // handle can outlive the manager that made it.
            auto& cache = Instance().nativeItemCache;
            auto it = cache.find(item->arg);
            if (it != cache.end() && it->second == item) cache.erase(it);
        });
}

} // namespace QKSDK::Base::Ad

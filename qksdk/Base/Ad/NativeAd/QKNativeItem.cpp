/*
 * Keeps one loaded native ad content and decides when it may be replaced. load() answers from the
 * cache or queues the caller and starts a channel load; the channel's answer and the time-out both
 * end in onLoad(), which stores the result and empties the queue. Shows, clicks, closes and the
 * countdowns in performSecond() set the state that allowLoad() weighs. An item must be owned by a
 * shared_ptr, because loading calls weak_from_this() and shared_from_this().
 */
#include "qksdk/Base/Ad/NativeAd/QKNativeItem.h"

#include "qksdk/Base/QKConfig.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTimer.h"

#include <algorithm>

namespace QKSDK::Base::Ad {

using Tools::QKError;

namespace {
const char* kTag = "QKNativeItem";
// Removes a single entry, so a handle listed twice needs two closes.
void removeOne(std::vector<const QKAdvGameNativeAd*>& list, const QKAdvGameNativeAd* h) {
    auto it = std::find(list.begin(), list.end(), h);
    if (it != list.end()) list.erase(it);
}
} // namespace

bool QKNativeItem::autoRefresh() {
    static const std::string key = "i_sdk_native_autoRefresh_mode"; // read on every tick
    return QKConfig::getIntValue(key, 0) == 1;
}
int QKNativeItem::adIntervals() { return QKConfig::getIntValue("i_sdk_native_autoRefresh_intervals", 30); }
int QKNativeItem::allowShowNum() { return QKConfig::getIntValue("i_sdk_native_valid_show_count", 2); }
int QKNativeItem::requestCD() { return std::max(QKConfig::getIntValue("i_sdk_adv_native_life_time", 30000) / 1000, 15); }

QKNativeItem::QKNativeItem(std::string a, std::shared_ptr<QKChannelNativeAd> ad)
    : arg(std::move(a)), channelAd(std::move(ad)) {
    remainRequestTime = 0;
    remainShowTime = adIntervals();
    remainShowNumber = allowShowNum();
    if (channelAd) channelAd->Init(arg);
}

// The order of the tests matters: a handle in the game list blocks loading even after a click,
// whereas a click overrides the cool-down. With 2 shows allowed, content shown twice and closed
// again may be replaced before its show time ends.
bool QKNativeItem::allowLoad() const {
    if (!gameShowNativeAdList.empty()) return false;
    if (hadClick) return true;
    if (remainRequestTime != 0) return false;
    if (!inUseData) return true;
    if (!hadshown) return false;
    // The game list is empty here, so expired content may be replaced while sdk handles still show
    // it.
    if (remainShowTime == 0) return true;
    if (isShowing()) return false;
    if (remainShowNumber != 0) return false;
    return true;
}

void QKNativeItem::performSecond() {
    remainRequestTime = std::max(remainRequestTime - 1, 0);
    if (isShowing()) remainShowTime = std::max(remainShowTime - 1, 0);
}

void QKNativeItem::load(LoadCallback callback) {
    if (allowLoad() || isLoading) {
        if (callback) loadingActionList.push_back(std::move(callback));
        loadChannelData();
        return;
    }
    if (!callback) return;
    if (inUseData) callback(inUseData, std::nullopt);
    else callback(std::nullopt, err ? *err : QKError(0, "未知错误", ""));
}

void QKNativeItem::loadChannelData() {
    if (isLoading) return;
    isLoading = true;
    // Set at the start, so a failed load is followed by a wait too: with 30 s, a load that times
    // out after 20 leaves about 10.
    remainRequestTime = requestCD();
    const uint64_t serial = ++loadSerial_;
    std::weak_ptr<QKNativeItem> weak = weak_from_this();
    Tools::QKTimer::callLater(kLoadTimeoutSeconds, [weak, serial] {
        if (auto self = weak.lock()) self->onLoad(serial, std::nullopt, QKError(0, "加载超时", ""));
    });
    if (!channelAd) {
        onLoad(serial, std::nullopt, QKError(0, "未知错误", ""));
        return;
    }
    channelAd->load([weak, serial](std::optional<QKAdvNativeData> data, std::optional<QKError> error) {
        if (auto self = weak.lock()) self->onLoad(serial, std::move(data), std::move(error));
    });
}

void QKNativeItem::onLoad(uint64_t serial, std::optional<QKAdvNativeData> data, std::optional<QKError> error) {
    // Only the first result of the load under way counts: a late channel answer after
    // the time-out, or the time-out after an answer, does nothing.
    if (!isLoading || serial != loadSerial_) return;
    Tools::QKLog::logInfo(kTag, "onLoad err:" + (error ? error->toString() : std::string()));
    isLoading = false;
    err = error;
    // A failure also drops the content cached before.
    inUseData = error ? std::nullopt : data;
    if (!error) {
        hadClick = false;
        hadshown = false;
        remainRequestTime = requestCD();
        remainShowTime = adIntervals();
        remainShowNumber = allowShowNum();
    }
    auto self = shared_from_this(); // callers may drop the item from the cache
    while (!loadingActionList.empty()) {
        // Taken off the list before it runs, since the callback may call load() and change the
        // list.
        LoadCallback cb = std::move(loadingActionList.front());
        loadingActionList.erase(loadingActionList.begin());
        cb(inUseData, err);
    }
}

void QKNativeItem::show(QKAdvGameNativeAd& handle, QKAdvNativeAdShowType showType) {
    (showType == QKAdvNativeAdShowType::sdk ? sdkShowNativeAdList : gameShowNativeAdList).push_back(&handle);
    remainShowNumber = std::max(remainShowNumber - 1, 0);
    // The channel hears only of the first show of each loaded content; onLoad() resets the flag.
    if (!hadshown) {
        if (channelAd) channelAd->show();
        hadshown = true;
    }
}

void QKNativeItem::click() {
    if (channelAd) channelAd->click();
    hadClick = true;
}

// showType must be the one given to show(), or the handle stays in the other list and isShowing()
// remains true.
void QKNativeItem::close(QKAdvGameNativeAd& handle, QKAdvNativeAdShowType showType) {
    removeOne(showType == QKAdvNativeAdShowType::sdk ? sdkShowNativeAdList : gameShowNativeAdList, &handle);
}

} // namespace QKSDK::Base::Ad

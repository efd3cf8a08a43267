// QKNativeItem: one native ad placement of a channel. Owns the channel's native ad
// object, caches the content it last loaded, shares it among every handle that shows
// it, counts shows and runs one channel load at a time with a 20 s time-out. Driven
// each second by QKAdvNativeManager.
#pragma once
#include "qksdk/Base/Ad/NativeAd/QKChannelNativeAd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvGameNativeAd;

class QKNativeItem : public std::enable_shared_from_this<QKNativeItem> {
public:
    using LoadCallback = QKChannelNativeAd::LoadCallback;

    // Settings, read each time they are needed.
    static bool autoRefresh();  // i_sdk_native_autoRefresh_mode == 1
    static int adIntervals();   // i_sdk_native_autoRefresh_intervals, s
    static int allowShowNum();  // i_sdk_native_valid_show_count
    static int requestCD();     // i_sdk_adv_native_life_time / 1000, at least 15 s
    static constexpr float kLoadTimeoutSeconds = 20.0f;

    QKNativeItem(std::string arg, std::shared_ptr<QKChannelNativeAd> channelAd);

    bool allowLoad() const;
    void performSecond();
    // Loads when allowed (or joins the load under way), else answers from the cache.
    void load(LoadCallback callback);
    void show(QKAdvGameNativeAd& handle, QKAdvNativeAdShowType showType);
    void click();
    void close(QKAdvGameNativeAd& handle, QKAdvNativeAdShowType showType);
    void destroy() {}
    bool isShowing() const { return !sdkShowNativeAdList.empty() || !gameShowNativeAdList.empty(); }

    std::string arg;
    std::shared_ptr<QKChannelNativeAd> channelAd;
    std::optional<Tools::QKError> err;
    bool hadClick = false;
    bool hadshown = false;
    bool isLoading = false;
    std::optional<QKAdvNativeData> inUseData;
    int remainRequestTime = 0;
    int remainShowTime = 0;
    int remainShowNumber = 0;
    std::vector<LoadCallback> loadingActionList;
    std::vector<const QKAdvGameNativeAd*> sdkShowNativeAdList;
    std::vector<const QKAdvGameNativeAd*> gameShowNativeAdList;

private:
    void loadChannelData();
    void onLoad(uint64_t serial, std::optional<QKAdvNativeData> data, std::optional<Tools::QKError> error);
    uint64_t loadSerial_ = 0; // the channel load whose first result counts
};

} // namespace QKSDK::Base::Ad

// QKStripItem: one banner or custom ad placement of a channel (QKBannerItem,
// QKCustomItem). Owns the channel's ad object, loads it with a request cool-down and a
// 20 s time-out (the first result counts), shows it at the style of the request and
// counts shows; driven each second by its manager. After destroy() the channel object
// is gone: handles made earlier get an error instead of reaching it.
#pragma once
#include "qksdk/Base/Ad/BannerAd/QKStripAdPolicy.h"
#include "qksdk/Base/Ad/CustomAd/QKChannelCustomAd.h"

#include "platform/kestle/Json.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace QKSDK::Base::Ad {

class QKStripItem : public std::enable_shared_from_this<QKStripItem> {
public:
    using Style = QKChannelBannerAd::Style;
    using ErrorCallback = QKChannelBannerAd::ErrorCallback;
    using Callback = QKChannelBannerAd::Callback;
    static constexpr float kLoadTimeoutSeconds = 20.0f;

    QKStripItem(const QKStripAdPolicy& policy, std::string arg, std::shared_ptr<QKChannelCustomAd> channelAd);

    // Settings, read each time they are needed.
    bool autoRefresh() const;
    // The same, from the per-placement table already read (custom ads).
    bool autoRefresh(const std::optional<nlohmann::ordered_json>& table) const;
    int adIntervals() const;
    int allowShowNum() const;
    int requestCD() const;

    bool allowLoad() const;
    void performSecond();
    void loadData();
    void show(const Style& style, ErrorCallback callback, Callback closeCallback = nullptr);
    void close();
    void destroy();
    const std::string& GetArg() const { return arg; }

    const QKStripAdPolicy& policy;
    std::string arg;
    std::shared_ptr<QKChannelCustomAd> channelAd;
    std::optional<Tools::QKError> err;
    bool isShowing = false;
    bool hadClick = false;
    bool hadshown = false;
    bool isLoading = false;
    bool loadSuccess = false;
    int remainRequestTime = 0;
    int remainShowTime = 0;
    int remainShowNumber = 0;
    Style showStyle;
    ErrorCallback showCallback;
    Callback closeCallback;

private:
    void onLoad(uint64_t serial, std::optional<Tools::QKError> error);
    void channelShow();
    void onShowBack(std::optional<Tools::QKError> error);
    void onUserClose();
    void answer(std::optional<Tools::QKError> error);
    uint64_t loadSerial_ = 0;
};

using QKBannerItem = QKStripItem;
using QKCustomItem = QKStripItem;

} // namespace QKSDK::Base::Ad

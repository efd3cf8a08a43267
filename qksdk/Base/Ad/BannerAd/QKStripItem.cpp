/*
 * Runs one placement as a small state machine: show() records the request, then starts a load,
 * joins the one in flight, shows the loaded ad or answers with the last error. A load ends in
 * onLoad(), which passes to channelShow(), and the channel reports back through onShowBack().
 * Refreshes take the same path, where isShowing decides whether the new ad goes on screen. Timer
 * and channel callbacks hold a weak pointer, so the item must be owned by a shared_ptr and a late
 * callback does nothing once it is freed.
 */
#include "qksdk/Base/Ad/BannerAd/QKStripItem.h"

#include "qksdk/Base/QKConfig.h"
#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTimer.h"
#include "qksdk/Tools/QKTools.h"

#include <algorithm>

namespace QKSDK::Base::Ad {

using Tools::QKError;

// The values follow the field order of QKStripAdPolicy, so a field moved there must move here and
// in custom() too. The object is static because items and managers keep a reference to it.
const QKStripAdPolicy& QKStripAdPolicy::banner() {
    static const QKStripAdPolicy p{"QKBannerItem", "i_sdk_banner_autoRefresh_mode", false,
                                   "i_sdk_banner_refresh_intervals", "i_sdk_adv_banner_valid_show_count",
                                   "i_sdk_adv_banner_cd", "t_sdk_adv_banner_tags_style_setting", true,
                                   "this.channelBannerStyle", {0.5, 0, 1, 1}, false};
    return p;
}
const QKStripAdPolicy& QKStripAdPolicy::custom() {
    static const QKStripAdPolicy p{"QKCustomItem", "t_sdk_adv_custom_args_auto_refresh_setting", true,
                                   "i_sdk_custom_refresh_intervals", "i_sdk_adv_custom_valid_show_count",
                                   "i_sdk_adv_custom_cd", "t_sdk_adv_custom_args_style_setting", false,
                                   "this.channelCustomStyle", {0, 1, 0, 0}, true};
    return p;
}

QKStripItem::QKStripItem(const QKStripAdPolicy& p, std::string a, std::shared_ptr<QKChannelCustomAd> ad)
    : policy(p), arg(std::move(a)), channelAd(std::move(ad)) {
    remainRequestTime = 0;
    remainShowTime = adIntervals();
    remainShowNumber = allowShowNum();
    if (channelAd) channelAd->Init(arg);
}

bool QKStripItem::autoRefresh() const {
    if (!policy.autoRefreshPerArg) return QKConfig::getIntValue(policy.autoRefreshKey, 0) == 1;
    return autoRefresh(QKConfig::GetJsonData(policy.autoRefreshKey));
}
bool QKStripItem::autoRefresh(const std::optional<nlohmann::ordered_json>& table) const {
    if (!policy.autoRefreshPerArg) return QKConfig::getIntValue(policy.autoRefreshKey, 0) == 1;
    // Without a table nothing refreshes. A placement's own entry wins over "*" even when it is 0:
    // with {"*":1,"a":0} placement a stays off and the others refresh.
    if (!table || !table->is_object()) return false;
    if (table->contains(arg)) return Tools::QKTools::getIntValue(*table, arg, 0) == 1;
    return Tools::QKTools::getIntValue(*table, "*", 0) == 1;
}
int QKStripItem::adIntervals() const { return QKConfig::getIntValue(policy.refreshIntervalsKey, 30); }
int QKStripItem::allowShowNum() const { return QKConfig::getIntValue(policy.validShowCountKey, 2); }
// Milliseconds are cut to whole seconds before the lower bound applies: 30000 gives 30, 10000
// gives 15.
int QKStripItem::requestCD() const { return std::max(QKConfig::getIntValue(policy.cdKey, 30000) / 1000, 15); }

// The order of the tests matters: a click overrides even the cool-down, and after a failed load
// only the cool-down counts. A loaded ad must have been shown once; it is then replaced when its
// display time has run out, even on screen, or when it is off screen with no shows left.
bool QKStripItem::allowLoad() const {
    if (hadClick) return true;
    if (remainRequestTime != 0) return false;
    if (!loadSuccess) return true;
    if (!hadshown) return false;
    if (remainShowTime == 0) return true;
    if (isShowing) return false;
    if (remainShowNumber != 0) return false;
    return true;
}

void QKStripItem::performSecond() {
    remainRequestTime = std::max(remainRequestTime - 1, 0);
    if (isShowing) remainShowTime = std::max(remainShowTime - 1, 0);
}

void QKStripItem::loadData() {
    if (isLoading) return;
    if (!channelAd) { // destroyed: nothing to load, the show step answers with the error
        err = QKError(0, "广告已销毁", "");
        loadSuccess = false;
        channelShow();
        return;
    }
    isLoading = true;
    remainRequestTime = requestCD();
    // Ties the time-out and the channel's answer to this load: if load 1 fails after 1 s and load
    // 2 starts at 15 s, the time-out of load 1 at 20 s no longer matches and is ignored.
    const uint64_t serial = ++loadSerial_;
    std::weak_ptr<QKStripItem> weak = weak_from_this();
    Tools::QKTimer::callLater(kLoadTimeoutSeconds, [weak, serial] {
        if (auto self = weak.lock()) self->onLoad(serial, QKError(0, "加载超时", ""));
    });
    channelAd->load([weak, serial](std::optional<QKError> error) {
        if (auto self = weak.lock()) self->onLoad(serial, std::move(error));
    });
}

void QKStripItem::onLoad(uint64_t serial, std::optional<QKError> error) {
    if (!isLoading || serial != loadSerial_) return; // the first result counts
    isLoading = false;
    err = error;
    // A failure keeps hadClick and the cool-down started by loadData(); only a success refills the
    // counters.
    if (error) {
        loadSuccess = false;
    } else {
        loadSuccess = true;
        hadClick = false;
        hadshown = false;
        remainRequestTime = requestCD();
        remainShowTime = adIntervals();
        remainShowNumber = allowShowNum();
    }
    channelShow();
}

void QKStripItem::answer(std::optional<QKError> error) {
    if (!showCallback) return;
    // The callback is taken out before it runs, so that it may call show() again without its new
    // callback being cleared here.
    ErrorCallback cb = std::move(showCallback);
    showCallback = nullptr;
    cb(std::move(error));
}

void QKStripItem::show(const Style& style, ErrorCallback callback, Callback onClose) {
    if (isShowing) {
        if (callback) callback(QKError(0, "正在播放中", ""));
        return;
    }
    if (!channelAd) {
        // A handle made before this item was destroyed: the channel object is gone.
        Tools::QKLog::logWarning(policy.logTag, "show on a destroyed item: " + arg);
        if (callback) callback(QKError(0, "广告已销毁", ""));
        return;
    }
    isShowing = true;
    showStyle = style;
    showCallback = std::move(callback);
    closeCallback = std::move(onClose);
    // With a load already running loadData() returns at once, and the onLoad() of that load serves
    // this request.
    if (allowLoad() || isLoading) {
        loadData();
    } else if (loadSuccess) {
        channelShow();
    } else {
        isShowing = false;
        answer(err ? *err : QKError(0, "未知错误", ""));
    }
}

void QKStripItem::channelShow() {
    if (!isShowing) return;
    if (loadSuccess && channelAd) {
        std::weak_ptr<QKStripItem> weak = weak_from_this();
        // Each channel show gets its own flag, so a channel that reports twice does not take two
        // off remainShowNumber.
        auto once = std::make_shared<bool>(false);
        Callback closeBack;
        if (policy.userClosable)
            closeBack = [weak] {
                if (auto self = weak.lock()) self->onUserClose();
            };
        channelAd->show(
            showStyle,
            [weak, once](std::optional<QKError> error) {
                if (*once) return;
                *once = true;
                if (auto self = weak.lock()) self->onShowBack(std::move(error));
            },
            [weak] {
                if (auto self = weak.lock()) self->hadClick = true;
            },
            closeBack);
    } else if (showCallback) {
        isShowing = false;
        answer(err ? *err : QKError(0, "未知错误", ""));
    }
}

void QKStripItem::onShowBack(std::optional<QKError> error) {
    if (error) {
        loadSuccess = false;
        err = error;
    } else {
        hadshown = true;
        remainShowNumber = std::max(remainShowNumber - 1, 0);
    }
    if (!isShowing) { // closed while the channel was putting it up
        if (channelAd) channelAd->close();
        return;
    }
    if (showCallback) {
        if (error) isShowing = false;
        answer(error);
    }
}

// The channel has already closed its view here, so unlike close() this does not call the channel.
void QKStripItem::onUserClose() {
    isShowing = false;
    if (closeCallback) closeCallback();
}

void QKStripItem::close() {
    isShowing = false;
    if (closeCallback) closeCallback();
    if (channelAd) channelAd->close();
}

void QKStripItem::destroy() {
    // Closing comes first because it still needs channelAd; the null pointer then makes later
    // shows answer with an error.
    close();
    if (channelAd) channelAd->destroy();
    channelAd = nullptr;
}

} // namespace QKSDK::Base::Ad

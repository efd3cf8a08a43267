// QKChannelCustomAd: what a channel's custom ad class implements (channel-drawn ad
// blocks the user can close in the channel's own view), one instance per placement
// argument. As QKChannelBannerAd, with a close callback on show.
#pragma once
#include "qksdk/Base/Ad/BannerAd/QKChannelBannerAd.h"

namespace QKSDK::Base::Ad {

class QKChannelCustomAd {
public:
    using Style = QKChannelBannerAd::Style;
    using ErrorCallback = QKChannelBannerAd::ErrorCallback;
    using Callback = QKChannelBannerAd::Callback;

    virtual ~QKChannelCustomAd() = default;
    virtual void Init(const std::string& arg) = 0;
    virtual void load(ErrorCallback callback) = 0;
    // `closeBack` when the user closes the ad in the channel's view.
    virtual void show(const Style& style, ErrorCallback showBack, Callback clickBack, Callback closeBack) = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
};

} // namespace QKSDK::Base::Ad

// QKStripAdPolicy: what tells banners and custom ads apart. Both are channel-drawn ads
// shown at a style and handled by the same item, handle and manager (QKStripItem,
// QKStripNormalAd, QKStripManager); the policy names their settings, how the style of
// a show is found, whether automatic refresh is one switch or a table per placement,
// and whether the user can close the ad in the channel's view.
#pragma once
#include "qksdk/Base/Ad/BannerAd/QKChannelBannerAd.h"

#include <string>

namespace QKSDK::Base::Ad {

// Keys are held as strings so that reading a setting on the tick allocates nothing.
struct QKStripAdPolicy {
    std::string logTag;
    // Automatic refresh: an int setting (on at 1), or, when `autoRefreshPerArg`, a JSON
    // object of placement argument (or "*") to 0 / 1.
    std::string autoRefreshKey;
    bool autoRefreshPerArg;
    std::string refreshIntervalsKey; // s, default 30
    std::string validShowCountKey;   // default 2
    std::string cdKey;               // ms, default 30000; at least 15 s
    // Style table: a JSON object of tag (banner) or placement argument (custom) to a
    // style object, "*" for any other.
    std::string styleTableKey;
    // Banners take the request's "layout" first and key the table by its tag; custom
    // ads key it by the placement argument and ignore the request.
    bool styleFromRequest;
    std::string styleLogName; // "this.channelBannerStyle" / "this.channelCustomStyle"
    QKChannelBannerAd::Style styleDefaults;
    // The user can close the ad in the channel's view; the handle hears of it.
    bool userClosable;

    static const QKStripAdPolicy& banner();
    static const QKStripAdPolicy& custom();
};

} // namespace QKSDK::Base::Ad

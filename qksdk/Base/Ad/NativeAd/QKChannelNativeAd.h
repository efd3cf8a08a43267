// QKChannelNativeAd: what a channel's native ad class implements, one instance per
// placement argument (made with its no-argument constructor). Native ad content comes
// back as data (QKAdvNativeData) for the game or the SDK to draw.
#pragma once
#include "qksdk/Tools/QKError.h"

#include <functional>
#include <optional>
#include <string>

namespace QKSDK::Base::Ad {

// Content of one native ad; any field may be unset.
struct QKAdvNativeData {
    std::optional<std::string> title, desc, icon, url, targetTitle, adSource;
};

// Who draws a native ad: the game from the reply, or the SDK / channel.
enum class QKAdvNativeAdShowType { game = 0, sdk = 1 };

class QKChannelNativeAd {
public:
    // Content on success, or an error.
    using LoadCallback = std::function<void(std::optional<QKAdvNativeData>, std::optional<Tools::QKError>)>;

    virtual ~QKChannelNativeAd() = default;
    // Once, when the item is created.
    virtual void Init(const std::string& arg) = 0;
    virtual void load(LoadCallback callback) = 0;
    // The user clicked the ad.
    virtual void click() = 0;
    // The loaded ad was shown for the first time.
    virtual void show() = 0;
};

} // namespace QKSDK::Base::Ad

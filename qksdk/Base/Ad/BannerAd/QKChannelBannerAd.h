// QKChannelBannerAd: what a channel's banner class implements, one instance per
// placement argument (made with its no-argument constructor).
#pragma once
#include "qksdk/Tools/QKError.h"

#include <functional>
#include <optional>
#include <string>

namespace QKSDK::Base::Ad {

class QKChannelBannerAd {
public:
    // Where the banner goes; the meaning of the numbers on screen is the channel's.
    struct Style {
        double x = 0.5, y = 0, width = 1, height = 0;
        std::string toString() const;
    };
    using ErrorCallback = std::function<void(std::optional<Tools::QKError>)>;
    using Callback = std::function<void()>;

    virtual ~QKChannelBannerAd() = default;
    virtual void Init(const std::string& arg) = 0;
    // Loads one banner; `callback` gets no error on success.
    virtual void load(ErrorCallback callback) = 0;
    // Shows the loaded banner; `showBack` once it is on screen (no error) or failed,
    // `clickBack` on each click.
    virtual void show(const Style& style, ErrorCallback showBack, Callback clickBack) = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
};

} // namespace QKSDK::Base::Ad

// QKStripManager: the items of one kind of channel-drawn ad (banner or custom), one per
// placement argument, their one-second tick and the style of each show request. The
// singletons QKAdvBannerManager and QKAdvCustomManager each own one.
#pragma once
#include "qksdk/Base/Ad/BannerAd/QKAdvStripAd.h"
#include "qksdk/Base/Ad/BannerAd/QKStripItem.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QKSDK::Base::Ad {

class QKStripManager {
public:
    using Json = nlohmann::ordered_json;
    using Style = QKChannelBannerAd::Style;

    explicit QKStripManager(const QKStripAdPolicy& policy) : policy_(policy) {}

    std::shared_ptr<QKAdvStripAd> createAd(const std::string& arg,
                                           const std::function<std::shared_ptr<QKChannelCustomAd>()>& make);
    void tick();
    // The style of a show request of the item `arg`, from the policy's sources.
    Style resolveStyle(const std::string& arg, const Json& data) const;

    std::map<std::string, std::shared_ptr<QKStripItem>> itemCache;

private:
    const QKStripAdPolicy& policy_;
    std::vector<std::shared_ptr<QKStripItem>> tickItems_; // reused: a tick allocates nothing
};

} // namespace QKSDK::Base::Ad

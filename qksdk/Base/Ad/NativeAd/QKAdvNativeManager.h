// QKAdvNativeManager: the native ad items of the channel, one per placement argument,
// and their one-second tick (countdowns, and reloads when automatic refresh is on).
//
//   auto ad = QKAdvNativeManager::CreateNativeAd<MyChannelNative>("arg", AdvType::inter,
//                                                                  QKAdvNativeAdShowType::game);
//   ad->show(requestJson);   // answers "/c/openNativeAdvResult"
#pragma once
#include "qksdk/Base/Ad/NativeAd/QKAdvNativeAd.h"
#include "qksdk/Base/Ad/NativeAd/QKNativeItem.h"
#include "qksdk/Tools/QKSingleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QKSDK::Base::Ad {

class QKAdvNativeManager : public Tools::QKSingleton<QKAdvNativeManager> {
public:
    // Placement and size of an SDK-drawn native ad; kept for channels, not read here.
    struct Style {
        double x = 0, y = 0, width = 0, height = 0;
    };

    template <class T>
    static std::shared_ptr<QKAdvNativeAd> CreateNativeAd(const std::string& arg, QKAdvEnum::AdvType type,
                                                         QKAdvNativeAdShowType showType) {
        return Instance().createNativeAd(arg, type, showType, [] { return std::make_shared<T>(); });
    }
    std::shared_ptr<QKAdvNativeAd> createNativeAd(const std::string& arg, QKAdvEnum::AdvType type,
                                                  QKAdvNativeAdShowType showType,
                                                  const std::function<std::shared_ptr<QKChannelNativeAd>()>& make);
    // One tick of the one-second loop.
    void tick();

    std::map<std::string, std::shared_ptr<QKNativeItem>> nativeItemCache;

protected:
    // The items of one tick; kept so that a tick allocates nothing once it has grown,
    // and so that callbacks run by a tick may add or destroy items.
    std::vector<std::shared_ptr<QKNativeItem>> tickItems_;
    // The loop of an earlier instance (tests rebuild singletons) does nothing.
    static inline uint64_t generation_ = 0;

    void Init() override;
    friend class Tools::QKSingleton<QKAdvNativeManager>;
    QKAdvNativeManager() = default;
};

} // namespace QKSDK::Base::Ad

// QKAdvCustomManager: the custom ad items of the channel (ad blocks the user can close
// in the channel's view) and their one-second tick; banners' rules with custom settings.
//
//   auto ad = QKAdvCustomManager::CreateCustomAd<MyChannelCustom>("arg");
#pragma once
#include "qksdk/Base/Ad/BannerAd/QKStripManager.h"
#include "qksdk/Tools/QKSingleton.h"

namespace QKSDK::Base::Ad {

class QKAdvCustomManager : public Tools::QKSingleton<QKAdvCustomManager> {
public:
    template <class T>
    static std::shared_ptr<QKAdvCustomAd> CreateCustomAd(const std::string& arg) {
        return Instance().createCustomAd(arg, [] { return std::make_shared<T>(); });
    }
    std::shared_ptr<QKAdvCustomAd> createCustomAd(const std::string& arg,
                                                  const std::function<std::shared_ptr<QKChannelCustomAd>()>& make) {
        return core.createAd(arg, make);
    }

    QKStripManager core{QKStripAdPolicy::custom()};
    std::map<std::string, std::shared_ptr<QKStripItem>>& customItemCache = core.itemCache;

protected:
    void Init() override;
    friend class Tools::QKSingleton<QKAdvCustomManager>;
    QKAdvCustomManager() = default;
    static inline uint64_t generation_ = 0;
};

} // namespace QKSDK::Base::Ad

// QKAdvBannerManager: the banner items of the channel and their one-second tick.
//
//   auto ad = QKAdvBannerManager::CreateBannerAd<MyChannelBanner>("arg");
//   ad->onError(...); ad->show(requestJson);
#pragma once
#include "qksdk/Base/Ad/BannerAd/QKStripManager.h"
#include "qksdk/Tools/QKSingleton.h"

namespace QKSDK::Base::Ad {

class QKAdvBannerManager : public Tools::QKSingleton<QKAdvBannerManager> {
public:
    template <class T>
    static std::shared_ptr<QKAdvBannerAd> CreateBannerAd(const std::string& arg) {
        // T must be default-constructible and derive from QKChannelBannerAd; the rest of the work
        // is shared by all banner types.
        return Instance().createBannerAd(arg, [] { return std::make_shared<T>(); });
    }
    std::shared_ptr<QKAdvBannerAd> createBannerAd(const std::string& arg,
                                                  const std::function<std::shared_ptr<QKChannelBannerAd>()>& make);

    QKStripManager core{QKStripAdPolicy::banner()};
    // Another name for core's own map, not a copy. It must stay declared after core, since members
    // are initialised in order of declaration.
    std::map<std::string, std::shared_ptr<QKStripItem>>& bannerItemCache = core.itemCache;

protected:
    void Init() override;
    friend class Tools::QKSingleton<QKAdvBannerManager>;
    QKAdvBannerManager() = default;
    // Static, so a loop can compare its number without needing an instance.
    static inline uint64_t generation_ = 0;
};

} // namespace QKSDK::Base::Ad

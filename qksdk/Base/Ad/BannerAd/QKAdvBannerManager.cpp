/*
 * Runs banner ads on the strip code in core, which works with the custom ad interface.
 * createBannerAd wraps the banner made by the caller's factory in a BannerChannel, which forwards
 * the calls, and core returns the handle. Init starts the one-second loop that drives core.
 */
#include "qksdk/Base/Ad/BannerAd/QKAdvBannerManager.h"

#include "qksdk/Tools/QKLog.h"
#include "qksdk/Tools/QKTimer.h"

namespace QKSDK::Base::Ad {

namespace {
// A banner channel object seen through the custom shape: no user close.
class BannerChannel final : public QKChannelCustomAd {
public:
    explicit BannerChannel(std::shared_ptr<QKChannelBannerAd> ad) : ad_(std::move(ad)) {}
    void Init(const std::string& arg) override { ad_->Init(arg); }
    void load(ErrorCallback callback) override { ad_->load(std::move(callback)); }
    // The unnamed last callback, the user's close, is dropped because a banner has none to report.
    void show(const Style& style, ErrorCallback showBack, Callback clickBack, Callback) override {
        ad_->show(style, std::move(showBack), std::move(clickBack));
    }
    void close() override { ad_->close(); }
    void destroy() override { ad_->destroy(); }

private:
    std::shared_ptr<QKChannelBannerAd> ad_;
};
} // namespace

void QKAdvBannerManager::Init() {
    Tools::QKLog::logInfo("QKAdvBannerManager", "Init");
    // Each loop remembers its own number, so after another Init the older loop does nothing and
    // core is not ticked twice.
    const uint64_t gen = ++generation_;
    Tools::QKTimer::callLoop(1.0f, [gen] {
        if (gen == generation_ && HasInstance()) Instance().core.tick();
    });
}

std::shared_ptr<QKAdvBannerAd> QKAdvBannerManager::createBannerAd(
    const std::string& arg, const std::function<std::shared_ptr<QKChannelBannerAd>()>& make) {
    return core.createAd(arg, [&make]() -> std::shared_ptr<QKChannelCustomAd> {
        auto ad = make();
        // A factory that gives null is passed on as null, not as a wrapper around nothing.
        return ad ? std::make_shared<BannerChannel>(std::move(ad)) : nullptr;
    });
}

} // namespace QKSDK::Base::Ad

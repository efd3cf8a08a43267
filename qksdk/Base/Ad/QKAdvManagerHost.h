// QKAdvManagerHost: what the SDK manager needs of the SDK's ad manager. The SDK
// manager installs the in-process ad manager (QKAdvManager::installAsHost) when it
// starts and no other host is set; tests may install their own. With no host at all
// the ad commands are answered with a failure (ADV_SDK_IS_NOT_INIT) and every ad id
// reads as "no ad" (ADV_PRELOAD_STATE_NOAD): nothing pretends an ad was shown.
#pragma once
#include "qksdk/Base/Ad/QKAdvBase.h"
#include "qksdk/Base/Ad/QKAdvItem.h"

#include <functional>
#include <memory>
#include <string>

namespace QKSDK::Base::Ad {

class QKAdvManagerHost {
public:
    using Json = nlohmann::ordered_json;
    using ItemCallback = std::function<void(std::shared_ptr<QKAdvItem>)>;

    virtual ~QKAdvManagerHost() = default;

    // Called once when the SDK has started (after the remote-configuration request).
    virtual void startWork() = 0;
    // Opens an ad of slot `advId`; `callback` gets the finished item (success or fail).
    virtual void openAdv(const std::string& advId, const Json& advData, ItemCallback callback) = 0;
    virtual void closeAdv(const std::string& advId, bool isUserClose) = 0;
    virtual void clickAdv(const std::string& advId) = 0;
    // QKConstant::ADV_PRELOAD_STATE_READY, _LOADING or _NOAD for one slot.
    virtual int getAdvPreloadState(const std::string& advId) = 0;

    static void setCurrent(std::shared_ptr<QKAdvManagerHost> host);
    static std::shared_ptr<QKAdvManagerHost> current();

#if HOLE_DEBUG_TOOLS
    // The debug panel's switch: while on, every ad request is answered as watched
    // without showing an ad. Off at start; absent from builds without developer tools.
    static inline bool isReturnSuccess = false;
#endif
};

} // namespace QKSDK::Base::Ad

// QKAdvManagerHost: what the SDK manager needs of the SDK's ad manager. The ad manager
// implements it and installs itself with setCurrent(); until one is installed the ad
// commands are answered with a failure (ADV_SDK_IS_NOT_INIT) and every ad id reads as
// "no ad" (ADV_PRELOAD_STATE_NOAD): nothing pretends an ad was shown.
//
//   class QKAdvManager : public QKAdvManagerHost { ... };
//   QKAdvManagerHost::setCurrent(std::make_shared<QKAdvManager>());
#pragma once
#include "qksdk/Base/Ad/QKAdvItem.h"
#include "qksdk/Modules/QKModuleBase.h"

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

    // The debug panel's switch: while on, every ad request is answered as watched
    // without showing an ad. Off at start.
    static inline bool isReturnSuccess = false;
};

// The abstract ad module a channel module names through getAdvMainType(). Ad module
// classes enter their name with registerAdvType so the SDK manager can tell them apart
// from other module names.
class QKAdvBase : public QKModuleBase {
public:
    static void registerAdvType(const std::string& name);
    static bool isAdvType(const std::string& name);
    // Test support: forget the ad module names and the installed ad manager.
    static void resetForTests();
};

} // namespace QKSDK::Base::Ad

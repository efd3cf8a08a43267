// What the in-process bridge and the middleware need of the in-process SDK's manager
// and configuration, as interfaces those parts implement and register:
//
//   QKSdkCoreHost    the SDK manager: start (result + reply road) and command entry
//   QKSdkConfigHost  the merged SDK configuration: set one text value
//
//   QKSdkHosts::setCore(std::make_shared<MyCore>());
//
// Without a core host the in-process SDK cannot start: NativeBridge::initSDK reports
// false and commands are logged and dropped. (Files need no host: they go to
// QKStorageManager.)
#pragma once
#include "qksdk/Reflecter/QKSDKBridge.h"

#include <memory>

namespace QKSDK::Reflecter {

class QKSdkCoreHost {
public:
    virtual ~QKSdkCoreHost() = default;
    // `callback(true)` once the SDK has started (the game may start then); every reply
    // to the game goes to `resCallback`.
    virtual void Init(BoolCallback callback, TextCallback resCallback) = 0;
    // One command text {"cmd", "data"} from the game.
    virtual void JsonAPI(const std::string& requestS) = 0;
};

class QKSdkConfigHost {
public:
    virtual ~QKSdkConfigHost() = default;
    virtual void setConfigString(const std::string& key, const std::string& value) = 0;
};

class QKSdkHosts {
public:
    static void setCore(std::shared_ptr<QKSdkCoreHost> core);
    static std::shared_ptr<QKSdkCoreHost> core();
    static void setConfig(std::shared_ptr<QKSdkConfigHost> config);
    static std::shared_ptr<QKSdkConfigHost> config();
    // Test support: forget every registration.
    static void reset();
};

} // namespace QKSDK::Reflecter

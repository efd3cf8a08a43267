// Fuzz target: the SDK's command entry, with the in-process SDK started as the game
// starts it (its channel modules loaded, the version handshake done).
#include "fuzz/FuzzEnv.h"

#include "qksdk/Base/QKSdkManager.h"
#include "qksdk/Reflecter/NativeBridge.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"

#include <memory>

namespace {
void startSdk() {
    static bool started = false;
    if (started) return;
    started = true;
    using QKSDK::Reflecter::QKSdkMiddleware;
    QKSdkMiddleware::resetForTest(std::make_shared<QKSDK::Reflecter::NativeBridge>());
    QKSdkMiddleware::respone([](const std::string&) {});
    QKSdkMiddleware::initSDK([](bool) {});
    hole::fuzz::frames(60);
    QKSdkMiddleware::request(QKSdkMiddleware::SET_VERSION_CMD);
    hole::fuzz::frames(10);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    startSdk();
    QKSDK::Base::QKSdkManager::JsonAPI(hole::fuzz::text(data, size));
    hole::fuzz::frames(2); // replies leave on the next flush
    return 0;
}

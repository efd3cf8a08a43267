// Fuzz target: the SDK's command entry, with the in-process SDK started as the game
// starts it (its channel modules loaded, the version handshake done).
#include "fuzz/FuzzEnv.h"

#include "qksdk/Base/QKSdkManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    hole::fuzz::startSdk();
    QKSDK::Base::QKSdkManager::JsonAPI(hole::fuzz::text(data, size));
    hole::fuzz::frames(2); // replies leave on the next flush
    return 0;
}

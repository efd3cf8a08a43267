// Fuzz target: the game's receive path for SDK replies (the middleware's host entry, as
// the SDK hands them over), with the game's own reply handlers registered (the channel
// manager's).
#include "fuzz/FuzzEnv.h"

#include "platform/kestle/GameObject.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "services/channel/mgrSdk.h"
#include "services/sdk/SdkBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    static const bool ready = [] {
        SdkBridge::init();
        kestle::GameObject::create("mgrSdk")->addComponent<mgrSdk>();
        hole::fuzz::frames(1);
        return true;
    }();
    (void)ready;
    QKSDK::Reflecter::QKSdkMiddleware::recieveFromSdk(hole::fuzz::text(data, size));
    hole::fuzz::frames(1);
    return 0;
}

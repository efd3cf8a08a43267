// Fuzz target: the remote configuration road. The service's answer is read the way the
// request's completion reads it, handed to the SDK (merge and the settings re-merge that
// listens to it), and the merged text goes to the game's side as a channel's cop text.
#include "fuzz/FuzzEnv.h"

#include "platform/kestle/JsonRead.h"
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Base/QKCop.h"
#include "services/channel/mgrSdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    using QKSDK::Base::QKConfig;
    using QKSDK::Base::QKCop;
    const std::string body = hole::fuzz::text(data, size);
    QKConfig::Instance(); // listens to the configuration's change
    QKCop::Json answer;
    if (kestle::parseJson(body, answer) && answer.is_object()) QKCop::Instance().serviceJsonData(std::move(answer));
    mgrSdk::hotfixCop_V6(body);
    mgrSdk::hotfixCop_V6(QKCop::mergeJsonString());
    hole::fuzz::frames(1);
    return 0;
}

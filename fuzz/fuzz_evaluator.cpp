// Fuzz target: the condition evaluator of the ad rules (remote configuration text).
#include "fuzz/FuzzEnv.h"

#include "qksdk/Tools/QKEvalExp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    // Variables take values from their names, so the same text always gives the same result.
    QKSDK::Tools::QKEvalExp::calcExpResults(hole::fuzz::text(data, size),
                                            [](const std::string& name) { return static_cast<double>(name.size()) - 3; });
    return 0;
}

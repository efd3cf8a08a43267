// Fuzz target: UI packages. The input is read as a package and every item it holds is
// built.
#include "fuzz/FuzzEnv.h"

#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    static const bool ready = (wexa::Root::inst().setContentScaleFactor(576, 1024), true);
    (void)ready;
    if (auto* pkg = wexa::Package::addPackageFromText(hole::fuzz::text(data, size), "fuzz_", {}, "fuzz"))
        for (const auto& item : pkg->items()) wexa::Package::build(item);
    wexa::Package::removeAllPackages();
    return 0;
}

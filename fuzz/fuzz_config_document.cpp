// Fuzz target: the configuration document decoder (the game's tables).
#include "fuzz/FuzzEnv.h"

#include "framework/config/CfgLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    CfgLoader::decode(hole::fuzz::text(data, size));
    return 0;
}

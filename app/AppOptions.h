// Command-line options of the headless app.
//   --frames N     run N frames on the fixed 1/60 s clock (default 600)
//   --seconds S    run S seconds in real time at the target frame rate instead
//   --seed N       seed of kestle::Random (default 1)
//   --data DIR     persistent data folder (default ./data, created when missing)
//   --assets DIR   authored content folder (default the source tree's assets/)
//   --scene ADDR   first scene (default "Assets/Game/scenes/First.kestle")
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    int frames = 600;
    std::optional<double> seconds;
    uint64_t seed = 1;
    std::string dataDir = "./data";
    std::string assetsDir;
    std::string scene = "Assets/Game/scenes/First.kestle";
    bool help = false;
};

// Parses argv; false with `error` set on an unknown option or a bad value.
bool parseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
const char* usage();

} // namespace app

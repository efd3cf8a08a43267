// Command-line options of the app.
//   --window       open the desktop window (the default when a display is there)
//   --headless     no window, whatever the display (today's run)
//   --frames N     run N frames on the fixed 1/60 s clock (default 600; in a window
//                  only when given, else the window runs in real time until closed)
//   --seconds S    run S seconds in real time at the target frame rate instead
//   --screenshot FILE   with --frames N: a PNG of the last frame (opens the window)
//   --seed N       seed of kestle::Random (default 1)
//   --data DIR     persistent data folder (default ./data, created when missing)
//   --assets DIR   content folder: the authored content (Game/, Resources/) and the
//                  packed bundles in StreamingAssets/ (default the source tree's assets/
//                  with the bundles this build packed); a folder without bundles ends the run
//   --scene ADDR   first scene (default "Assets/Game/scenes/First.kestle")
//   --input FILE   play the input script FILE (docs/input-script-format.md) from the
//                  first frame; a malformed script ends the run before it starts
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class DisplayMode { Auto, Window, Headless };

struct AppOptions {
    int frames = 600;
    bool framesGiven = false;
    DisplayMode display = DisplayMode::Auto;
    std::string screenshot;
    std::optional<double> seconds;
    uint64_t seed = 1;
    std::string dataDir = "./data";
    std::string assetsDir;
    std::string scene = "Assets/Game/scenes/First.kestle";
    std::string inputScript; // empty: no scripted input
    bool help = false;
};

// Parses argv; false with `error` set on an unknown option or a bad value.
bool parseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
const char* usage();
// Why the run cannot start on the bundles folder `streamingAssets`, "" when it can: it
// must be a folder holding at least one file (a game without them loads nothing).
std::string streamingAssetsProblem(const std::string& streamingAssets);
// Whether to open a window: asked for, or by default when a display is named in the
// environment (DISPLAY or WAYLAND_DISPLAY).
bool wantsWindow(const AppOptions& o, bool displayPresent);

} // namespace app

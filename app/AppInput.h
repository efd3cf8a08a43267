// The app's scripted input (--input FILE): reads the script and plays it on the engine
// from its next frame.
#pragma once
#include "app/AppOptions.h"
#include "platform/kestle/InputScript.h"

#include <memory>

namespace kestle {
class Engine;
}

namespace app {

// Nothing to play (`ok` true, no player) without --input; a script that cannot be read
// or is malformed is logged as an error naming the file and the place, and `ok` is false.
struct InputStart {
    bool ok = true;
    std::unique_ptr<kestle::InputScriptPlayer> player;
};
InputStart startInputScript(const AppOptions& options, kestle::Engine& engine);

} // namespace app

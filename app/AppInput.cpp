/*
 * Loads the input script named in the options and attaches a player for it to the engine, handing
 * that player back for the caller to own.
 */
#include "app/AppInput.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"

namespace app {

InputStart startInputScript(const AppOptions& options, kestle::Engine& engine) {
    InputStart out;
    if (options.inputScript.empty()) return out;
    std::string error;
    auto script = kestle::InputScript::load(options.inputScript, &error);
    if (!script) {
        kestle::Log::error("holegame: input script refused: " + error);
        out.ok = false;
        return out;
    }
    kestle::Log::info("holegame: playing input script " + options.inputScript + " (" +
                      std::to_string(script->events.size()) + " events)");
    // The script is given up to the player here, so its event count is logged first.
    out.player = std::make_unique<kestle::InputScriptPlayer>(std::move(*script));
    out.player->attach(engine);
    return out;
}

} // namespace app

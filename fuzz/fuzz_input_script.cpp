// Fuzz target: input scripts (--input). What reads is played on the engine for a few
// frames, touches and keys reaching the engine's input.
#include "fuzz/FuzzEnv.h"

#include "platform/kestle/Engine.h"
#include "platform/kestle/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    std::string error;
    auto script = kestle::InputScript::parse(hole::fuzz::text(data, size), "fuzz.json", &error);
    if (!script) return 0;
    kestle::InputScriptPlayer player(std::move(*script));
    player.attach(*kestle::Engine::current());
    hole::fuzz::frames(3);
    player.detach();
    hole::fuzz::frames(1); // the last touches end
    return 0;
}

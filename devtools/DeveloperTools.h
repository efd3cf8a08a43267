// The developer tools' entry for the layers around them (builds with developer tools
// only). install() lets the game open the developer panel by its class name
// ("DebugMain", through ProgressPanels), which the main game panel's settings button
// uses; start-up also hands openDebugMain to mgrDebug for its key shortcut.
#pragma once

namespace devtools {

// Registers the developer panel's opener under "DebugMain".
void install();
// Opens DebugMain as a singleton, without context: an open one is brought to the top.
void openDebugMain();

} // namespace devtools

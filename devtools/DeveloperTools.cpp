/*
 * Puts one opener behind the panel registry and direct calls alike; the registered form ignores
 * the argument it receives.
 */
#include "devtools/DeveloperTools.h"

#include "devtools/DebugMain.h"

#include "framework/view/Director.h"
#include "progress/ProgressPanels.h"

namespace devtools {

void install() {
    ProgressPanels::registerPanel("DebugMain", [](std::any) { openDebugMain(); });
}

void openDebugMain() { Director::openPanelWithSingleton<DebugMain>(); }

} // namespace devtools

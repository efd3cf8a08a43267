/*
 * Polls the keyboard once a frame and turns key presses into calls.
 */
#include "startup/mgrDebug.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Log.h"
#include "services/channel/mgrSdk.h"

void mgrDebug::onFrame() {
#if HOLE_DEBUG_TOOLS
    // Control may be held for long, but Q must go down in this frame, so one press opens one
    // panel.
    if (kestle::Input::getKey(kestle::Key::LeftControl) && kestle::Input::getKeyDown(kestle::Key::Q)) {
        if (openDeveloperPanel) openDeveloperPanel();
        else kestle::Log::warning("mgrDebug: the developer panel DebugMain is not built in");
    }
#endif
    if (kestle::Input::getKeyDown(kestle::Key::Escape)) mgrSdk::exitGame();
}

KESTLE_COMPONENT(mgrDebug) {}

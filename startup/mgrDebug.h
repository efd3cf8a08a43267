// mgrDebug: two keys watched every frame on Main's object. Escape (the Android back
// key) asks the channel services to leave the game (mgrSdk::exitGame). In builds with
// developer tools (HOLE_DEBUG_TOOLS) Left Control with Q opens the developer panel as a
// singleton, through openDeveloperPanel, which the developer tools install; builds
// without them have no such entry, whatever any setting says.
#pragma once
#include "platform/kestle/Component.h"

#include <functional>

class mgrDebug : public kestle::Behaviour {
public:
    // Opens DebugMain (Director::openPanelWithSingleton<DebugMain>()); set by the
    // developer tools. Unset: the request is logged and nothing opens.
    static inline std::function<void()> openDeveloperPanel;

    void onFrame() override;
};

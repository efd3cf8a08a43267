// One mode button of the main game panel's start page: the button, its mode, the ad
// point that unlocks the mode ("unlock_game_mode" + N), the lock item ("500" + N), what
// a click does, and (main row of mode 13 only) what runs once the mode is unlocked.
#pragma once
#include "platform/wexa/Button.h"

#include <functional>
#include <string>

struct PanelGameModeInfo {
    wexa::Button* buttonStartMode = nullptr;
    int modeId = 0;
    std::string advName;
    std::string itemId;
    std::function<void()> modeClickFunc;
    std::function<void()> unlockedFunc;

    // Whether the button was shown locked at the last refresh: its ad offer is counted
    // as shown once per showing, not at every refresh.
    bool bCountedLockedShow = false;
};

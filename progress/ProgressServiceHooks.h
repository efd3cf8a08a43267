// Installs the progress state's answers to the game services (services/ProgressHooks.h):
// the item bag for channel grants, the regenerating items' ad pause, the game mode in
// use and the video recorder. Each progress manager calls install() when it is created,
// so whichever comes first wires them all; the slots read the managers at call time, so
// a manager that is gone answers as absent (no item bag, nothing to pause).
#pragma once

struct ProgressServiceHooks {
    static void install();
};

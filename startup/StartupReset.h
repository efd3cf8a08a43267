// Puts every static the start road touches back to a new process: the Director and its
// panels, the toasts, the UI library's packages and bindings, the message bus, the save
// record, the configuration, the resource caches and bundle manager, the SDK bridge and
// the managers' static state, Main and the scenes. For tests and the boot benchmark,
// which boot many times in one process; the game itself boots once.
#pragma once

void resetStartupState();

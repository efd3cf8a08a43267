// Puts the panel layer's statics back to a new process: the Director with its layers and
// panels, the toasts, the UI library's packages, bindings and root, the node binder, the
// panels' service hooks, the message bus, the object pool, the save record, the
// configuration, the channel state the panels read, the web requests and the consent.
// For tests and the boot benchmark; the game itself starts once.
#pragma once

void resetPanelsState();

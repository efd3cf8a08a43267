#include "gameplay/hole/ProgressUnlockScript.h"

#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(ProgressUnlockScript) {}

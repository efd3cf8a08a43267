// Physics layer masks of the engine layers "Ground", "Body", "Foot" and "UI", and the
// layer number of "UI" (effects shown in the UI are moved to it). Each value is asked
// of the engine once, when first used.
#pragma once
#include <cstdint>

#include "platform/kestle/GameObject.h"

struct PhyMask {
    static int Ground() { static const int v = mask("Ground"); return v; }
    static int Body() { static const int v = mask("Body"); return v; }
    static int Foot() { static const int v = mask("Foot"); return v; }
    static int UI() { static const int v = mask("UI"); return v; }

private:
    static int mask(const char* name) { return static_cast<int>(kestle::LayerMask::getMask({name})); }
};

struct LayerMaskValue {
    static int UI() { static const int v = kestle::LayerMask::nameToLayer("UI"); return v; }
};

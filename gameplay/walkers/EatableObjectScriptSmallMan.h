// A small man of mode 18: walks about its area, flees from the hole's wide ring, drifts
// to the absorb ring of the absorb buff, and falls when the hole's opening reaches it;
// the base's pull and fall test then count it as swallowed below -3.
#pragma once
#include "gameplay/walkers/WalkerScript.h"

class EatableObjectScriptSmallMan : public WalkerScript {
public:
    // When destroyed it kills its shake and walk: the base's onRemoved.
    void onContactBegin(kestle::Collider& other) override;
    void onContactEnd(kestle::Collider& other) override { leave(other); }
};

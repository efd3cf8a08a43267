// A small man of mode 19: walks and flees like mode 18's, but the hole's opening hands
// it to the flying saucer. A saucer of too low a level (below the man's UFOLevel) only
// makes it shake; a big enough one takes it (bEated: no fall test), and after a random
// moment of up to a second beams it up into the saucer, tumbling and shrinking, and
// reports it swallowed.
#pragma once
#include "gameplay/walkers/WalkerScript.h"

#include "platform/tween/Sequence.h"

class EatableObjectScriptUFO : public WalkerScript {
public:
    tween::SequencePtr seqUFOGuide;

    void onRemoved() override;
    void onContactBegin(kestle::Collider& other) override;
    void onContactEnd(kestle::Collider& other) override;

    // The object walkers are beamed into: the saucer model that carries the hole's
    // beam point (UFOEatHolderScript), else the hole's own object.
    static kestle::GameObject* saucerObject(playerHoleRealScript& hole);

private:
    void shake();
    void stopShake();
    void take(playerHoleRealScript& hole);
    void beamUp(playerHoleRealScript& hole);
};

// A "next" letter: swallowing the third (or any more than 9 s after the first) ends the
// stage. The hole's eat trigger makes it fall (or, with the tornado or in mode 7 with
// the cleaner, takes it at once); below -3 it counts and "MSG_NEXT_EATED_SUCCESSED" goes
// out with it. There is no level test: a letter is always swallowable.
//
// The hole is recognised the same way on entry and exit: a collider on the eat-check
// layer whose object, or an ancestor, carries playerHoleRealScript.
#pragma once
#include "platform/kestle/Collider.h"
#include "platform/kestle/Component.h"

class playerHoleRealScript;

class EatableNextScript : public kestle::Behaviour {
public:
    bool bCheckStop = false;
    bool bEated = false;
    bool bTornado = false;

    static constexpr const char* MSG_NEXT_EATED_SUCCESSED = "MSG_NEXT_EATED_SUCCESSED";

    void onContactBegin(kestle::Collider& other) override;
    void onContactEnd(kestle::Collider& other) override;
    void onFrame() override;

private:
    static playerHoleRealScript* holeOf(kestle::Collider& other);
    void flyIntoTornado(playerHoleRealScript& hole);
    void flyIntoCleaner(playerHoleRealScript& hole);
};

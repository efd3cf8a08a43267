// A dinosaur of mode 15: an ordinary swallowable object that roams one of the view's
// three areas (walk to a random point, wait 0.5 s, walk on), freezes while the hole
// itself touches it and roams again when the hole moves off. Walks are tween
// sequences: a roaming dinosaur costs no per-frame hook; its falling work is the
// base's, run by EatableActiveSet.
//
// A dinosaur that is falling into the hole is not walked again when the hole's own
// collider leaves it (a walk would lift it back to the ground).
#pragma once
#include "gameplay/eat/EatableObjectScript.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/tween/Sequence.h"

#include <glm/glm.hpp>

class DinosaurEatableObjectScript : public EatableObjectScript {
public:
    kestle::Handle<kestle::GameObject> areaLeftBottomHolder1, areaLeftBottomHolder2, areaLeftBottomHolder3;
    kestle::Handle<kestle::GameObject> areaRightTopHolder1, areaRightTopHolder2, areaRightTopHolder3;
    bool bMoving = false;
    int posIndex = 0;
    float speed = 1;

    void onBegin() override;
    void onContactBegin(kestle::Collider& other) override;
    void onContactEnd(kestle::Collider& other) override;

    void startMove();
    void stopMove();

    // The next walk's target: a random integer point of area posIndex + 1 (y 0), or
    // the origin for any other posIndex.
    glm::vec3 randomTarget() const;
    // The speed at start: row "0" of hole_speed_db, less a random -3..2 half of the
    // time; one of 0 or below (a small row speed) becomes 1.
    static float startSpeed();

private:
    void playState(const char* state);
    static bool isHoleItself(const kestle::Collider& other);
    bool falling() const { return bHiting || bCheckStop; }
};

// What the two walking small men share (mode 18's EatableObjectScriptSmallMan and mode
// 19's EatableObjectScriptUFO): their level and its row, where they were created, the
// walking area, the walk itself (a tween sequence, so a walking man costs no per-frame
// hook), the flee from the hole's wide ring and the exit handling.
//
// A walker's own creation and start take the place of the swallowable base's: at start
// it reads its level's row (set by the level view before that), takes the row's
// experience as its eat type and sets its render queue; it registers no message. Its
// falling work is the base's, run by EatableActiveSet while it falls.
#pragma once
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/walkers/WalkerRules.h"


#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Transform.h"

#include <glm/glm.hpp>

class WalkerScript : public EatableObjectScript {
public:
    int level = 1;
    int iExp = 1;
    int iScore = 1;
    kestle::Handle<kestle::GameObject> levelViewObj;
    glm::vec3 _oriPos{0.0f};
    glm::vec3 _oriEulerAngle{0.0f};
    kestle::Handle<kestle::Transform> _oriParent;
    kestle::Handle<kestle::GameObject> areaLeftBottomHolder, areaRightTopHolder;
    bool bInitNoMove = false;
    bool bEntered = false;

    static constexpr const char* kOpeningLayer = "HoleHitEatCheckSmallMan";
    static constexpr const char* kFleeRingLayer = "HoleHitSmallManEatCheck";
    static constexpr const char* kAbsorbRingLayer = "HoleHitSmallManXiFuCheck";

    void onCreated() override;
    void onBegin() override;

    // Walks to `target` in a straight line at the level's speed, then on to a random
    // point of the area, and so on; the zero vector asks for a random point at once.
    // Nothing for a man that is falling, being checked or eaten.
    void startMove(glm::vec3 target);
    // The walk stops; the walker stands where it is.
    void stopMove() { EatableObjectScript::stopMove(); }
    // Back where it was created, kinematic and standing, active and not eaten.
    void resetEnable();

    walkers::WalkArea area();

protected:
    static bool onLayer(const kestle::Collider& c, const char* layer);
    // The hole whose opening `other` is, when this walker can fall into it now (it has
    // a rigid body and the hole is not full); else null.
    playerHoleRealScript* holeToFallInto(const kestle::Collider& other) const;
    // The first steps of both kinds' entry handling, after their own opening rule:
    // a walker that is falling only stops; the wide ring makes it flee. Returns true
    // when the collider was handled.
    bool hitWhileFalling();
    void fleeFrom(const kestle::Collider& ring);
    // The hole's opening touched the walker: it falls (the base's pull and fall test
    // take over from here).
    void fall(playerHoleRealScript& hole);
    // The exit handling: leaving the wide ring clears bEntered; then the base's.
    void leave(kestle::Collider& other);

private:
    // The level's row, read once per level (a view may start the walk before start).
    const walkers::WalkerRow& row();
    walkers::WalkerRow row_;
    int rowLevel_ = -1;
    bool warnedArea_ = false;
};

namespace walkers {

// The template fields of a walker class: the base's, then the walker's own.
template <class T> void describeWalker(kestle::ClassBuilder<T>& c) {
    c.template base<EatableObjectScript>();
    c.field("level", &T::level);
    c.field("levelViewObj", &T::levelViewObj);
    c.field("areaLeftBottomHolder", &T::areaLeftBottomHolder);
    c.field("areaRightTopHolder", &T::areaRightTopHolder);
    c.field("bInitNoMove", &T::bInitNoMove);
}

} // namespace walkers

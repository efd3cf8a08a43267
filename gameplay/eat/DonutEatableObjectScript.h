// A swallowable object of the donut puzzle mode (12). It carries a flag id that the
// player's hole reports to the stage view once it is swallowed, the camera step from
// which it may be swallowed and the lowest hole level that may swallow it; while its
// `presetEatObject` is active it may not be swallowed at all. The mode's birds, trees,
// fruit, carrot fragments and rabbits derive from it (modes/donut/).
//
// It catches fire (showFire) when a burning hole touches a bird or a tree; firedTrigger
// is what the object does then (its subclasses' share).
#pragma once
#include "gameplay/eat/EatableObjectScript.h"

#include "platform/kestle/ComponentRegistry.h"

class DonutEatableObjectScript : public EatableObjectScript {
public:
    int flagUniqueId = 0;
    int cameraStep = 0;
    int eatableNeedHoleScaleLevel = 0;
    kestle::Handle<kestle::GameObject> presetEatObject;
    bool bIgnoreGroundStopCheck = false;
    bool bFiring = false;
    kestle::Handle<kestle::GameObject> fireObject;

    void onContactBegin(kestle::Collider& other) override;
    void updateCheckStop() override;

    void showFire();
    void hideFire();
    virtual void firedTrigger() {}

    // The common rule: not before its camera step, not while its preset object shows,
    // and only for a hole of at least its level; then the base's fall.
    bool mayBeSwallowed() const;

    // Fields of the class, for the registrations of its subclasses.
    template <class T> static void describe(kestle::ClassBuilder<T>& c) {
        c.field("iEatType", &T::iEatType);
        c.field("colorType", &T::colorType);
        c.field("flagUniqueId", &T::flagUniqueId);
        c.field("cameraStep", &T::cameraStep);
        c.field("eatableNeedHoleScaleLevel", &T::eatableNeedHoleScaleLevel);
        c.field("presetEatObject", &T::presetEatObject);
        c.field("bIgnoreGroundStopCheck", &T::bIgnoreGroundStopCheck);
        c.field("fireObject", &T::fireObject);
    }

protected:
    // The base's trigger handling when the common rule allows it.
    void commonRule(kestle::Collider& other);
    // True when `other` is the hole's eat trigger (layer "HoleHitEatCheck").
    static bool fromEatCheck(const kestle::Collider& other);
    // The player's hole `other` belongs to, or null.
    static playerHoleRealScript* holeOf(const kestle::Collider& other);
};

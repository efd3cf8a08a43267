// A shooter unit: fires one bullet of its level per shot gap and bounces its body at
// each shot. The stage view calls tryShootBullet once per frame while the stage runs.
//
// The shot gap is read at every use: the speed level's row of shoot_gap_db, capped at
// 0.2 s while the joystick is held or the auto-press buff (item "708" at 0) runs.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/tween/Sequence.h"

#include <functional>

class ShooterBulletScript;

class ShooterPlayerScript : public kestle::Behaviour {
public:
    // Takes a unit level and returns a pooled bullet of that level, or null.
    using BulletSource = std::function<ShooterBulletScript*(int lv)>;

    static constexpr float kAutoPressShotGap = 0.2f;

    int _lv = 0;
    kestle::Handle<kestle::GameObject> bulletObj; // its parent holds the bullets; its pose is the muzzle
    kestle::Handle<kestle::GameObject> roleObj;   // the body that bounces
    float _shotGap = 0.5f;                        // not read: see shotGap()
    float nextBulletLeftTime = 0.0f;
    tween::SequencePtr shootRoleSeq;
    bool bShootRoleSeqCompleted = true;
    // The bounce the sequence plays (its half time and the role's rest scale): the next
    // shot restarts it in place while they are the same.
    float shootRoleSeqHalf = 0;
    glm::vec3 shootRoleSeqScale{0.0f};

    float shotGap() const;
    // The bullet fired this frame, or null.
    ShooterBulletScript* tryShootBullet(float dt, const BulletSource& source);

    // The joystick is held or the auto-press buff runs.
    static bool isAutoPress();
};

// Shakes its object's position: SetForce(time, strength, count) runs the tween engine's
// position shake (randomness 90, fading out). A new shake replaces a running one; the
// shake stops with the object.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/tween/Tween.h"

class GShake : public kestle::Behaviour {
public:
    static constexpr float kRandomness = 90;

    void SetForce(float time, float str, int count);
    void onRemoved() override;

private:
    tween::TweenPtr shake_;
};

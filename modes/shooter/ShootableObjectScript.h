// A target of the shooter mode: shows its remaining number, loses the bullet level's
// damage on every hit, flashes its hit effect for 200 ms and reports the hit to the
// stage view at once ("MSG_SHOOTER_BULLET_HITED" with the bullet).
//
// A target whose number is already used up only hides when hit again: it reports
// nothing, so a bullet that meets it in the frame it dies neither pays nor is spent.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/ParticleSystem.h"

#include <cstdint>

class CustomNumberScript;
class ShooterBulletScript;

class ShootableObjectScript : public kestle::Behaviour {
public:
    static constexpr const char* MSG_SHOOTER_BULLET_HITED = "MSG_SHOOTER_BULLET_HITED";
    static constexpr int kNumberOrder = 1000;
    static constexpr int64_t kHitEffectMs = 200;

    kestle::Handle<kestle::GameObject> psHitedObj; // may be empty
    int64_t stopParticleTime = 0;                  // wall-clock ms; 0 = none pending
    kestle::Handle<kestle::ParticleSystem> hitedParticle;
    int originNumberValue = 0;
    int numberValue = 0;
    kestle::Handle<CustomNumberScript> scriptNumber;
    kestle::Handle<ShooterBulletScript> scriptHited;

    void onFrame() override;
    void onContactBegin(kestle::Collider& other) override;

    void setNumber(int value);
    void changeNumberVisible(bool visible);
    int getOriginNumberValue() const { return originNumberValue; }
    int getCurrNumberValue() const { return numberValue; }

    // Applies one hit of `bullet`; true when the hit counts (the view is told).
    bool hitBy(ShooterBulletScript& bullet);

    // shoot_solider_db's damage of a bullet level (row lv + 1); 0 without a row.
    static int damageOfLevel(int lv);

private:
    CustomNumberScript* numberScript();
    void showNumber(int value);
};

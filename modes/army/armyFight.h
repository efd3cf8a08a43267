// One unit of the army fight (mode 22): a soldier, an ad soldier or an enemy. Idle until
// the battle starts ("MSG_FISH_BOSS_STARTFIGHT", or set by the army view for a soldier
// called later), then every physics step one of, in this priority:
//   dead   -> the death animation (its end calls setFalse, which hides the unit and
//             reports it to the army view's counts);
//   strike -> faces its target and strikes it every cooldownTime seconds; back to run
//             when the target is dead or gone;
//   chase  -> runs at its target until within attackRange; back to run without one;
//   run    -> runs forward and searches checkRange over enemyLayers for a living unit
//             of the other side (colliders there without a unit are skipped).
// A unit never stands for ever: one that runs kSeekSeconds without seeing an opponent
// takes the nearest living opponent of its own field as its target, and a death whose
// animation never reports its end is ended after kDeathSeconds, so the counts always
// reach their end.
#pragma once
#include "framework/event/IEventListener.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/Object.h"

#include <cstdint>
#include <string>

class CustomNumberScript;
namespace kestle {
class Animator;
class Collider;
} // namespace kestle

class armyFight : public kestle::Behaviour, public IEventListener {
public:
    float speed = 3.0f;
    int maxHealth = 0;
    float Attack = 10.0f;
    float checkRange = 4.0f;
    float attackRange = 1.2f;
    float cooldownTime = 1.0f;
    uint32_t enemyLayers = 0;
    bool IsStartFight = false;
    bool IsEnemy = false;
    int CurrentHealth = 0;
    float currentCooldownTime = 0;
    bool isDie = false, isRun = false, isTrack = false, isAttack = false;
    kestle::Handle<armyFight> Target;
    kestle::Handle<CustomNumberScript> number;
    kestle::Handle<kestle::Animator> animator;
    kestle::Handle<kestle::Collider> col;

    static constexpr float kSeekSeconds = 2.0f;
    static constexpr float kDeathSeconds = 3.0f;

    bool isListenerValid() override { return !isDestroyed(); }

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;
    void onPhysicsStep() override;

    void onMsgStartFight();
    void receiveDamage(float damage);
    // The end of the unit's death: called by its death animation.
    void setFalse();

    // Alive, shown and not yet fallen.
    bool isAlive() const;
    bool isCountingUp() const { return counting_; }

private:
    void runStep(float dt);
    void chaseStep(float dt);
    void strikeStep();
    void dieStep();
    void moveForward(float dt);
    void face(const armyFight& other);
    void showNumber(int value);
    void setBool(const char* name, bool on);
    armyFight* seen() const;
    armyFight* nearestOpponent() const;
    bool opposes(const armyFight& other) const;
    bool belongsToIdleView() const;

    bool registered_ = false;
    bool ended_ = false;       // setFalse ran for this death
    bool counting_ = false;
    int countValue_ = 0, countStep_ = 0, countMax_ = 0;
    float countClock_ = 0;
    float seekClock_ = 0;
    float deathClock_ = 0;
};

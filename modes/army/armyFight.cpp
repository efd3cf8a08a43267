/*
 * Runs one unit of either side as a small state machine on the physics step: it runs and searches,
 * chases a target, strikes it within range, and dies. onFrame handles what goes by frame time: the
 * cooldown, the health label's count-up and the limit on a death. Units find each other through a
 * physics search or a shared list of enabled units, which onEnabled and onDisabled keep. A unit
 * acts once IsStartFight is set, by the start message or by the view for late arrivals.
 */
#include "modes/army/armyFight.h"

#include "modes/army/ArmyRules.h"
#include "modes/army/TheArmyFightScript.h"

#include "gameplay/numbers/CustomNumberScript.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Animator.h"
#include "platform/kestle/Collider.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/physics/Physics.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

using D = QKEventDispatcher;

// The units enabled now, for the search of a new target.
std::vector<armyFight*>& enabledUnits() {
    // The list holds plain pointers and does not own the units, so onDisabled has to take a unit
    // out before it can be destroyed.
    static std::vector<armyFight*> units;
    return units;
}

} // namespace

KESTLE_COMPONENT(armyFight) {
    c.field("speed", &armyFight::speed);
    c.field("maxHealth", &armyFight::maxHealth);
    c.field("Attack", &armyFight::Attack);
    c.field("checkRange", &armyFight::checkRange);
    c.field("attackRange", &armyFight::attackRange);
    c.field("cooldownTime", &armyFight::cooldownTime);
    c.field("enemyLayers", &armyFight::enemyLayers);
    c.field("IsEnemy", &armyFight::IsEnemy);
    c.field("number", &armyFight::number);
}

void armyFight::onCreated() {
    // Registered under its name so that the death animation can call it at its end.
    registerMethod("setFalse", [this](const std::string&) { setFalse(); });
}

void armyFight::onEnabled() {
    animator = kestle::Handle<kestle::Animator>(getComponent<kestle::Animator>());
    col = kestle::Handle<kestle::Collider>(getComponent<kestle::Collider>());
    if (auto* c = col.get()) c->setEnabled(true);
    // A unit can be enabled many times; registering again would make it answer one start message
    // more than once.
    if (!registered_) {
        registered_ = true;
        D::RegisterEvent("MSG_FISH_BOSS_STARTFIGHT", this, [this](const std::any&) { onMsgStartFight(); });
    }
    // Clears what an earlier life left behind. With isRun set the unit starts by searching, but it
    // stands idle until IsStartFight lets the physics step through.
    isTrack = isDie = IsStartFight = isAttack = false;
    isRun = true;
    ended_ = false;
    Target = {};
    seekClock_ = deathClock_ = 0;
    // maxHealth is read at this moment, so a value given to the unit later changes neither its
    // current health nor the label's goal.
    CurrentHealth = maxHealth;
    currentCooldownTime = cooldownTime;
    setBool("isRun", false);
    setBool("isDie", false);
    setBool("isidle", true);
    counting_ = false;
    if (number) {
        countValue_ = 1;
        // For 500 health the step is 16, so the label shows 1, 18, 35 and so on, and reaches 500
        // after 30 updates, about 0.6 s.
        countStep_ = army::countUpStep(maxHealth);
        countMax_ = maxHealth;
        countClock_ = 0;
        counting_ = true;
        showNumber(1);
    }
    enabledUnits().push_back(this);
}

void armyFight::onDisabled() {
    auto& units = enabledUnits();
    units.erase(std::remove(units.begin(), units.end(), this), units.end());
}

void armyFight::setBool(const char* name, bool on) {
    if (auto* a = animator.get()) a->setBool(name, on);
}

void armyFight::showNumber(int value) {
    if (auto* n = number.get()) n->numberValue = std::to_string(value);
}

void armyFight::onFrame() {
    const float dt = kestle::Time::deltaTime();
    if (currentCooldownTime > 0) currentCooldownTime -= dt;
    // The label's rotation is reset on each frame so that it does not turn along with the unit.
    if (auto* n = number.get()) n->transform().setRotation(glm::quat(1, 0, 0, 0));
    if (counting_) {
        countClock_ += dt;
        // A long frame catches up on several updates and keeps the rest: from a clock at 0, 0.05 s
        // gives two updates and leaves 0.01 s.
        while (counting_ && countClock_ >= army::kCountUpSeconds) {
            countClock_ -= army::kCountUpSeconds;
            const int next = army::nextCountUp(countValue_, countStep_, countMax_);
            counting_ = next < countMax_;
            countValue_ = next;
            showNumber(next);
        }
    }
    // A death whose animation never reports its end still ends, so the counts do.
    if (isDie && !ended_) {
        deathClock_ += dt;
        if (deathClock_ >= kDeathSeconds) {
            kestle::Log::warning("army: " + name() + "'s death did not end by its animation; ended now");
            setFalse();
        }
    }
}

bool armyFight::belongsToIdleView() const {
    auto* view = getComponentInParent<TheArmyFightScript>();
    // A unit without such a view above it does not count as idle and may answer the start message.
    return view && !view->isFighting();
}

void armyFight::onMsgStartFight() {
    // A view loaded ahead of its stage keeps its units out of the battle of the stage
    // being played.
    if (!isActiveAndEnabled() || belongsToIdleView()) return;
    D::DispatchEvent("MSG_FISH_BOSS_CHANGELOOK", true);
    IsStartFight = true;
}

bool armyFight::isAlive() const { return !isDestroyed() && !isDie && gameObject().activeInHierarchy(); }

bool armyFight::opposes(const armyFight& other) const { return &other != this && other.IsEnemy != IsEnemy; }

void armyFight::onPhysicsStep() {
    if (!IsStartFight) return;
    const float dt = kestle::Time::fixedDeltaTime();
    // Death is tested first because isAttack or isTrack may still be set when the last blow lands;
    // a dying unit neither strikes nor moves.
    if (isDie) return dieStep();
    if (isAttack) return strikeStep();
    if (isTrack) return chaseStep(dt);
    if (isRun) runStep(dt);
}

void armyFight::moveForward(float dt) {
    auto& t = transform();
    t.setPosition(t.position() + t.forward() * (speed * dt));
}

void armyFight::face(const armyFight& other) {
    auto& t = transform();
    glm::vec3 at = other.transform().position();
    // Taking over its own height keeps the unit upright: it turns towards the other without
    // tilting up or down.
    at.y = t.position().y;
    // Two units on the same spot give no direction to look in, so the heading stays.
    if (glm::length(at - t.position()) > 1e-4f) t.lookAt(at);
}

armyFight* armyFight::seen() const {
    // The search takes in at most 32 colliders and returns the first living opponent in the order
    // found, which need not be the nearest.
    std::array<kestle::Collider*, 32> found{};
    const int n = kestle::Physics::overlapSphere(transform().position(), checkRange, found, enemyLayers);
    for (int i = 0; i < n; ++i) {
        auto* unit = found[size_t(i)]->gameObject().getComponent<armyFight>();
        // The collider may sit on a child object of the unit, so the parents are searched as well.
        if (!unit) unit = found[size_t(i)]->gameObject().getComponentInParent<armyFight>();
        // Anything else on those layers is no opponent.
        if (unit && opposes(*unit) && unit->isAlive()) return unit;
    }
    return nullptr;
}

armyFight* armyFight::nearestOpponent() const {
    armyFight* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    const glm::vec3 at = transform().position();
    // The opponents of this unit's own field (a view loaded ahead has units too).
    const auto* field = getComponentInParent<TheArmyFightScript>();
    for (auto* u : enabledUnits()) {
        if (!opposes(*u) || !u->isAlive() || u->getComponentInParent<TheArmyFightScript>() != field) continue;
        const float d = glm::length(u->transform().position() - at);
        if (d < bestDist) {
            bestDist = d;
            best = u;
        }
    }
    return best;
}

void armyFight::runStep(float dt) {
    setBool("isRun", true);
    moveForward(dt);
    if (auto* unit = seen()) {
        isTrack = true;
        Target = kestle::Handle<armyFight>(unit);
        seekClock_ = 0;
        return;
    }
    isTrack = false;
    Target = {};
    seekClock_ += dt;
    // With nothing inside checkRange the unit keeps running forward, and after each kSeekSeconds
    // it takes the nearest opponent of its field at whatever distance. This keeps units that would
    // pass each other from running on for good.
    if (seekClock_ < kSeekSeconds) return;
    seekClock_ = 0;
    if (auto* unit = nearestOpponent()) {
        isTrack = true;
        Target = kestle::Handle<armyFight>(unit);
    }
}

void armyFight::chaseStep(float dt) {
    auto* target = Target.get();
    if (!target || !target->isAlive()) {
        // Nothing to chase: back to running and searching.
        isTrack = false;
        Target = {};
        return;
    }
    // Coming into range changes the state alone; the first strike is tried on the next physics
    // step.
    if (glm::length(target->transform().position() - transform().position()) <= attackRange) {
        isTrack = false;
        isAttack = true;
        return;
    }
    setBool("isRun", true);
    face(*target);
    moveForward(dt);
}

void armyFight::strikeStep() {
    auto* target = Target.get();
    // The distance is not measured again while striking: the unit stays on its target until that
    // one is no longer alive, then returns to running and searching.
    if (!target || !target->isAlive()) {
        isAttack = false;
        Target = {};
        isRun = true;
        isTrack = false;
        return;
    }
    face(*target);
    isRun = false;
    setBool("isRun", false);
    // onFrame counts the cooldown down, and onEnabled sets it to its full length, so even the
    // first strike has to wait until it has run out.
    if (currentCooldownTime > 0) return;
    if (auto* a = animator.get()) a->setTrigger("Attack");
    // The damage is dealt together with the trigger and does not wait for the animation.
    target->receiveDamage(Attack);
    currentCooldownTime = cooldownTime;
}

void armyFight::dieStep() {
    setBool("isRun", false);
    setBool("isDie", true);
}

void armyFight::receiveDamage(float damage) {
    if (isDie) return;
    // The cast drops the fraction: 2.9 damage takes 2 health, and 0.9 takes none.
    CurrentHealth -= static_cast<int>(damage);
    if (number) {
        CurrentHealth = std::max(0, CurrentHealth);
        // A count-up still running would write its rising value over the reduced health on a later
        // frame.
        counting_ = false;
        showNumber(CurrentHealth);
    }
    if (CurrentHealth <= 0) {
        // Marks the unit as dying without touching the view's counts. isAlive() is false from now
        // on, so opponents let go of it on their next step.
        isDie = true;
        deathClock_ = 0;
    }
}

void armyFight::setFalse() {
    // The animation's call and the time limit can both arrive for one death; the later one stops
    // here, so the death is counted once.
    if (!isDie || ended_) {
        kestle::Log::warning("army: setFalse on " + name() + ", which is not dying; ignored");
        return;
    }
    ended_ = true;
    transform().setPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    // With 0 health a fallen soldier fails the view's maxHealth test and cannot be called back,
    // although it is inactive again.
    maxHealth = 0;
    D::DispatchEvent(IsEnemy ? "MSG_FISH_BOSS_ENEMYDIE" : "MSG_FISH_BOSS_PLAYERDIE");
    gameObject().setActive(false);
}

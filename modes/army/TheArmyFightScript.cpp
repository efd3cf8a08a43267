/*
 * Keeps the two head counts of the battle and decides it from them. Messages drive it: swallowed
 * objects raise a soldier's maxHealth, a call activates the soldier and sends it through jumpIn,
 * and death messages lower the counts. onFrame compares the counts once beginBattle has set
 * isStartFight, and isOver lets the result be given once. onEnabled resets counts, flags and
 * health, so it has to run before messages of a new round arrive.
 */
#include "modes/army/TheArmyFightScript.h"

#include "modes/army/ArmyRules.h"
#include "modes/army/armyFight.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/tween/TransformTweens.h"

#include <string>

namespace {

using D = QKEventDispatcher;

constexpr glm::vec3 kFirstActiveAt{-5.0f, 0.0f, 1.5f};
constexpr glm::vec3 kSoldierParked{0.0f, -1.5f, 0.0f};
constexpr glm::vec3 kAdSoldierParked{0.0f, -2.0f, 0.0f};

// Puts a unit below the field, without rotation, where it waits until jumpIn moves it. An empty
// handle's null is skipped.
void park(kestle::GameObject* unit, const glm::vec3& at) {
    if (unit) unit->transform().setPositionAndRotation(at, glm::quat(1, 0, 0, 0));
}

} // namespace

KESTLE_COMPONENT(TheArmyFightScript) {
    c.base<FishBossLevelViewScript>();
    c.field("soldierList", &TheArmyFightScript::soldierList);
    c.field("adSoldierList", &TheArmyFightScript::adSoldierList);
    c.field("inittransFormPoint", &TheArmyFightScript::inittransFormPoint);
    c.field("firstActivePoint", &TheArmyFightScript::firstActivePoint);
}

armyFight* TheArmyFightScript::unitOf(const kestle::Handle<kestle::GameObject>& h) const {
    auto* o = h.get();
    return o ? o->getComponent<armyFight>() : nullptr;
}

void TheArmyFightScript::onEnabled() {
    isStartFight = isOver = false;
    soldierPointGap = 0;
    playerCount = 0;
    // The stage's own enemy units, however many it holds.
    enemyCount = 0;
    // Units are told apart by IsEnemy, so a soldier found under this object does not raise the
    // enemy count.
    for (auto* u : gameObject().getComponentsInChildren<armyFight>(true))
        if (u->IsEnemy) ++enemyCount;
    if (auto* p = firstActivePoint.get()) p->transform().setPosition(kFirstActiveAt);
    for (auto& h : soldierList) {
        park(h.get(), kSoldierParked);
        // Health is earned anew in each round: onMsgAddSoldier counts up from this 0, and a
        // soldier still at 0 cannot be called.
        if (auto* u = unitOf(h)) u->maxHealth = 0;
    }
    for (auto& h : adSoldierList) {
        park(h.get(), kAdSoldierParked);
        if (auto* u = unitOf(h)) u->maxHealth = kAdSoldierHealth;
    }
    D::DispatchEvent("MSG_FISH_BOSS_DOSHOWATTACKBUTTON");
    D::DispatchEvent("MSG_FISH_BOSS_DOSHOWPANEL");
}

void TheArmyFightScript::onViewStarted() {
    kestle::Log::info("army: " + std::to_string(soldierList.size()) + " soldiers against " + std::to_string(enemyCount) +
                      " enemies");
    D::RegisterEvent("MSG_FISH_BOSS_ADDSOLDIER", this, [this](const std::any& d) { onMsgAddSoldier(d); });
    D::RegisterEvent("MSG_FISH_BOSS_ACTIVESOLDIER", this, [this](const std::any& d) { onMsgActiveSoldier(d); });
    D::RegisterEvent("MSG_FISH_BOSS_ACTIVEADSOLDIER", this, [this](const std::any&) { activeAdSoldier(); });
    D::RegisterEvent("MSG_FISH_BOSS_PLAYERDIE", this, [this](const std::any&) { --playerCount; });
    // Both counts drop when a unit's setFalse runs, not at the blow that takes its last health, so
    // the decision waits until the death has been played or has timed out.
    D::RegisterEvent("MSG_FISH_BOSS_ENEMYDIE", this, [this](const std::any&) { --enemyCount; });
    // The units' answer begins the battle; the fight control itself does too, so a
    // field without a unit to answer is still decided.
    D::RegisterEvent("MSG_FISH_BOSS_CHANGELOOK", this, [this](const std::any&) { beginBattle(); });
    D::RegisterEvent("MSG_FISH_BOSS_STARTFIGHT", this, [this](const std::any&) { beginBattle(); });
}

void TheArmyFightScript::beginBattle() {
    // Several units may answer one start message, so this can run many times for a battle; testing
    // the flag first keeps the log to one line.
    if (!isStartFight) kestle::Log::info("army: the battle begins, " + std::to_string(playerCount) + " soldiers on the field");
    isStartFight = true;
}

void TheArmyFightScript::showButton() {
    for (size_t i = 0; i < soldierList.size(); ++i) {
        auto* u = unitOf(soldierList[i]);
        // The message carries the control's number counted from 1, while
        // MSG_FISH_BOSS_ACTIVESOLDIER carries an index counted from 0: the soldier at index 2 is
        // control 3 here.
        if (!u || u->maxHealth < 1) D::DispatchEvent("MSG_FISH_BOSS_DONOTSHOWATTACKBUTTON", int(i + 1));
    }
}

void TheArmyFightScript::onMsgAddSoldier(const std::any& d) {
    // The pointer form of any_cast gives null for an empty or differently typed value, where the
    // reference form would throw.
    const int* type = std::any_cast<int>(&d);
    if (!type) {
        kestle::Log::warning("army: MSG_FISH_BOSS_ADDSOLDIER without an eat type; ignored");
        return;
    }
    // The lower bound is tested first, since 0 or a negative type would become a huge index after
    // the cast. Eat type 3 leads to soldierList[2].
    if (*type < 1 || size_t(*type) > soldierList.size() || !unitOf(soldierList[size_t(*type - 1)])) {
        kestle::Log::warning("army: no soldier for eat type " + std::to_string(*type) + "; ignored");
        return;
    }
    // The point goes to maxHealth, which the unit copies into CurrentHealth when it is enabled, so
    // points have to be collected before the soldier is called.
    ++unitOf(soldierList[size_t(*type - 1)])->maxHealth;
}

void TheArmyFightScript::jumpIn(kestle::GameObject& unit, const glm::vec3& landing) {
    auto* from = inittransFormPoint.get();
    if (auto* p = firstActivePoint.get()) p->transform().setPosition(landing);
    // Without a start object the curve begins and ends at the landing: the unit hops up by 3 and
    // comes down on the same spot.
    const glm::vec3 start = from ? from->transform().position() : landing;
    // The curve is sampled here, so the tween runs straight from sample to sample.
    auto points = army::jumpPath(start, landing);
    auto& t = unit.transform();
    // A tween left from an earlier jump would pull the unit away from the new start.
    tween::kill(t);
    t.setPosition(points.front());
    // The unit already stands on the first sample, so that one is dropped and the tween passes
    // through the other 20 in 0.5 s.
    points.erase(points.begin());
    tween::path(t, std::move(points), army::kJumpSeconds, tween::PathType::Linear)->setEase(tween::Ease::InOutCubic);
}

void TheArmyFightScript::onMsgActiveSoldier(const std::any& d) {
    const int* index = std::any_cast<int>(&d);
    if (!index) {
        kestle::Log::warning("army: MSG_FISH_BOSS_ACTIVESOLDIER without a soldier index; ignored");
        return;
    }
    if (*index < 0 || size_t(*index) >= soldierList.size()) {
        kestle::Log::warning("army: no soldier " + std::to_string(*index) + "; ignored");
        return;
    }
    auto* obj = soldierList[size_t(*index)].get();
    auto* u = unitOf(soldierList[size_t(*index)]);
    // A second call for a soldier already on the field ends here, before it could advance the
    // landing gap or count the soldier twice.
    if (!obj || !u || obj->activeSelf() || u->maxHealth < 1) return;
    obj->setActive(true);
    const glm::vec3 landing = army::soldierLanding(soldierPointGap);
    soldierPointGap += army::kSoldierGap;
    jumpIn(*obj, landing);
    ++playerCount;
    // A soldier called during the battle was not active to answer the start message, so it gets
    // the flag here. This must follow the activation, because armyFight::onEnabled clears the
    // flag.
    if (isStartFight) u->IsStartFight = true;
    kestle::Log::info("army: soldier " + std::to_string(*index + 1) + " called, " + std::to_string(u->maxHealth) +
                      " health");
}

void TheArmyFightScript::activeAdSoldier() {
    auto* first = adSoldierList.empty() ? nullptr : adSoldierList[0].get();
    // The first ad soldier stands for the pair: while it is active, a further call does nothing.
    if (!first || first->activeSelf()) return;
    // The limit of 2 matches the two places in kAdLanding; a longer list must not index past them.
    for (size_t i = 0; i < adSoldierList.size() && i < 2; ++i) {
        auto* obj = adSoldierList[i].get();
        if (!obj) continue;
        obj->setActive(true);
        jumpIn(*obj, army::kAdLanding[i]);
        if (auto* u = obj->getComponent<armyFight>(); u && isStartFight) u->IsStartFight = true;
        ++playerCount;
    }
    kestle::Log::info("army: the ad soldiers are called");
}

void TheArmyFightScript::onFrame() {
    FishBossLevelViewScript::onFrame();
    // Before the battle begins playerCount is normally still 0, which decide() would take as a
    // defeat.
    if (!isStartFight || isOver) return;
    const army::Outcome o = army::decide(playerCount, enemyCount);
    if (o == army::Outcome::Undecided) return;
    D::DispatchEvent("MSG_FISH_BOSS_ISFIGHTINGOVER");
    // The counts stay as they are after the decision, so without this flag the end would be
    // announced again on the next frame.
    isOver = true;
    kestle::Log::info(std::string("army: the battle is ") + (o == army::Outcome::Lost ? "lost" : "won"));
    if (o == army::Outcome::Lost) doFaild();
    else doSuccess();
}

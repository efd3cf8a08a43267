// playerHoleRealScript: start and removal, the stage machines, the light and mode
// bodies, the boss-mode magnet and ring, the per-frame aiming and the 0.1 s loop that
// decides which guide arrows show.
#include "gameplay/hole/playerHoleRealScript.h"

#include "gameplay/ObjectHelpers.h"
#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/ProgressUnlockScript.h"
#include "gameplay/joystick/JoyStick.h"
#include "gameplay/money/MoneyMachineScript.h"
#include "gameplay/props/CleanerBeibaoHolderScript.h"
#include "gameplay/props/CleanerEatHolderScript.h"
#include "gameplay/props/NextWordScript.h"
#include "gameplay/stage/LevelViewScript.h"
#include "gameplay/stage/ModeIds.h"

#include "progress/ItemChangeEvent.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cmath>

namespace {

// Modes whose upgrades are not bought at an upgrade machine: no upgrade arrow.
bool isNoUpgradeArrowMode(int m) {
    switch (m) {
    case 11: case 12: case 13: case 14: case 15: case 18: case 19: case 20: case 22: case 24: case 26: case 28:
        return true;
    default:
        return false;
    }
}

using gameplay::show;

bool shown(const kestle::Handle<kestle::GameObject>& h) {
    auto* o = h.get();
    return o && o->activeSelf();
}

// Turns `arrow` toward (target x, its own height, target z).
void aim(kestle::GameObject& arrow, const glm::vec3& target) {
    auto& t = arrow.transform();
    t.lookAt({target.x, t.position().y, target.z});
}

// The first active component T among the descendants of `root`.
template <class T>
T* firstActive(kestle::GameObject& root) {
    // The enabled state is tested as well, so a component switched off on an active object is
    // passed over.
    for (auto* c : root.getComponentsInChildren<T>(false))
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// The first active descendant named `name` (the root itself excluded).
kestle::GameObject* firstActiveNamed(kestle::GameObject& root, std::string_view name) {
    for (const auto& ch : root.children()) {
        // A skipped child takes its whole subtree with it. The search is depth first, so a match
        // deep under an earlier sibling wins over a later sibling.
        if (ch->isDestroyed() || !ch->activeSelf()) continue;
        if (ch->name() == name) return ch.get();
        if (auto* found = firstActiveNamed(*ch, name)) return found;
    }
    return nullptr;
}

float wrapDegrees(float a) {
    // fmod keeps the sign of its input, so negatives need the extra turn: -90 becomes 270, and 450
    // becomes 90.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

} // namespace

std::string playerHoleRealScript::effectAddress(const std::string& name) { return "Assets/Game/res/effect/" + name; }

void playerHoleRealScript::onBegin() {
    refreshUsingSkin();
    refreshStageMachine();
    adaptHolePointLight(-1);
    // A second pass after 2 s takes up whatever level and mode hold by then.
    later(2.0f, [](playerHoleRealScript& h) { h.adaptHolePointLight(-1); });
    QKEventDispatcher::RegisterEvent("MSG_HOLE_SCALE_LEVEL_UPGRADE_SUC", this,
                                     [this](const std::any&) { onMsgHoleScaleLevelUpgradeSuc(); });
    registerMessages();
    registerLookMessages();
    kestle::Handle<playerHoleRealScript> self(this);
    // The timer is kept so that onRemoved can stop it, and the callback goes through a handle, so
    // a tick without a living hole does nothing.
    loopTimer_ = Timer::callLoop(0.1f, [self] {
        if (auto* h = self.get()) h->onTimerLoop();
    }, Timer::Owner(&gameObject()));
}

// Runs fn once after the delay, and only if the hole still exists. Each timer is kept in timers_
// so that onRemoved can stop those still waiting.
void playerHoleRealScript::later(float seconds, std::function<void(playerHoleRealScript&)> fn) {
    // Finished timers are cleared out at each call, or the list would grow for as long as the hole
    // lives.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.isRunning(); }),
                  timers_.end());
    kestle::Handle<playerHoleRealScript> self(this);
    timers_.push_back(Timer::callLater(seconds, [self, fn = std::move(fn)] {
        if (auto* h = self.get()) fn(*h);
    }, Timer::Owner(&gameObject())));
}

// Timers are stopped first, then the sequences and body tweens are ended, and only then is the
// skin given up, so no delayed step acts on a hole being taken apart.
void playerHoleRealScript::onRemoved() {
    loopTimer_.stop();
    timerHideFire.stop();
    for (auto& t : timers_) t.stop();
    timers_.clear();
    if (seqUFOObject) seqUFOObject->kill();
    seqUFOObject.reset();
    if (seqHoleObject) seqHoleObject->kill();
    seqHoleObject.reset();
    for (auto* h : {&holeObject, &cleanerObject, &tornadoObject, &tornadoTooHeavyObject, &ufoObject})
        if (auto* o = h->get()) tween::kill(o->transform());
    cleanSkin(); // the model outlives the hole, in its pool
}

// --- stage machines, light and bodies ------------------------------------------------------

void playerHoleRealScript::refreshStageMachine() {
    // The level view is looked for from the hole's parent down, since it is not one of the hole's
    // own descendants.
    auto* parent = gameObject().parent();
    auto* view = parent ? firstActive<LevelViewScript>(*parent) : nullptr;
    if (!view) return; // keep what was found before
    auto& v = view->gameObject();
    // Once a view is found, all three handles are replaced, even by empty ones, so machines of an
    // earlier stage are not kept.
    currMoneyMachineScript = kestle::Handle<MoneyMachineScript>(firstActive<MoneyMachineScript>(v));
    currUpgradeMachineScript = kestle::Handle<kestle::GameObject>(firstActiveNamed(v, "UpgradeArea"));
    currNextWordScript = kestle::Handle<NextWordScript>(v.getComponentInChildren<NextWordScript>(true));
}

// Sets the light's range from the level's row and picks the visible body from the mode. A negative
// forceLv means the current real level. Without a light object it returns at once, so the bodies
// are left alone too.
void playerHoleRealScript::adaptHolePointLight(int forceLv) {
    auto* light = holePointLightObject.get();
    if (!light) return;
    const int level = forceLv < 0 ? mgrGame::getHoleRealScaleLevel() : forceLv;
    // A level without a row keeps the range set before.
    if (auto row = db::hole_scale_db(std::to_string(level))) light->range = row->pointLightRange;
    const int m = mgrGame::usingModeId;
    show(cleanerObject, m == 7);
    // The plain hole gives way to the cleaner in mode 7, the saucer in mode 19 and the tornado,
    // whose own body follows bTornado and not the mode.
    show(holeObject, m != 6 && m != 7 && m != 19 && !bTornado);
    show(tornadoObject, bTornado);
    show(currUsingSkinObject, m != 19);
    show(ufoObject, m == 19);
    show(shaderHole, m != 19);
    show(holeCollider, m != 19);
    if (bTornado && !eatedObjectList.empty()) {
        // Dividing by the hole's x scale cancels the growth an object under the hole would take
        // from it: an original scale of 1 in a hole of scale 2 becomes 0.5. A scale of 0 is
        // skipped to avoid dividing by it.
        const float s = transform().localScale().x;
        if (s != 0)
            for (const auto& h : eatedObjectList)
                if (auto* e = h.get()) e->transform().setLocalScale(e->originLocalScale / s);
    }
}

// Brings hit checks and bodies in line with the mode in use; a negative mode id changes nothing.
void playerHoleRealScript::adaptMode() {
    const int m = mgrGame::usingModeId;
    if (m < 0) return;
    const bool tornado = m == 6, cleaner = m == 7, ufo = m == 19;
    show(hitCheckActiveRigidCheckObject, !tornado && !cleaner && !ufo);
    show(hitCheckTornadoRigidCheckObject, tornado);
    show(hitCheckCleanerRigidCheckObject, cleaner);
    if (ufo) show(hitCheckUFORigidCheckObject, true); // other modes leave the saucer check as it is
    // All three are told on or off each time, so a switch from mode 6 to 7 ends the tornado as
    // well as starting the cleaner.
    changeTornadoStatus(tornado);
    changeCleanerStatus(cleaner);
    changeUFOStatus(ufo);
    if (!tornado && !cleaner && !ufo) adaptHoleColorWithSkin();
}

// Swells the cleaner's bag with its load, in mode 7 only. A bag on the worn skin is preferred to
// the one on the cleaner's own body.
void playerHoleRealScript::adaptCleanBeibao() {
    if (mgrGame::usingModeId != 7) return;
    CleanerBeibaoHolderScript* bag = nullptr;
    if (auto* model = currUsingSkinObject.get()) bag = model->getComponentInChildren<CleanerBeibaoHolderScript>(true);
    if (!bag)
        if (auto* own = cleanerOwnSkinObject.get()) bag = own->getComponentInChildren<CleanerBeibaoHolderScript>(true);
    if (!bag) return;
    const float capacity = mgrGame::getHoleCapaticty();
    // A capacity of 0 or less counts as an empty bag instead of dividing by it.
    const float fill = capacity > 0 ? static_cast<float>(eatedObjectList.size()) / capacity : 0.0f;
    // 30 objects in a capacity of 60 give a scale of 1.5, and a full bag gives 2 unless maxScale
    // is lower. The inner max keeps the upper bound from falling below 1, which std::clamp does
    // not allow.
    const float s = std::clamp(fill + 1.0f, 1.0f, std::max(1.0f, bag->maxScale));
    auto& t = bag->transform();
    if (t.localScale().x != s) t.setLocalScale(glm::vec3(s));
}

// Puts the first child of the cleaner's hit check directly under or over the eat holder, at world
// height 0. If either is missing the check stays where it is.
void playerHoleRealScript::alignCleanerCheck() {
    auto* check = hitCheckCleanerRigidCheckObject.get();
    if (!check || check->childCount() == 0) return;
    auto* holder = gameObject().getComponentInChildren<CleanerEatHolderScript>(true);
    if (!holder) return;
    const glm::vec3 p = holder->transform().position();
    check->child(0)->transform().setPosition({p.x, 0, p.z});
}

// --- magnet, ring and arrows ---------------------------------------------------------------

std::optional<float> playerHoleRealScript::attractRadius(int mode, int level, float holeScale, int magnetAmount) {
    if (!gameplay::isBossMode(mode)) return std::nullopt;
    // A non-zero amount holds the radius at its base; the wider values below apply only when the
    // amount is 0.
    if (magnetAmount != 0) return 1.2f;
    // In these two modes the radius follows the scale itself: a scale of 2 gives (2 + 1.2) x 0.5 =
    // 1.6.
    if (mode == 26 || mode == 28) return (holeScale + 1.2f) * 0.5f;
    // The division is between integers, so the radius grows by 1 every third level: levels 0 to 2
    // give 1.2, 3 to 5 give 2.2, and 7 gives 3.2.
    return static_cast<float>(level / 3) + 1.2f;
}

void playerHoleRealScript::onPhysicsStep() {
    const int m = mgrGame::usingModeId;
    if (!gameplay::isBossMode(m)) {
        // Leaving the boss modes ends the attraction, but the capsule keeps the last radius it was
        // given.
        isAttract = false;
        return;
    }
    // Read without the regeneration refresh: this runs every physics step.
    const int amount = mItem::Inst ? mItem::Inst->getItemAmount("830", true) : 1;
    isAttract = amount == 0;
    auto* holder = ActiveRigidCheckObject.get();
    auto* capsule = holder ? holder->getComponent<kestle::CapsuleCollider>() : nullptr;
    if (!capsule) return;
    // Reading the optional directly relies on the boss-mode test above, because attractRadius
    // gives no value only outside those modes.
    const float r = *attractRadius(m, mgrGame::getHoleRealScaleLevel(), mgrGame::getHoleScale(), amount);
    if (capsule->radius() != r) capsule->setRadius(r);
}

void playerHoleRealScript::onFrame() {
    // Capped at one second, so a long stall turns the saucer by 300 degrees at most.
    const float dt = std::min(1.0f, kestle::Time::deltaTime());
    if (bUFO)
        if (auto* u = ufoObject.get()) {
            const float y = u->transform().localEulerAngles().y;
            u->transform().setLocalEulerAngles({0, y + 300.0f * dt, 0});
        }
    if (bTornado)
        if (auto* t = tornadoObject.get()) {
            const float y = t->transform().localEulerAngles().y;
            t->transform().setLocalEulerAngles({0, y + mgrGame::getHoleScaleTornadoRot() * dt, 0});
        }
    // An automatic move hides the arrows every frame and skips the rest, so neither stick facing
    // nor boss progress advances until onMsgCompleteMoveToNext lowers the flag.
    if (bAutoMoving) {
        show(upgradeIndicatorObject, false);
        show(moneyIndicatorObject, false);
        bCanShowNextIndicator = false;
        show(nextIndicatorObject, false);
        return;
    }
    updateArrows();
    updateJoystickFacing();
    updateBossProgress();
}

// Aims the arrows each frame. Showing the upgrade and money arrows is left to onTimerLoop, while
// the next arrow is both shown and aimed here.
void playerHoleRealScript::updateArrows() {
    if (auto* arrow = upgradeIndicatorObject.get(); arrow && arrow->activeSelf())
        if (auto* machine = currUpgradeMachineScript.get(); machine && !bUpgradeMachineHited && bShowUpgradeOnce)
            aim(*arrow, machine->transform().position());
    if (auto* arrow = moneyIndicatorObject.get(); arrow && arrow->activeSelf())
        if (auto* machine = currMoneyMachineScript.get(); machine && !bMoneyMachineHited)
            aim(*arrow, machine->transform().position());
    auto* next = nextIndicatorObject.get();
    if (!next) return;
    // A full hole is led to the money machine first, so the next arrow gives way to the money
    // arrow that onTimerLoop shows.
    if (bFullCapacity) {
        next->setActive(false);
        return;
    }
    auto* word = currNextWordScript.get();
    if (!bCanShowNextIndicator || !word || shown(moneyIndicatorObject)) return;
    const glm::vec3 d = word->transform().position() - transform().position();
    // Compares squared lengths, so 36 stands for a distance of 6; closer than that the arrow is
    // hidden.
    const bool far = glm::dot(d, d) > 36.0f;
    if (next->activeSelf() != far) next->setActive(far);
    if (far) aim(*next, word->transform().position());
}

bool playerHoleRealScript::skinAllowsRotation() const {
    // No skin, or a skin without a row, may turn; only a row that sets bDisableRotate prevents it.
    if (modelSkinId_ == 0) return true;
    auto row = db::skin_template_db(std::to_string(modelSkinId_));
    return !row || !row->bDisableRotate;
}

void playerHoleRealScript::updateJoystickFacing() {
    // Without a stick direction nothing is written, so the bodies keep their last heading.
    if (!JoyStick::activeDir) return;
    const float a = wrapDegrees(JoyStick::angle);
    auto* check = hitCheckCleanerRigidCheckObject.get();
    const bool checkShown = check && check->activeSelf();
    if (checkShown) {
        const glm::vec3 e = check->transform().eulerAngles();
        check->transform().setEulerAngles({e.x, a, e.z});
        if (auto* body = cleanerObject.get()) body->transform().setEulerAngles({e.x, a, e.z});
    }
    auto* model = currUsingSkinObject.get();
    if (!model || !skinAllowsRotation()) return;
    auto& t = model->transform();
    if (checkShown) {
        // The model takes the check's whole rotation, set just above, so the two cannot drift
        // apart.
        t.setRotation(check->transform().rotation());
        return;
    }
    const glm::vec3 e = t.eulerAngles();
    // Both angles lie between 0 and 360, so nearly equal headings can differ by almost 360:
    // 359.9995 against 0 is the same direction. The second test below catches that case, and an
    // unchanged heading is not written again.
    const float diff = std::fabs(wrapDegrees(e.y) - a);
    if (diff > 1e-3f && std::fabs(diff - 360.0f) > 1e-3f) t.setEulerAngles({e.x, a, e.z});
}

void playerHoleRealScript::updateBossProgress() {
    const int m = mgrGame::usingModeId;
    if (!gameplay::isBossMode(m)) return;
    const int level = mgrGame::getHoleRealScaleLevel();
    // The requirement is read from the row of the level after the current one; without such a row
    // the ring is left as it is.
    auto row = db::hole_scale_db(std::to_string(level + 1));
    if (!row) return;
    // A row without a requirement is the last level to buy: neither a full ring nor an
    // endless staged level-up every frame.
    const int need = row->fishBossUpgradeNeedExp;
    if (need <= 0) return;
    // Mode 22 counts points double: 40 points against a need of 100 fill the ring to 0.8.
    const int points = checkCurrStageMoney() * (m == 22 ? 2 : 1);
    if (auto* ring = scriptProgressUnlock.get())
        ring->setProgress(std::clamp(static_cast<float>(points) / static_cast<float>(need), 0.0f, 1.0f));
    if (points >= need) {
        // The list is emptied before the level is staged, and at most one level is added in a
        // frame.
        fishBossEateObject.clear();
        mgrGame::addFishBossStagingAppendHoleScaleLevel(1);
    }
}

// Decides ten times a second which guide arrow shows. The next arrow outranks the other two, then
// the upgrade arrow is judged by price and the money arrow by a full hole.
void playerHoleRealScript::onTimerLoop() {
    if (bAutoMoving) return;
    if (shown(nextIndicatorObject)) {
        show(upgradeIndicatorObject, false);
        show(moneyIndicatorObject, false);
        bShowUpgradeOnce = false;
        return;
    }
    const int m = mgrGame::usingModeId;
    if (bCanShowNextIndicator) {
        show(upgradeIndicatorObject, false);
        bShowUpgradeOnce = false;
    } else {
        bool affordable = false;
        if (auto price = mgrGame::getItemMoneyPriceByStageAndItemType(mgrGame::getShowingStageId(0), 1, 1)) {
            auto check = [&](const auto& row) {
                // Skips a missing row, as when no higher level exists, and skips further price
                // work once one upgrade is affordable. The lambda is generic because the three
                // tables have their own row types.
                if (!row || affordable) return;
                const int ratio = mgrGame::getUpgradeRatio(Tools::safeParseInt(row->id, 0));
                const ItemMoney cost = mgrGame::adaptItemMoneyPrice(price->pirce * static_cast<float>(ratio), price->unit);
                affordable = mgrGame::isPlayerItemMoneyEnough(cost);
            };
            // One affordable next level of speed, capacity or scale is enough for the arrow.
            check(db::hole_speed_db(std::to_string(mgrGame::getHoleRealSpeedLevel() + 1)));
            check(db::hole_capacity_db(std::to_string(mgrGame::getHoleRealCapatictyLevel() + 1)));
            check(db::hole_scale_db(std::to_string(mgrGame::getHoleRealScaleLevel() + 1)));
        }
        const bool want = affordable && !bUpgradeMachineHited && bShowUpgradeOnce;
        if (shown(upgradeIndicatorObject) != want) show(upgradeIndicatorObject, want);
        // Comes after the general rule so that it overrides it: in these modes the arrow ends each
        // tick hidden even when an upgrade is affordable.
        if (isNoUpgradeArrowMode(m)) show(upgradeIndicatorObject, false);
        // Touching the machine uses up the showing; the arrow stays away until bShowUpgradeOnce is
        // raised again.
        if (bUpgradeMachineHited) bShowUpgradeOnce = false;
    }
    const bool wantMoney = bFullCapacity && !bMoneyMachineHited;
    if (shown(moneyIndicatorObject) != wantMoney) show(moneyIndicatorObject, wantMoney);
    if (m == 30) show(moneyIndicatorObject, false);
    // With the money machine touched and the hole no longer full, the bag is fitted again to what
    // is left in the eaten list.
    if (!bFullCapacity && bMoneyMachineHited) adaptCleanBeibao();
}

void playerHoleRealScript::changeNextIndicateState(bool showIt, bool force) {
    // Without force only the permission changes, and updateArrows acts on it by distance in a
    // later frame.
    bCanShowNextIndicator = showIt;
    if (force) show(nextIndicatorObject, showIt);
}

float playerHoleRealScript::moneyRatio(const ItemMoney& money, const ItemMoney& cost) {
    // A price of zero or less counts as fully covered, which also keeps the division below from
    // meeting a zero.
    if (cost.pirce <= 0) return 1.0f;
    const int steps = mgrGame::getMoneyUnitIndex(money.unit) - mgrGame::getMoneyUnitIndex(cost.unit);
    if (steps > 3 || steps < -3) return 0.0f;
    // Each unit step is worth a factor of 1000: 5 of the next unit up against a cost of 10000
    // gives 5 x 1000 / 10000 = 0.5.
    const float r = money.pirce * std::pow(1000.0f, float(steps)) / cost.pirce;
    return std::clamp(r, 0.0f, 1.0f);
}

void playerHoleRealScript::fishBossLevelRadiusup() {
    if (!mgrGame::isFishBossFamilyMode(mgrGame::usingModeId)) return;
    const auto price = mgrGame::getItemMoneyPriceByStageAndItemType(mgrGame::getShowingStageId(), 1, 1);
    if (!price) return;
    const int level = mgrGame::getHoleScaleLevel();
    const ItemMoney cost = mgrGame::adaptItemMoneyPrice(price->pirce * float(mgrGame::getUpgradeRatio(level + 1)), price->unit);
    // Read once ahead of the purchase, so the test and the ring below both use the balance from
    // before the cost is taken.
    const ItemMoney before = mgrGame::getPlayerItemMoney();
    if (mgrGame::isFirstItemMoneyBigger(before, cost)) {
        mgrGame::upgradeHoleScaleLevel(false, 1);
        mgrGame::subPlayerMoney(cost);
    }
    auto* ring = scriptProgressUnlock.get();
    // A ring hidden in the hierarchy is not updated and keeps its earlier fill.
    if (ring && ring->gameObject().activeInHierarchy()) ring->setProgress(moneyRatio(before, cost));
}

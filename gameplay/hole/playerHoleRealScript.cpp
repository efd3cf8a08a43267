/*
 * Keeps the hole's load and stage progress, and animates the doors that close when it is full.
 * Swallowed objects sit in eatedObjectList in the order they arrived, and the removal methods take
 * them from either end. fishBossEateObject is a second record that those removals leave untouched.
 * Progress is currStageEatedCount measured against the total given to setStageTotalEatedCount,
 * which should be called at the start of a stage because it also resets the count. bFullCapacity
 * remembers the last full state, so the doors move only when it changes.
 */
#include "gameplay/hole/playerHoleRealScript.h"

#include "gameplay/eat/EatableObjectScript.h"
#include "gameplay/hole/ProgressUnlockScript.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"

#include <algorithm>

// The strings are the names under which the component registry knows these members; changing one
// changes the registered name even if the member stays as it is. The door and tip code tests its
// objects before use, so one left unset is simply skipped.
KESTLE_COMPONENT(playerHoleRealScript) {
    c.field("leftFullDoorObject", &playerHoleRealScript::leftFullDoorObject);
    c.field("rightFullDoorObject", &playerHoleRealScript::rightFullDoorObject);
    c.field("fullObjectContainer", &playerHoleRealScript::fullObjectContainer);
    c.field("holeObject", &playerHoleRealScript::holeObject);
    c.field("waterHoleObject", &playerHoleRealScript::waterHoleObject);
    c.field("tornadoObject", &playerHoleRealScript::tornadoObject);
    c.field("tornadoTooHeavyObject", &playerHoleRealScript::tornadoTooHeavyObject);
    c.field("cleanerObject", &playerHoleRealScript::cleanerObject);
    c.field("donutFireObject", &playerHoleRealScript::donutFireObject);
    c.field("donutSmokeObject", &playerHoleRealScript::donutSmokeObject);
    c.field("moneyAddTextObject", &playerHoleRealScript::moneyAddTextObject);
    c.field("UFOOwnSkinObject", &playerHoleRealScript::UFOOwnSkinObject);
    c.field("holePointLightObject", &playerHoleRealScript::holePointLightObject);
    c.field("moneyIndicatorObject", &playerHoleRealScript::moneyIndicatorObject);
    c.field("upgradeIndicatorObject", &playerHoleRealScript::upgradeIndicatorObject);
    c.field("nextIndicatorObject", &playerHoleRealScript::nextIndicatorObject);
    c.field("holeCoverObject", &playerHoleRealScript::holeCoverObject);
    c.field("tornadoOwnSkinObject", &playerHoleRealScript::tornadoOwnSkinObject);
    c.field("cleanerOwnSkinObject", &playerHoleRealScript::cleanerOwnSkinObject);
    c.field("hitCheckActiveRigidCheckObject", &playerHoleRealScript::hitCheckActiveRigidCheckObject);
    c.field("hitCheckTornadoRigidCheckObject", &playerHoleRealScript::hitCheckTornadoRigidCheckObject);
    c.field("hitCheckCleanerRigidCheckObject", &playerHoleRealScript::hitCheckCleanerRigidCheckObject);
    c.field("hitCheckUFORigidCheckObject", &playerHoleRealScript::hitCheckUFORigidCheckObject);
    c.field("smallManRigidCheckObject", &playerHoleRealScript::smallManRigidCheckObject);
    c.field("smallManXiFuRigidCheckObject", &playerHoleRealScript::smallManXiFuRigidCheckObject);
    c.field("ufoObject", &playerHoleRealScript::ufoObject);
    c.field("ufoBombEffHolder", &playerHoleRealScript::ufoBombEffHolder);
    c.field("shaderHole", &playerHoleRealScript::shaderHole);
    c.field("holeCollider", &playerHoleRealScript::holeCollider);
    c.field("scriptProgressUnlock", &playerHoleRealScript::scriptProgressUnlock);
    c.field("ActiveRigidCheckObject", &playerHoleRealScript::ActiveRigidCheckObject);
    c.field("countDownTimeObj", &playerHoleRealScript::countDownTimeObj);
}

// Removes handles whose object no longer exists. The remaining entries keep their order, on which
// taking the newest or the oldest object depends.
void playerHoleRealScript::dropGone(std::vector<kestle::Handle<EatableObjectScript>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h; }), list.end());
}

void playerHoleRealScript::setStageTotalEatedCount(int value) {
    // Totals below 2, including 0 and negative values, become 1, so getEatedPercent does not
    // divide by zero.
    currStageTotalEatedCount = value < 2 ? 1.0f : static_cast<float>(value);
    currStageEatedCount = 0;
}

float playerHoleRealScript::getEatedPercent() const {
    // 30 eaten of 120 gives 25. Eating beyond the total, say 150 of 120, would give 125 and is
    // held at 100.
    return std::clamp(currStageEatedCount / currStageTotalEatedCount * 100.0f, 0.0f, 100.0f);
}

// Being const, it cannot drop gone handles as the removal methods do, so it skips them while
// counting.
int playerHoleRealScript::getEatedObjectCountByType(int eatType) const {
    int n = 0;
    for (const auto& h : eatedObjectList)
        if (auto* e = h.get(); e && e->iEatType == eatType) ++n;
    return n;
}

// Takes out the most recently swallowed object of the type, or returns null when there is none.
// The object is not destroyed, only removed from the load. Gone handles are dropped first, which
// is why the loop reads iEatType without a null check.
EatableObjectScript* playerHoleRealScript::tryRemoveOneEatedObjectByType(int eatType) {
    dropGone(eatedObjectList);
    for (auto it = eatedObjectList.rbegin(); it != eatedObjectList.rend(); ++it)
        if (auto* e = it->get(); e->iEatType == eatType) {
            // erase needs a forward iterator, and base() of a reverse iterator points one element
            // further on. In A, B, C with it at B, it.base() is C, while std::next(it).base() is
            // B.
            eatedObjectList.erase(std::next(it).base());
            return e;
        }
    return nullptr;
}

// Takes the oldest object, the opposite end from the removal by type. The full state is not
// recomputed here; that is left to adaptHoleCapacity.
EatableObjectScript* playerHoleRealScript::tryRemoveOneEatedObject() {
    dropGone(eatedObjectList);
    if (eatedObjectList.empty()) return nullptr;
    auto* e = eatedObjectList.front().get();
    eatedObjectList.erase(eatedObjectList.begin());
    return e;
}

// Sums eat types, not prices, over fishBossEateObject. Objects already taken out of
// eatedObjectList therefore still count as long as they exist.
int playerHoleRealScript::checkCurrStageMoney() const {
    int sum = 0;
    for (const auto& h : fishBossEateObject)
        if (auto* e = h.get()) sum += e->iEatType;
    return sum;
}

// Destroys the current load but leaves the progress count, the fire and smoke, and the entries of
// fishBossEateObject in place.
void playerHoleRealScript::onlyCleanEatedObjecgtList() {
    for (const auto& h : eatedObjectList)
        if (auto* e = h.get()) kestle::destroy(e->gameObjectPtr());
    eatedObjectList.clear();
}

// Acts on a change only. adaptHoleCapacity calls this after each swallow that adds to the load,
// and without the comparison a full hole would restart its door and rim animation each time.
void playerHoleRealScript::changeHoleCapacityFullStatus(bool full) {
    if (full && !bFullCapacity) closePlayerHole();
    else if (!full && bFullCapacity) openPlayerHole();
    bFullCapacity = full;
}

namespace {
void stopTweens(kestle::GameObject* o) {
    if (o) tween::kill(o->transform());
}
} // namespace

// Slides both doors to the centre within 0.1 s and lets the rim pulse for as long as the hole is
// full.
void playerHoleRealScript::closePlayerHole() {
    auto* left = leftFullDoorObject.get();
    auto* right = rightFullDoorObject.get();
    if (auto* c = fullObjectContainer.get()) c->setActive(true);
    if (left) left->setActive(true);
    if (right) right->setActive(true);
    // An opening move may still be running. If it went on, its completion would drop the closed
    // doors to y -100.
    stopTweens(left);
    stopTweens(right);
    if (seqHoleObject) seqHoleObject->kill();
    seqHoleObject.reset();
    if (left) tween::localMove(left->transform(), {0, 0, 0}, 0.1f);
    if (right) tween::localMove(right->transform(), {0, 0, 0}, 0.1f);
    if (auto* rim = holeObject.get()) {
        auto& t = rim->transform();
        // One pulse lasts 0.3 + 0.5 + 0.3 = 1.1 s and ends at scale 1, so the loop repeats without
        // a jump. It is kept in seqHoleObject so that the next open or close can kill it.
        seqHoleObject = tween::sequence();
        seqHoleObject->append(tween::scale(t, {1.1f, 1, 1.1f}, 0.3f)->setEase(tween::Ease::Linear))
            ->append(tween::scale(t, {0.9f, 1, 0.9f}, 0.5f)->setEase(tween::Ease::Linear))
            ->append(tween::scale(t, {1, 1, 1}, 0.3f)->setEase(tween::Ease::Linear));
        seqHoleObject->setTarget(kestle::Handle<kestle::Object>(&t));
        seqHoleObject->setLoops(-1);
    }
}

// Reverses closePlayerHole: ends the pulse, hides the container and moves the doors apart.
void playerHoleRealScript::openPlayerHole() {
    auto* left = leftFullDoorObject.get();
    auto* right = rightFullDoorObject.get();
    stopTweens(left);
    stopTweens(right);
    if (seqHoleObject) seqHoleObject->kill();
    seqHoleObject.reset();
    if (auto* c = fullObjectContainer.get()) c->setActive(false);
    auto park = [](kestle::GameObject* door, float x) {
        if (!door) return;
        // The door can be destroyed during the 0.1 s move, so the callback asks the handle again
        // instead of keeping the raw pointer.
        kestle::Handle<kestle::GameObject> h(door);
        tween::localMove(door->transform(), {x, 0, 0}, 0.1f)->onComplete([h] {
            if (auto* d = h.get()) d->transform().setLocalPosition({0.01f, -100, 0});
        });
    };
    park(left, 0.01f);
    park(right, -0.01f);
    // The killed pulse may have left the rim anywhere between 0.9 and 1.1, so it is eased back to
    // its normal size.
    if (auto* rim = holeObject.get()) tween::scale(rim->transform(), {1, 1, 1}, 0.1f)->setEase(tween::Ease::Linear);
}

// Shows the tip, pulses it twice and hides it again. One pulse takes 0.2 + 0.4 + 0.2 = 0.8 s, so
// the tip stays for about 1.6 s.
void playerHoleRealScript::showTornadoNotEnoughtTip() {
    auto* tip = tornadoTooHeavyObject.get();
    // The active flag doubles as the running mark: calls made while the tip is visible are
    // ignored, so pulses do not stack on the same transform.
    if (!tip || tip->activeSelf()) return;
    tip->setActive(true);
    auto& t = tip->transform();
    kestle::Handle<kestle::GameObject> h(tip);
    auto seq = tween::sequence();
    seq->append(tween::scale(t, 1.1f, 0.2f)->setEase(tween::Ease::Linear))
        ->append(tween::scale(t, 0.9f, 0.4f)->setEase(tween::Ease::Linear))
        ->append(tween::scale(t, 1.0f, 0.2f)->setEase(tween::Ease::Linear));
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
    seq->setLoops(2);
    // Hiding the tip also lifts the guard at the top, so the next call can show it again.
    seq->onComplete([h] {
        if (auto* o = h.get()) o->setActive(false);
    });
}

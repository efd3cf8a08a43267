/*
 * Places the hole, fills the field with men and recycles the swallowed ones. adaptHolePosAndCamera
 * moves the hole first and has spawnAfterStart called a moment later, as spawn places are measured
 * from the hole. A man is in smallManList while he is on the field; retire moves him to
 * retiredManList, sweepRetired passes him to the shared pool once the hole no longer holds him,
 * and initSmallMan looks there before it builds a new one. onRemoved takes this view's men out of
 * the pool again.
 */
#include "modes/smallman/WalkerFieldView.h"

#include "modes/smallman/FieldRules.h"

#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/eat/BodyStates.h"
#include "gameplay/stage/stageBase.h"

#include "framework/pool/Pool.h"
#include "framework/timer/Timer.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/MeshCollider.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {
constexpr float kSpawnDelay = 0.2f;
constexpr float kRingScale = 0.8f;
} // namespace

glm::vec3 WalkerFieldView::holePosition() const {
    auto* s = stageRef.get();
    auto* hole = s ? s->mainRoleScript.get() : nullptr;
    return hole ? hole->transform().position() : glm::vec3(0.0f);
}

// Without both corner markers, both corners are the hole's own place, so the area has no extent.
walkers::WalkArea WalkerFieldView::fieldArea() const {
    auto* lb = areaLeftBottomHolder.get();
    auto* rt = areaRightTopHolder.get();
    if (!lb || !rt) return walkers::WalkArea::of(holePosition(), holePosition());
    return walkers::WalkArea::of(lb->transform().position(), rt->transform().position());
}

// Draws among the first six start points at most: with nine in the list the last three never come,
// with one it is always that one. The spawn is scheduled even when no point is found, and the
// handle skips it if the view is gone by then.
void WalkerFieldView::adaptHolePosAndCamera() {
    if (holeBornHolderList.empty()) {
        kestle::Log::warning(gameObject().name() + ": no start points for the hole");
    } else {
        // Six points are expected; a shorter list draws from what it has.
        const int last = std::min<int>(5, int(holeBornHolderList.size()) - 1);
        if (auto* p = holeBornHolderList[size_t(Tools::random(0, last))].get()) {
            const glm::vec3 at = p->transform().position();
            if (auto* s = stageRef.get()) {
                if (auto* role = s->mainRole.get()) role->transform().setPosition(at);
                if (auto* cam = s->mainCameraObject.get()) cam->transform().setPosition(at);
            }
        }
    }
    kestle::Handle<WalkerFieldView> self(this);
    Timer::callLater(kSpawnDelay, [self] {
        if (auto* v = self.get()) v->spawnAfterStart();
    }, Timer::Owner(this));
}

// The position has to be set before this call, since the man is turned towards the hole from where
// he stands. An object without a walker is destroyed here, so after a null return the caller must
// not touch it.
WalkerScript* WalkerFieldView::place(kestle::GameObject* obj, int level) {
    auto* man = obj ? obj->getComponent<WalkerScript>() : nullptr;
    if (!man) {
        if (obj) kestle::destroyImmediate(obj);
        kestle::Log::warning(gameObject().name() + ": a walker template has no walker");
        return nullptr;
    }
    man->level = level;
    man->transform().lookAt(holePosition());
    return man;
}

// Levels count from 1, and a lower one uses the first template. A zero position means that none
// was given and is replaced by a place near the hole, so no man can be asked to stand exactly at
// the origin.
WalkerScript* WalkerFieldView::initSmallMan(int level, glm::vec3 position, bool bAutoMove, bool bInitNoMove) {
    const size_t i = size_t(std::max(level, 1) - 1);
    auto* tpl = i < smallManTemplateList.size() ? smallManTemplateList[i].get() : nullptr;
    if (!tpl) {
        kestle::Log::warning(gameObject().name() + ": no walker template of level " + std::to_string(level));
        return nullptr;
    }
    auto* holder = smallManHolder.get() ? smallManHolder.get() : &gameObject();
    auto* obj = takePooled(level);
    if (obj) {
        obj->transform().setLocalScale(tpl->transform().localScale());
    } else {
        obj = kestle::instantiate(*tpl, holder);
    }
    if (position == glm::vec3(0.0f)) position = field::nearHole(holePosition());
    obj->transform().setPosition(position);
    auto* man = place(obj, level);
    if (!man) return nullptr;
    obj->setActive(true);
    // Written whether true or false, because a pooled man still has the flag from his last use.
    man->bInitNoMove = bInitNoMove;
    if (bAutoMove) man->startMove(glm::vec3(0.0f));
    smallManList.emplace_back(man);
    onManSpawned();
    return man;
}

void WalkerFieldView::initHoleRoundSmallMan() {
    auto* ring = smallManRoundHolder.get();
    auto* tpl = smallManTemplateList.empty() ? nullptr : smallManTemplateList[0].get();
    if (!ring || !tpl) return;
    const glm::vec3 hole = holePosition();
    ring->transform().setPosition({hole.x, 0.0f, hole.z - 0.3f});
    for (int i = 0; i < field::kRingCount; ++i) {
        const auto slot = field::ringSlot(i);
        const float s = Tools::randomEnable(50) ? 0.3f : -0.3f;
        // The radius shifts by up to 0.3 either way, which keeps the rings apart: around 1.8, 2.8
        // and 4.0 the men stand within 1.5 to 2.1, 2.5 to 3.1 and 3.7 to 4.3.
        const float r = slot.radius + s * Tools::random();
        const float a = glm::radians(slot.angle);
        auto* obj = kestle::instantiate(*tpl, ring);
        obj->transform().setLocalPosition({r * std::cos(a), 0.0f, r * std::sin(a)});
        // Replaces the template's own scale rather than multiplying it.
        obj->transform().setLocalScale(glm::vec3(kRingScale));
        auto* man = place(obj, Tools::random(1, 3));
        // The ring is built from one template, so if that has no walker the remaining men would
        // fail too.
        if (!man) return;
        obj->setActive(true);
        smallManList.emplace_back(man);
        onManSpawned();
    }
}

// Each point is drawn independently, so two men can get the same one. The last argument sets
// bInitNoMove, which keeps them standing until startAllWalks(true).
void WalkerFieldView::initLevel5SmallManInCourt() {
    if (level5ManBornHolderList.empty()) return;
    for (int i = 0; i < field::kCourtCount; ++i) {
        auto* p = Tools::randomFromArr(level5ManBornHolderList).get();
        if (p) initSmallMan(5, p->transform().position(), false, true);
    }
}

void WalkerFieldView::startAllWalks(bool withStanding) {
    for (auto& h : smallManList)
        if (auto* m = h.get())
            if (withStanding || !m->bInitNoMove) m->startMove(glm::vec3(0.0f));
}

void WalkerFieldView::stopAllWalks() {
    for (auto& h : smallManList)
        if (auto* m = h.get()) m->stopMove();
}

// man must not be null: the handle of a destroyed man also yields null and would match.
bool WalkerFieldView::owns(const WalkerScript* man) const {
    return std::any_of(smallManList.begin(), smallManList.end(), [man](const auto& h) { return h.get() == man; });
}

bool WalkerFieldView::isCurrentView() const {
    auto* s = stageRef.get();
    return s && s->currStageViewObject.get() == &gameObject();
}

int WalkerFieldView::liveManCount() const {
    return int(std::count_if(smallManList.begin(), smallManList.end(), [](const auto& h) { return bool(h.get()); }));
}

bool WalkerFieldView::holeHolds(const WalkerScript* man) const {
    auto* s = stageRef.get();
    auto* hole = s ? s->holeReal() : nullptr;
    if (!hole) return false;
    // Both of the hole's lists: it destroys what either holds when it clears its load.
    auto in = [man](const auto& list) {
        return std::any_of(list.begin(), list.end(), [man](const auto& h) { return h.get() == man; });
    };
    return in(hole->eatedObjectList) || in(hole->fishBossEateObject);
}

// A retired man waits while either of the hole's lists has him, because a man in the pool must not
// be destroyed by the hole. The held set is built once, so the sweep needs one lookup per man.
// Without a hole nobody counts as held, and the men go straight to the pool.
void WalkerFieldView::sweepRetired() {
    if (retiredManList.empty()) return;
    std::unordered_set<const EatableObjectScript*> held;
    if (auto* s = stageRef.get(); s && s->holeReal())
        for (const auto* list : {&s->holeReal()->eatedObjectList, &s->holeReal()->fishBossEateObject})
            for (const auto& h : *list) held.insert(h.get());
    std::erase_if(retiredManList, [&held](const kestle::Handle<WalkerScript>& h) {
        auto* m = h.get();
        if (!m) return true;
        if (held.count(m)) return false;
        Pool::Inst().putByKey(poolKey(m->level),
                              std::static_pointer_cast<kestle::GameObject>(m->gameObject().shared_from_this()));
        return true;
    });
}

kestle::GameObject* WalkerFieldView::takePooled(int level) {
    sweepRetired();
    auto* holder = smallManHolder.get() ? smallManHolder.get() : &gameObject();
    // A candidate that fails the test below is not put back into the pool; the search goes on
    // until one fits or the key has no more.
    while (auto obj = Pool::Inst().getByKey<kestle::GameObject>(poolKey(level))) {
        auto* man = obj->getComponent<WalkerScript>();
        // Only this view's own men, and never one the hole has taken again meanwhile.
        if (!man || obj->parent() != holder || man->level != level || holeHolds(man)) continue;
        // Everything the swallow changed goes back to a standing man on the ground.
        man->stopMove();
        // Tweens still running from the swallow would go on changing the man after he has been
        // placed again.
        tween::kill(man->transform());
        if (man->seqTornadoGuide) man->seqTornadoGuide->kill();
        if (auto* body = man->getComponent<kestle::RigidBody>()) {
            body->setVelocity(glm::vec3(0.0f));
            eat::restBody(*body);
        }
        if (auto* mc = man->getComponent<kestle::MeshCollider>()) mc->setEnabled(true);
        man->bEated = man->bHiting = man->bCheckStop = man->bEntered = false;
        man->currPlayerHoleRealScript = {};
        return obj.get();
    }
    return nullptr;
}

void WalkerFieldView::onRemoved() {
    // The pool keeps no entry of this view's men, which end with it.
    auto* holder = smallManHolder.get() ? smallManHolder.get() : &gameObject();
    for (int level = 1; level <= int(smallManTemplateList.size()); ++level) {
        // Other views can have men under the same key, so theirs are gathered during the clear and
        // put back after it, while this view's are dropped.
        std::vector<std::shared_ptr<kestle::GameObject>> others;
        Pool::Inst().clearByKey<kestle::GameObject>(poolKey(level), [&](std::shared_ptr<kestle::GameObject> o) {
            if (o->parent() != holder) others.push_back(std::move(o));
        });
        for (auto it = others.rbegin(); it != others.rend(); ++it) Pool::Inst().putByKey(poolKey(level), *it);
    }
    retiredManList.clear();
}

// The change of parent also matters for the ring men, who are made under another object:
// takePooled accepts only children of the holder. Dead handles leave the list in the same pass.
// The closing sweep pools the man at once if the hole does not hold him.
void WalkerFieldView::retire(WalkerScript* man) {
    std::erase_if(smallManList, [man](const auto& h) { return !h.get() || h.get() == man; });
    man->stopMove();
    // Kept under the view's holder (so it ends with the view) rather than unparented.
    man->gameObject().setParent(smallManHolder.get() ? smallManHolder.get() : &gameObject());
    man->gameObject().setActive(false);
    retiredManList.emplace_back(man);
    sweepRetired();
}

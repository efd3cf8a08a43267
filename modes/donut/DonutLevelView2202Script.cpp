/*
 * Plays the rabbit QTEs one at a time through a queue. A request enters by doQute, which starts it
 * or parks it; startQte moves the camera and sets timers for the rabbits, and finishQte restores
 * the view, runs the request's follow-up and takes the next from the queue. running_ and shaking_
 * guard the queue, so they must be cleared before runNext is called. Work that happens later holds
 * a handle to the view and checks it, because the view may be gone by then.
 */
#include "modes/donut/DonutLevelView2202Script.h"

#include "gameplay/eat/DonutEatableObjectScript.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/stage/stageBase.h"
#include "modes/donut/DonutLevelView2201Script.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "framework/utils/Tools3D.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/physics/HingeJoint.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(DonutLevelView2202Script) {
    DonutLevelViewScript::describe(c);
    c.field("rabbitContainer1", &DonutLevelView2202Script::rabbitContainer1);
    c.field("rabbitContainer2", &DonutLevelView2202Script::rabbitContainer2);
    c.field("rabbitContainer3", &DonutLevelView2202Script::rabbitContainer3);
    c.field("heartObject", &DonutLevelView2202Script::heartObject);
    c.field("bumpObjectContainer", &DonutLevelView2202Script::bumpObjectContainer);
    c.field("qte1WallContainer", &DonutLevelView2202Script::qte1WallContainer);
    c.field("qte2WallContainer", &DonutLevelView2202Script::qte2WallContainer);
    c.field("qte3WallContainer", &DonutLevelView2202Script::qte3WallContainer);
}

namespace {
// The three bursts of the camera shake: relative moves and their seconds.
constexpr struct {
    glm::vec3 by;
    float seconds;
} kShakeMoves[] = {{{-3, 1, 0}, 0.05f}, {{6, -2, 0}, 0.1f}, {{-6, 0, 0}, 0.1f}, {{3, 1, 0}, 0.05f}};
// The moves of a burst add up to zero (x: -3 + 6 - 6 + 3, y: 1 - 2 + 0 + 1), so the camera ends
// each burst where it began and bursts can follow one another without drift. A burst takes 0.3 s;
// three of them with two gaps take 1 s.
constexpr int kShakeBursts = 3;
constexpr float kShakeGap = 0.05f;
} // namespace

// The executing flag lives on the stage controller, not here, so a view removed in the middle of a
// QTE or shake has to clear it or the stage would go on seeing one in progress.
void DonutLevelView2202Script::onRemoved() {
    for (auto* s : {&cameraSeq_, &shakeSeq_, &bumpSeq_})
        if (*s) (*s)->kill();
    pending_.clear();
    if (running_ || shaking_) setExecuting(false);
}

void DonutLevelView2202Script::setExecuting(bool on) {
    if (auto* stage = stageRef.get()) stage->bQteExecuting = on;
}

void DonutLevelView2202Script::execQte0() {
    if (auto* walls = qte1WallContainer.get()) {
        donut::releaseWalls(walls);
        for (int i = 0; i < walls->childCount(); ++i)
            if (auto* joint = walls->child(i)->getComponent<kestle::HingeJoint>()) {
                joint->connectedBody = {};
                kestle::destroy(joint);
            }
    }
    doQute(rabbitContainer1.get(), 15, 3);
}

void DonutLevelView2202Script::execQte1() { doQute(rabbitContainer2.get(), 80, 16); }

// The shake hangs on the QTE's follow-up, so it is timed from the end of the last rabbit, not from
// the moment this QTE is requested.
void DonutLevelView2202Script::execQte2() {
    donut::releaseWalls(qte3WallContainer.get());
    kestle::Handle<DonutLevelView2202Script> self(this);
    doQute(rabbitContainer3.get(), 90, 18, [self] {
        Timer::callLater(kShakeDelay, [self] {
            if (auto* v = self.get()) v->shakeAndBump();
        }, Timer::Owner(self.get()));
    });
}

// Requests are served in the order they came. The container is kept as a handle because it may
// disappear while its request waits.
void DonutLevelView2202Script::doQute(kestle::GameObject* rabbitContainer, float forward, float up,
                                      std::function<void()> done) {
    Qte q{kestle::Handle<kestle::GameObject>(rabbitContainer), forward, up, std::move(done)};
    auto* stage = stageRef.get();
    if (running_ || shaking_ || (stage && stage->bQteExecuting)) {
        pending_.push_back(std::move(q));
        kestle::Log::info("donut: a QTE waits for the running one");
        return;
    }
    startQte(std::move(q));
}

void DonutLevelView2202Script::startQte(Qte q) {
    auto* stage = stageRef.get();
    auto* cam = stage ? stage->mainCamera() : nullptr;
    auto* hole = currPlayerHoleRealScript.get();
    auto* container = q.container.get();
    if (!cam || !hole || !container) {
        // A skipped QTE still runs its follow-up and hands over to the next, so the shake after
        // the third is not lost and the queue does not stall.
        kestle::Log::warning("donut: a QTE without camera, hole or rabbits, skipped");
        if (q.done) q.done();
        runNext();
        return;
    }
    running_ = true;
    setExecuting(true);
    auto& ct = cam->transform();
    // Only the rotation is remembered; for the position, finishQte relies on adaptCamera, which
    // announces the current step's camera place again.
    const glm::quat remembered = ct.rotation();
    const glm::vec3 p = hole->transform().position();
    // The forward value is a distance backwards along the camera's present view. With the hole at
    // the origin, forward (0,0,1), up (0,1,0) and the first QTE's 15 and 3, the camera goes to
    // (0,3,-15) and looks along (0,-3,15), straight at the hole.
    const glm::vec3 to = p - ct.forward() * q.forward + ct.up() * q.up;
    const glm::quat look = kestle::rotation::look(p - to);
    cameraSeq_ = tween::sequence();
    cameraSeq_->append(tween::move(ct, to, kCameraSeconds))
        ->join(tween::rotate(ct, kestle::rotation::toEuler(look), kCameraSeconds));
    kestle::Handle<DonutLevelView2202Script> self(this);
    cameraSeq_->appendCallback([self, q, remembered, p] {
        auto* v = self.get();
        auto* c = q.container.get();
        if (!v) return;
        const int n = c ? c->childCount() : 0;
        // With no rabbits there would be no last timer to end the QTE, so it is ended here.
        if (n == 0) {
            v->finishQte(q, remembered);
            return;
        }
        // All timers are set in one go, with a handle taken to each rabbit first, so later changes
        // to the container cannot shift the indices. With three rabbits, child 2 gets its heart at
        // 0 s, child 1 at 0.6 s and child 0 at 1.2 s; each is swallowed 0.6 s later, and child 0,
        // the last, ends the QTE at 1.8 s.
        for (int i = n - 1; i >= 0; --i) {
            kestle::Handle<kestle::GameObject> rabbit(c->child(i));
            kestle::Handle<kestle::GameObject> heart;
            if (auto* model = v->heartObject.get()) {
                auto* h = kestle::instantiate(*model, &v->gameObject());
                h->setActive(false);
                h->transform().setPosition({p.x, 0, p.z});
                h->transform().setLocalScale({0, 1, 1});
                heart = kestle::Handle<kestle::GameObject>(h);
            }
            const float showAt = static_cast<float>(n - 1 - i) * kRabbitSeconds;
            const bool last = i == 0;
            Timer::callLater(showAt, [self, rabbit, heart, q, remembered, last] {
                if (auto* h = heart.get()) h->setActive(true);
                Timer::callLater(kRabbitSeconds, [self, rabbit, heart, q, remembered, last] {
                    auto* v2 = self.get();
                    if (!v2) return;
                    if (auto* r = rabbit.get()) {
                        if (auto* d = r->getComponent<DonutEatableObjectScript>()) {
                            d->bEated = true;
                            r->setActive(false);
                            // Listeners receive a std::any, which gives a value back only as the
                            // exact type stored, so the pointer is cast to the base class before
                            // it is sent.
                            QKEventDispatcher::DispatchEvent("MSG_OBJECT_EATED_SUCCESSED", static_cast<EatableObjectScript*>(d));
                        } else {
                            r->setActive(false);
                        }
                    }
                    if (auto* h = heart.get()) h->setActive(false);
                    // This stands outside the rabbit check, so the QTE ends even if the last
                    // rabbit no longer exists.
                    if (last) v2->finishQte(q, remembered);
                }, Timer::Owner(self.get()));
            }, Timer::Owner(v));
        }
    });
}

void DonutLevelView2202Script::finishQte(const Qte& q, glm::quat cameraRotation) {
    adaptCamera();
    if (auto* stage = stageRef.get())
        if (auto* cam = stage->mainCamera()) cam->transform().setRotation(cameraRotation);
    // Cleared before the follow-up and runNext, which would otherwise return at once and leave the
    // queue waiting.
    running_ = false;
    setExecuting(false);
    if (q.done) q.done();
    runNext();
}

void DonutLevelView2202Script::runNext() {
    if (running_ || shaking_ || pending_.empty()) return;
    Qte next = std::move(pending_.front());
    // Popped before the start, because a skipped QTE calls runNext again from inside startQte and
    // must find the following request at the front.
    pending_.pop_front();
    startQte(std::move(next));
}

void DonutLevelView2202Script::shakeAndBump() {
    auto* stage = stageRef.get();
    auto* cam = stage ? stage->mainCamera() : nullptr;
    shaking_ = true;
    setExecuting(true);
    kestle::Handle<DonutLevelView2202Script> self(this);
    auto end = [self] {
        auto* v = self.get();
        if (!v) return;
        v->shaking_ = false;
        // Another QTE may have begun during the delay before the shake; the stage's flag is then
        // left set for it, and its own finish clears it.
        if (!v->running_) v->setExecuting(false);
        v->holeBump();
        v->runNext();
    };
    // Without a camera only the shaking is dropped: the rabbits are still thrown and the queue
    // moves on.
    if (!cam) {
        end();
        return;
    }
    shakeSeq_ = tween::sequence();
    for (int b = 0; b < kShakeBursts; ++b) {
        if (b > 0) shakeSeq_->appendInterval(kShakeGap);
        for (const auto& m : kShakeMoves) shakeSeq_->append(tween::localMove(cam->transform(), m.by, m.seconds)->setRelative(true));
    }
    shakeSeq_->appendCallback(end);
}

// With no swallowed rabbits the method returns before the container's jump, so the objects in it
// are not freed either.
void DonutLevelView2202Script::holeBump() {
    auto* hole = currPlayerHoleRealScript.get();
    if (!hole) return;
    auto rabbits = hole->getRabbitEatedObjecgtList();
    if (!rabbits || rabbits->empty()) {
        kestle::Log::info("donut: no rabbits in the hole, nothing bumped");
        return;
    }
    const glm::vec3 hp = hole->transform().position();
    for (auto* r : *rabbits) {
        // The rabbits were switched off when swallowed, and a kinematic body does not answer to
        // forces, so both states are undone before the upward impulse.
        r->gameObject().setActive(true);
        r->transform().setPosition({hp.x + static_cast<float>(Tools::random(1, 10)), hp.y, hp.z});
        if (auto* body = r->getComponent<kestle::RigidBody>()) {
            body->setUseGravity(true);
            body->setIsKinematic(false);
            body->addForce({0, static_cast<float>(Tools::random(60, 160)), 0}, kestle::ForceMode::Impulse);
        }
    }
    auto* bump = bumpObjectContainer.get();
    if (!bump) return;
    kestle::Log::info("donut: " + std::to_string(rabbits->size()) + " rabbits bumped");
    kestle::Handle<kestle::GameObject> bumpH(bump);
    bumpSeq_ = tween::sequence();
    // The container rises to local height 20 in 0.4 s and drops to 0 in 0.15 s. Its objects turn
    // dynamic only in the callback after that, so they ride along with the jump instead of falling
    // off during it.
    bumpSeq_->append(tween::localMoveY(bump->transform(), 20, 0.4f)->setEase(tween::Ease::OutQuad))
        ->append(tween::localMoveY(bump->transform(), 0, 0.15f)->setEase(tween::Ease::InQuad))
        ->appendCallback([bumpH] {
            auto* b = bumpH.get();
            if (!b) return;
            const int layer = kestle::LayerMask::nameToLayer("Default");
            for (auto* d : Tools3D::findComponents<DonutEatableObjectScript>(&b->transform())) {
                d->gameObject().setLayer(layer);
                d->eatableNeedHoleScaleLevel = 0;
                if (auto* body = d->getComponent<kestle::RigidBody>()) body->setIsKinematic(false);
            }
        });
}

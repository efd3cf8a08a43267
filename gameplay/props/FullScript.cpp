/*
 * Swings two parts on endless tween loops. onBegin stores their local positions, onEnabled
 * schedules startAnimation 0.1 s later, and swing builds each loop by scaling the stored position,
 * so a part resting at local zero does not move.
 */
#include "gameplay/props/FullScript.h"

#include "framework/timer/Timer.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(FullScript) {
    c.field("uObj", &FullScript::uObj);
    c.field("pObj", &FullScript::pObj);
}

void FullScript::onBegin() {
    if (auto* u = uObj.get()) uObjOoriginPos = u->transform().localPosition();
    if (auto* p = pObj.get()) pObjOoriginPos = p->transform().localPosition();
    originsStored_ = true;
}

void FullScript::onEnabled() {
    if (uObjSeq) return;
    kestle::Handle<FullScript> self(this);
    // The object may be gone or already animated by then, so the callback asks the handle and
    // uObjSeq again.
    Timer::callLater(0.1f, [self] {
        if (auto* s = self.get(); s && !s->uObjSeq) s->startAnimation();
    }, Timer::Owner(&gameObject()));
}

namespace {
tween::SequencePtr swing(kestle::Transform& t, glm::vec3 origin, float first, float second) {
    auto seq = tween::sequence();
    seq->append(tween::localMove(t, origin * first, 0.5f)->setEase(tween::Ease::Linear))
        ->append(tween::localMove(t, origin * second, 1.0f)->setEase(tween::Ease::Linear))
        ->append(tween::localMove(t, origin, 0.5f)->setEase(tween::Ease::Linear));
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
    seq->setLoops(-1);
    return seq;
}
} // namespace

void FullScript::startAnimation() {
    // The origins are taken at start; an object enabled before its first frame starts
    // from where it stands.
    if (!originsStored_) onBegin();
    auto* u = uObj.get();
    auto* p = pObj.get();
    if (u) tween::kill(u->transform());
    if (p) tween::kill(p->transform());
    if (u) uObjSeq = swing(u->transform(), uObjOoriginPos, 1.2f, 0.8f);
    if (p) pObjSeq = swing(p->transform(), pObjOoriginPos, 0.8f, 1.2f);
}

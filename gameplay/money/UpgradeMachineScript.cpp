/*
 * Bobs the machine's two parts and reports the hole's coming and going. onBegin gives each part a
 * single rise through startPart, whose callback hands over to an endless loop in startLoop. Both
 * sequences go into listTmpSeq, which onRemoved empties for good, so it also tells late callbacks
 * that the machine is gone.
 */
#include "gameplay/money/UpgradeMachineScript.h"

#include "gameplay/ObjectHelpers.h"
#include "gameplay/hole/playerHoleRealScript.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(UpgradeMachineScript) {
    c.field("uObj", &UpgradeMachineScript::uObj);
    c.field("pObj", &UpgradeMachineScript::pObj);
}

namespace {

using gameplay::isHole;

tween::TweenPtr moveBy(kestle::Transform& t, glm::vec3 by, tween::Ease ease) {
    return tween::localMove(t, by, UpgradeMachineScript::kBobSeconds)->setRelative()->setEase(ease);
}

} // namespace

void UpgradeMachineScript::onBegin() {
    if (auto* u = uObj.get()) startPart(*u, kUOffset, 0);
    // The second part starts 1.0667 s later, two thirds of the 1.6 s loop, so the parts move out
    // of step.
    if (auto* p = pObj.get()) startPart(*p, kPOffset, kSecondPartDelay);
}

void UpgradeMachineScript::startPart(kestle::GameObject& part, glm::vec3 offset, float delay) {
    auto& t = part.transform();
    auto seq = tween::sequence();
    if (delay > 0) seq->appendInterval(delay);
    seq->append(moveBy(t, offset, tween::Ease::OutQuad));
    kestle::Handle<UpgradeMachineScript> self(this);
    kestle::Handle<kestle::GameObject> target(&part);
    seq->appendCallback([self, target, offset] {
        auto* me = self.get();
        if (auto* p = target.get(); me && p) me->startLoop(*p, offset);
    });
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
    if (listTmpSeq) listTmpSeq->push_back(seq);
}

void UpgradeMachineScript::startLoop(kestle::GameObject& part, glm::vec3 offset) {
    // Without this check a rise finishing after onRemoved could start a loop that nobody stops.
    if (isDestroyed() || !listTmpSeq) return;
    auto& t = part.transform();
    auto seq = tween::sequence();
    // The rise left the part at +offset, so it swings down to -offset and back: for a y offset of
    // 0.004, between 0.004 and -0.004 around rest. The two moves cancel out, so repeating them
    // does not drift.
    seq->append(moveBy(t, -2.0f * offset, tween::Ease::InOutQuad))->append(moveBy(t, 2.0f * offset, tween::Ease::InOutQuad));
    seq->setTarget(kestle::Handle<kestle::Object>(&t));
    seq->setLoops(-1);
    listTmpSeq->push_back(seq);
}

void UpgradeMachineScript::onRemoved() {
    if (!listTmpSeq) return;
    for (auto it = listTmpSeq->rbegin(); it != listTmpSeq->rend(); ++it)
        if (*it) (*it)->kill();
    // Reset, not just cleared: the empty optional is what startLoop tests.
    listTmpSeq.reset();
}

void UpgradeMachineScript::onContactBegin(kestle::Collider& other) {
    if (!isHole(other)) return;
    kestle::Log::info("UpgradeMachineScript roleEnter");
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_ENTER_UPGRADE_MACHINE);
}

void UpgradeMachineScript::onContactEnd(kestle::Collider& other) {
    if (!isHole(other)) return;
    kestle::Log::info("UpgradeMachineScript roleOut");
    QKEventDispatcher::DispatchEvent(BASE_MSG::MSG_EXIT_UPGRADE_MACHINE);
}

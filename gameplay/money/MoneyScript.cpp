/*
 * Carries a landed bill from the hole's touch to payment. onContactBegin sets bHiting and
 * fallIntoHole picks the way down: a jump, a pull to the hole's centre or plain gravity. None of
 * these pays by itself; onFrame keeps checking the height through checkPay, and pay then credits
 * the money and returns the bill to the pool. bHiting and bEated are never cleared here, because
 * createMoney puts a new script on a reused bill.
 */
#include "gameplay/money/MoneyScript.h"

#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/money/MoneyMachineScript.h"
#include "gameplay/numbers/WorldTexts.h"
#include "gameplay/stage/PhysicsLayers.h"

#include "progress/ProgressSupport.h"
#include "progress/mgrGame.h"

#include "framework/const/GAME_MODE_TYPE.h"
#include "framework/const/POOL_KEY_TYPE.h"
#include "framework/pool/Pool.h"
#include "framework/timer/Timer.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/tween/TransformTweens.h"

KESTLE_COMPONENT(MoneyScript) {
    // createMoney overwrites this with the stage's own setting when it finds a row for the stage.
    c.field("bTornado", &MoneyScript::bTornado);
}

namespace {
float randomSign() { return Tools::random(0, 1) == 0 ? -1.0f : 1.0f; }
float randomAngle() { return static_cast<float>(Tools::random(0, 360)); }

// shared_from_this requires the object to be owned by a shared_ptr already; the pool receives a
// further owner.
void putInPool(const char* key, kestle::GameObject& obj) {
    Pool::Inst().putByKey(key, std::static_pointer_cast<kestle::GameObject>(obj.shared_from_this()));
}
} // namespace

void MoneyScript::onContactBegin(kestle::Collider& other) {
    // The touching collider belongs to a child of the hole, so the hole itself is looked up
    // through the parent.
    if (other.gameObject().layer() != gameplay::kLayerPlayerMoneyCheck) return;
    auto* holeObj = other.gameObject().parent();
    if (!holeObj || !holeObj->getComponent<playerHoleRealScript>()) return;
    // A bill already falling or paid ignores further touches, so it starts only one fall.
    if (bEated || bHiting) return;
    auto* body = getComponent<kestle::RigidBody>();
    // fallIntoHole uses the body without checking it, so a bill without one is turned away here.
    if (!body) return;
    // A bill in flight (its collider still off) cannot be collected.
    if (auto* box = getComponent<kestle::BoxCollider>(); box && !box->enabled()) return;
    bHiting = true;
    fallIntoHole(*holeObj);
}

void MoneyScript::fallIntoHole(kestle::GameObject& hole) {
    auto& t = transform();
    kestle::Handle<kestle::GameObject> holeH(&hole);
    if (bTornado) {
        kestle::Handle<MoneyScript> self(this);
        // A random delay of up to half a second keeps bills touched together from jumping as one.
        // Bill and hole may both be gone by then, hence the second check.
        Timer::callLater(Tools::random() * 0.5f, [self, holeH] {
            auto* m = self.get();
            auto* h = holeH.get();
            if (!m || !h || m->bEated) return;
            auto& mt = m->transform();
            // Parenting to the hole, with the world pose kept, lets the jump follow a moving hole.
            m->gameObject().setParent(h, true);
            const float x = randomSign() * Tools::random() * 0.5f;
            const float z = randomSign() * Tools::random() * 0.5f;
            const glm::vec3 angles{randomSign() * static_cast<float>(Tools::random(1, 360)),
                                   randomSign() * static_cast<float>(Tools::random(1, 360)),
                                   randomSign() * static_cast<float>(Tools::random(1, 360))};
            // Kept in a member so that pay and onRemoved can stop the jump midway. With the hole
            // at height 0 and scale 1, the target of -5 lies below the pay height, so payment
            // comes before the jump ends.
            m->seqDown = tween::sequence();
            m->seqDown->append(tween::localJump(mt, {x, -5, z}, static_cast<float>(Tools::random(3, 6)), 1, 0.6f))
                ->join(tween::localRotate(mt, angles, 0.6f));
            m->seqDown->setTarget(kestle::Handle<kestle::Object>(&mt));
        }, Timer::Owner(&gameObject()));
        return;
    }
    if (mgrGame::usingModeId == GAME_MODE_TYPE::XiChen) {
        gameObject().setParent(&hole, true);
        auto seq = tween::sequence();
        seq->append(tween::localMove(t, {0, 0, 0}, 0.2f))->join(tween::localRotate(t, {randomAngle(), randomAngle(), randomAngle()}, 0.2f));
        seq->setTarget(kestle::Handle<kestle::Object>(&t));
        kestle::Handle<MoneyScript> self(this);
        seq->onComplete([self] {
            // Reaching the centre may not be low enough to pay, so the bill is dropped to -10 in
            // the hole's frame, where checkPay can pick it up.
            if (auto* m = self.get()) m->transform().setLocalPosition({0, -10, 0});
        });
        return;
    }
    auto* body = getComponent<kestle::RigidBody>();
    body->setIsKinematic(false);
    body->setUseGravity(true);
}

void MoneyScript::onFrame() { checkPay(); }

void MoneyScript::checkPay() {
    if (!bHiting || bEated) return;
    if (!(transform().position().y < kPayHeight)) return;
    pay();
}

void MoneyScript::pay() {
    // Set first, so that nothing called below can lead to a second payment.
    bEated = true;
    mgrGame::addPlayerMoney(currItemMoney);
    mgrGame::playGetMoneySound();
    if (seqDown) seqDown->kill();
    seqDown.reset();
    auto& obj = gameObject();
    // Also stops tweens not held in seqDown, such as the pull to the centre, which would go on
    // moving a pooled bill.
    tween::kill(transform());
    obj.setActive(false);

    const std::string text = MoneyAddTextScript::formatMoneyText(currItemMoney);
    auto* textObj = moneyAddTextObject.get();
    // Cleared before the text plays: onRemoved must not put a text into the pool that this payment
    // has used.
    moneyAddTextObject = {};
    auto* textScript = textObj ? textObj->getComponent<MoneyAddTextScript>() : nullptr;
    if (textScript) {
        // Only x and z come from the bill, which is below ground by now: one paid at (2, -2.4, 5)
        // shows its text at (2, 1.3, 5.3).
        const glm::vec3 p = transform().position();
        world_texts::play(*textScript, {p.x, 1.3f, p.z + 0.3f}, text);
    } else {
        progress::support::toast(text);
    }

    // A bill whose machine is gone has no slot to free.
    if (auto* machine = moneyMachineScriptRef.get()) machine->moneyDestroy(moneyIdx);
    // createMoney moves a reused bill by tween and does not reset its body, so gravity has to be
    // switched off before pooling.
    if (auto* box = getComponent<kestle::BoxCollider>()) box->setEnabled(false);
    if (auto* body = getComponent<kestle::RigidBody>()) {
        body->setIsKinematic(true);
        body->setUseGravity(false);
    }
    // Detached from the hole or machine, so that the pooled bill does not depend on either.
    obj.setParent(nullptr, true);
    obj.setActive(false);
    putInPool(POOL_KEY_TYPE::Money, obj);
}

void MoneyScript::onRemoved() {
    if (seqDown) seqDown->kill();
    // A bill that goes unpaid (its view is destroyed, or it is re-used from the pool)
    // gives its unused text back, so texts are not lost with the bills.
    if (auto* text = moneyAddTextObject.get(); text && !text->activeSelf()) putInPool(POOL_KEY_TYPE::moneyAddText, *text);
    moneyAddTextObject = {};
}

/*
 * Keeps a target's remaining count, its number sign and its hit effect in step as bullets touch
 * it. A contact runs hitBy, which subtracts the damage and either hides the target or starts the
 * effect with a deadline that onFrame polls. A counted hit is then dispatched inside the contact
 * callback, so listeners already see the lowered numberValue.
 */
#include "modes/shooter/ShootableObjectScript.h"

#include "modes/shooter/ShooterBulletScript.h"

#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/utils/Tools.h"
#include "gameplay/numbers/CustomNumberScript.h"
#include "platform/kestle/Collider.h"
#include "platform/kestle/ComponentRegistry.h"

#include <string>

KESTLE_COMPONENT(ShootableObjectScript) {
    c.field("psHitedObj", &ShootableObjectScript::psHitedObj);
}

int ShootableObjectScript::damageOfLevel(int lv) {
    // Levels start at 0 and rows at 1, so a level 2 bullet reads row "3".
    auto row = db::shoot_solider_db(std::to_string(lv + 1));
    return row ? row->damge : 0;
}

CustomNumberScript* ShootableObjectScript::numberScript() {
    if (!scriptNumber) scriptNumber = kestle::Handle<CustomNumberScript>(getComponentInChildren<CustomNumberScript>(true));
    return scriptNumber.get();
}

void ShootableObjectScript::showNumber(int value) {
    if (auto* n = numberScript()) n->numberValue = std::to_string(value);
}

void ShootableObjectScript::setNumber(int value) {
    originNumberValue = value;
    numberValue = value;
    if (auto* n = numberScript()) n->changeNumberOrderLayer(kNumberOrder);
    showNumber(value);
}

void ShootableObjectScript::changeNumberVisible(bool visible) {
    auto* n = numberScript();
    if (n && n->gameObject().activeSelf() != visible) n->gameObject().setActive(visible);
}

bool ShootableObjectScript::hitBy(ShooterBulletScript& bullet) {
    scriptHited = kestle::Handle<ShooterBulletScript>(&bullet);
    if (numberValue <= 0) {
        gameObject().setActive(false);
        return false;
    }
    changeNumberVisible(true);
    // The rest may drop below zero (3 left minus damage 5 gives -2), so the checks test for <= 0
    // rather than 0.
    numberValue -= damageOfLevel(bullet.lv);
    showNumber(numberValue);
    if (numberValue <= 0) {
        gameObject().setActive(false);
    } else if (auto* holder = psHitedObj.get()) {
        if (!holder->activeSelf()) holder->setActive(true);
        if (!hitedParticle)
            hitedParticle = kestle::Handle<kestle::ParticleSystem>(holder->getComponentInChildren<kestle::ParticleSystem>(true));
        if (auto* ps = hitedParticle.get()) ps->play();
        // Each further hit moves the deadline: hits at 1000 and 1100 ms stop the effect at 1300,
        // not 1200.
        stopParticleTime = Tools::nowMillisecond() + kHitEffectMs;
    }
    return true;
}

void ShootableObjectScript::onContactBegin(kestle::Collider& other) {
    auto* bullet = other.gameObject().getComponent<ShooterBulletScript>();
    if (!bullet) return;
    if (hitBy(*bullet)) QKEventDispatcher::DispatchEventImm(MSG_SHOOTER_BULLET_HITED, bullet);
}

void ShootableObjectScript::onFrame() {
    if (stopParticleTime == 0 || !psHitedObj) return;
    if (stopParticleTime > Tools::nowMillisecond()) return;
    stopParticleTime = 0;
    if (auto* ps = hitedParticle.get()) ps->stop();
}

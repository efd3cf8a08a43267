/*
 * Fires a unit's bullets at a steady gap and bounces its body with the shots. Each call of
 * tryShootBullet either counts the wait down by dt or, once the wait is used up, readies a bullet
 * at the muzzle and returns it. The gap is worked out anew at each call, so a speed upgrade or a
 * held joystick also shortens a wait that is already running.
 */
#include "modes/shooter/ShooterPlayerScript.h"

#include "modes/shooter/ShooterBulletScript.h"

#include "framework/config/db.h"
#include "gameplay/joystick/JoyStick.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"
#include "platform/tween/TransformTweens.h"
#include "progress/mItem.h"
#include "progress/mgrGame.h"

#include <algorithm>
#include <string>

KESTLE_COMPONENT(ShooterPlayerScript) {
    c.field("lv", &ShooterPlayerScript::_lv);
    c.field("bulletObj", &ShooterPlayerScript::bulletObj);
    c.field("roleObj", &ShooterPlayerScript::roleObj);
}

namespace {
constexpr float kDefaultShotGap = 0.5f;
constexpr const char* kAutoPressItem = "708";
} // namespace

bool ShooterPlayerScript::isAutoPress() {
    if (JoyStick::activeDir) return true;
    return mItem::Inst && mItem::Inst->getItemAmount(kAutoPressItem) <= 0;
}

// The default of 0.5 s stays when the speed level has no row. Auto-press can only shorten the gap:
// a row of 0.35 becomes 0.2, a row of 0.15 stays.
float ShooterPlayerScript::shotGap() const {
    float gap = kDefaultShotGap;
    if (auto row = db::shoot_gap_db(std::to_string(mgrGame::getShootSpeedLevel()))) gap = row->shootGap;
    if (isAutoPress()) gap = std::min(gap, kAutoPressShotGap);
    return gap;
}

// A call that counts down never fires, even when it brings the wait to 0: with a gap of 0.5 and a
// dt of 0.25, two calls count and the third fires. Without a bullet template the wait stays used
// up, so the next call tries again.
ShooterBulletScript* ShooterPlayerScript::tryShootBullet(float dt, const BulletSource& source) {
    const float gap = shotGap();
    if (nextBulletLeftTime > 0) {
        if (nextBulletLeftTime > gap) nextBulletLeftTime = gap; // a shorter gap takes effect at once
        nextBulletLeftTime -= dt;
        return nullptr;
    }
    auto* model = bulletObj.get();
    if (!model) return nullptr;
    auto* parent = model->parent();
    ShooterBulletScript* bullet = source ? source(_lv) : nullptr;
    kestle::GameObject* obj = bullet ? &bullet->gameObject() : kestle::instantiate(*model, parent, false);
    if (!bullet) bullet = obj->getComponent<ShooterBulletScript>();
    if (!bullet) bullet = obj->addComponent<ShooterBulletScript>();
    obj->setActive(false);
    obj->setParent(parent, false);
    obj->transform().setLocalPosition(model->transform().localPosition());
    obj->transform().setLocalRotation(model->transform().localRotation());
    obj->setActive(true);

    nextBulletLeftTime = gap; // the overshoot below 0 is dropped
    bullet->lv = _lv;
    mgrGame::playEatedSound2();

    if (bShootRoleSeqCompleted) {
        const float h = nextBulletLeftTime * 0.5f;
        // The time of one half of the bounce, from 0.05 to 0.1 s: a gap of 0.5 gives h = 0.25,
        // capped to 0.2, so d = 0.1; a gap of 0.2 gives 0.05.
        const float d = h < 0.1f ? 0.05f : std::min(h, 0.2f) * 0.5f;
        if (auto* role = roleObj.get()) {
            auto& t = role->transform();
            const glm::vec3 s = t.localScale();
            bShootRoleSeqCompleted = false;
            // The bounce ends at a y scale of 1.0, so a role that began with another y fails this
            // test at its second bounce and gets a new sequence; later bounces can reuse that one.
            if (shootRoleSeq && shootRoleSeq->isComplete() && !shootRoleSeq->isKilled() && shootRoleSeqHalf == d &&
                shootRoleSeqScale == s) {
                shootRoleSeq->restart(); // the same bounce again: nothing new is made per shot
            } else {
                if (shootRoleSeq) shootRoleSeq->kill(true);
                kestle::Handle<ShooterPlayerScript> self(this);
                shootRoleSeq = tween::sequence();
                shootRoleSeq->append(tween::scale(t, {s.x, 1.2f, s.z}, d))
                    ->append(tween::scale(t, {s.x, 1.0f, s.z}, d))
                    ->appendCallback([self] {
                        if (auto* p = self.get()) p->bShootRoleSeqCompleted = true;
                    })
                    ->setAutoKill(false);
                shootRoleSeqHalf = d;
                shootRoleSeqScale = s;
            }
        }
    }
    return bullet;
}

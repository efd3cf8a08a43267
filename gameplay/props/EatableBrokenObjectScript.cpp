/*
 * Drops a whole group of swallowable objects once, 0.1 s after the first call, with a vibration
 * and camera shake events.
 */
#include "gameplay/props/EatableBrokenObjectScript.h"

#include "gameplay/eat/BodyStates.h"
#include "gameplay/eat/EatableObjectScript.h"

#include "progress/mgrGame.h"

#include "framework/event/QKEventDispatcher.h"
#include "framework/timer/Timer.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/physics/RigidBody.h"

KESTLE_COMPONENT(EatableBrokenObjectScript) {}

void EatableBrokenObjectScript::enableChildrenGravity() {
    if (bEnabledGravity) return;
    // Set before the wait, so calls during the 0.1 s start no second timer.
    bEnabledGravity = true;
    kestle::Handle<EatableBrokenObjectScript> self(this);
    Timer::callLater(0.1f, [self] {
        auto* s = self.get();
        if (!s) return;
        auto eatables = s->gameObject().getComponentsInChildren<EatableObjectScript>(true);
        // The search can include this object itself; only the objects below it belong to the
        // group.
        std::erase_if(eatables, [s](EatableObjectScript* e) { return &e->gameObject() == &s->gameObject(); });
        if (eatables.empty()) return;
        mgrGame::vibrate("heavy");
        QKEventDispatcher::DispatchEvent("MSG_SHAKE_CAMERA");
        QKEventDispatcher::DispatchEvent("MSG_PLAYER_SHAKE_BUMP_PARTICLE");
        for (auto* e : eatables) {
            // Inactive children were collected too, so those put away or already eaten are left
            // out here.
            if (e->isDestroyed() || !e->gameObject().activeInHierarchy() || e->bEated) continue;
            if (auto* body = e->getComponent<kestle::RigidBody>()) eat::fallBody(*body);
        }
    }, Timer::Owner(&gameObject()));
}

#include "platform/kestle/Collider.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/detail/EngineImpl.h"

namespace kestle {
namespace {
template <class Fn> void eachBehaviour(GameObject& self, const char* what, Fn&& fn) {
    if (self.isDestroyed() || !self.activeInHierarchy()) return;
    auto comps = self.components(); // a hook may add or destroy components
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->isDestroyed()) continue;
        detail::safeCall(what, *b, [&] { fn(*b); });
    }
}
} // namespace

void sendTrigger(GameObject& self, Collider& other, ContactEvent e) {
    switch (e) {
    case ContactEvent::Enter: eachBehaviour(self, "onTriggerEnter", [&](Behaviour& b) { b.onTriggerEnter(other); }); break;
    case ContactEvent::Stay: eachBehaviour(self, "onTriggerStay", [&](Behaviour& b) { b.onTriggerStay(other); }); break;
    case ContactEvent::Exit: eachBehaviour(self, "onTriggerExit", [&](Behaviour& b) { b.onTriggerExit(other); }); break;
    }
}

void sendCollision(GameObject& self, Collision& c, ContactEvent e) {
    switch (e) {
    case ContactEvent::Enter: eachBehaviour(self, "onCollisionEnter", [&](Behaviour& b) { b.onCollisionEnter(c); }); break;
    case ContactEvent::Stay: eachBehaviour(self, "onCollisionStay", [&](Behaviour& b) { b.onCollisionStay(c); }); break;
    case ContactEvent::Exit: eachBehaviour(self, "onCollisionExit", [&](Behaviour& b) { b.onCollisionExit(c); }); break;
    }
}

} // namespace kestle

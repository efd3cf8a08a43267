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
    case ContactEvent::Enter: eachBehaviour(self, "onContactBegin", [&](Behaviour& b) { b.onContactBegin(other); }); break;
    case ContactEvent::Stay: eachBehaviour(self, "onContactStay", [&](Behaviour& b) { b.onContactStay(other); }); break;
    case ContactEvent::Exit: eachBehaviour(self, "onContactEnd", [&](Behaviour& b) { b.onContactEnd(other); }); break;
    }
}

void sendCollision(GameObject& self, Collision& c, ContactEvent e) {
    switch (e) {
    case ContactEvent::Enter: eachBehaviour(self, "onCollideBegin", [&](Behaviour& b) { b.onCollideBegin(c); }); break;
    case ContactEvent::Stay: eachBehaviour(self, "onCollideStay", [&](Behaviour& b) { b.onCollideStay(c); }); break;
    case ContactEvent::Exit: eachBehaviour(self, "onCollideEnd", [&](Behaviour& b) { b.onCollideEnd(c); }); break;
    }
}

} // namespace kestle

// Relays a trigger's entries to a callback: called when a collider enters and every
// physics step while it stays.
#pragma once
#include "platform/kestle/Collider.h"
#include "platform/kestle/Component.h"

#include <functional>

class PhysicsTrigger : public kestle::Behaviour {
public:
    using TriggerCallback = std::function<void(kestle::Collider&)>;
    TriggerCallback triggerCallback;

    void setTriggerCallback(TriggerCallback enter) { triggerCallback = std::move(enter); }
    void onContactBegin(kestle::Collider& other) override;
    void onContactStay(kestle::Collider& other) override;
};

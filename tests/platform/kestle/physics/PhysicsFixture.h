// A small fixture for the physics tests: objects with a collider and an optional body,
// and a behaviour that writes down every contact hook it receives.
#pragma once
#include "platform/kestle/Collider.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace hole::test {

enum class BodyKind { Static, Kinematic, Dynamic };

inline const char* kindName(BodyKind k) {
    return k == BodyKind::Static ? "static" : k == BodyKind::Kinematic ? "kinematic" : "dynamic";
}

// Writes "begin:Other", "stay:Other", "end:Other" (and "collide-..." for solid contacts).
struct ContactLog : kestle::Behaviour {
    std::vector<std::string> seen;
    void onContactBegin(kestle::Collider& o) override { seen.push_back("begin:" + o.name()); }
    void onContactStay(kestle::Collider& o) override { seen.push_back("stay:" + o.name()); }
    void onContactEnd(kestle::Collider& o) override { seen.push_back("end:" + o.name()); }
    void onCollideBegin(kestle::Collision& c) override { seen.push_back("collide-begin:" + c.gameObject->name()); last = c; }
    void onCollideStay(kestle::Collision& c) override { seen.push_back("collide-stay:" + c.gameObject->name()); last = c; }
    void onCollideEnd(kestle::Collision& c) override { seen.push_back("collide-end:" + c.gameObject->name()); }
    kestle::Collision last;
    // The events with consecutive repeats folded: "stay:X" x 5 -> "stay:X".
    std::vector<std::string> folded() const {
        std::vector<std::string> out;
        for (auto& s : seen)
            if (out.empty() || out.back() != s) out.push_back(s);
        return out;
    }
};

class PhysicsTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f; // one physics step a frame

    kestle::GameObject* box(const std::string& name, glm::vec3 pos, glm::vec3 size, BodyKind kind,
                            bool trigger = false) {
        auto* o = kestle::GameObject::create(name);
        o->transform().setPosition(pos);
        auto* c = o->addComponent<kestle::BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        if (kind != BodyKind::Static) {
            auto* b = o->addComponent<kestle::RigidBody>();
            b->setIsKinematic(kind == BodyKind::Kinematic);
            b->setUseGravity(false);
        }
        return o;
    }
    // A wide static floor whose top is at height 0.
    kestle::GameObject* ground(float halfWidth = 20) {
        return box("Ground", {0, -0.5f, 0}, {2 * halfWidth, 1, 2 * halfWidth}, BodyKind::Static);
    }
    void steps(int n) { runFrames(n, kStep); }
};

} // namespace hole::test

/*
 * Builds the small world the walker tests share: level rows, physics layers, gravity, a ground
 * with a moving opening, and trigger spheres that play the hole's checks. SetUp prepares the
 * configuration and physics, a test then places its objects with the static builders, and frames
 * advances them. Checks are children of the hole, so moving the hole carries them along.
 */
#include "WalkerFixture.h"

#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/stage/GroundOpeningFollow.h"
#include "gameplay/stage/PhysicsLayers.h"

#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/Json.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/Physics.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"

namespace gameplay_test {

namespace {
// The comma expression registers the reset during static initialization, before any test runs, and
// leaves true as the constant's value.
const bool kWalkerStateReset = (hole::test::registerStateReset([] { EatableActiveSet::reset(); }), true);
}

std::string walkerConfig() {
    auto doc = kestle::Json::parse(gameplayConfig());
    // Replaces this one table; the rest of the document stays as gameplayConfig gives it.
    doc["small_man_db"] = kestle::Json::parse(R"({
        "1": {"id": "1", "speed": 2.0, "exp": 1, "score": 10, "weight": 50},
        "2": {"id": "2", "speed": 4.0, "exp": 4, "score": 20, "weight": 40},
        "3": {"id": "3", "speed": 1.9, "exp": 6, "score": 30, "weight": 30},
        "4": {"id": "4", "speed": 0, "exp": 8, "score": 40, "weight": 20},
        "5": {"id": "5", "speed": -2.5, "exp": 10, "score": 50, "weight": 10}})");
    return doc.dump();
}

void WalkerFixture::SetUp() {
    GameplayFixture::SetUp();
    progress_test::loadConfig(walkerConfig());
    gameplay::setupPhysicsLayers();
    kestle::Physics::setGravity({0, -88, 0});
}

void WalkerFixture::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // One frame at a time, so the bus is pumped after every step and not just once after all
        // n.
        runFrames(1, kStep);
        QKEventDispatcher::Update();
    }
}

kestle::GameObject* WalkerFixture::corner(const std::string& name, glm::vec3 pos) {
    auto* o = kestle::GameObject::create(name);
    o->transform().setPosition(pos);
    return o;
}

kestle::GameObject* WalkerFixture::ground(kestle::GameObject* hole, float radius) {
    auto* g = kestle::GameObject::create("Ground");
    g->setLayer(gameplay::kLayerGround);
    // A box 1 high centred at -0.5 has its top face at 0.
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<kestle::BoxCollider>()->setSize({80, 1, 80});
    auto* follow = g->addComponent<GroundOpeningFollow>();
    follow->hole = kestle::Handle<kestle::GameObject>(hole);
    follow->radius = radius;
    return g;
}

void WalkerFixture::trigger(kestle::GameObject* o, float radius) {
    auto* c = o->addComponent<kestle::SphereCollider>();
    c->setRadius(radius);
    c->setIsTrigger(true);
    auto* b = o->addComponent<kestle::RigidBody>();
    b->setIsKinematic(true);
    b->setUseGravity(false);
}

kestle::GameObject* WalkerFixture::holeCheck(kestle::GameObject* hole, const std::string& name, int layer, float radius) {
    auto* o = kestle::GameObject::create(name, hole);
    o->setLayer(layer);
    trigger(o, radius);
    return o;
}

} // namespace gameplay_test

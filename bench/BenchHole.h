// Shared set-up of the stage benchmarks: the static state each one starts from, and the
// player's hole built in code the way the base stage template builds it (camera rig,
// the hole's root with its character controller, the hole with its bookkeeping, then,
// once the caller has added its eat-check triggers, the root component and the ground
// whose opening follows the hole).
#pragma once
#include "gameplay/eat/EatableActiveSet.h"
#include "gameplay/hole/playerHoleRealScript.h"
#include "gameplay/hole/playerHoleScript.h"
#include "gameplay/joystick/JoyStick.h"
#include "gameplay/stage/GroundOpeningFollow.h"
#include "gameplay/stage/PhysicsLayers.h"

#include "progress/mgrGame.h"

#include "framework/config/CfgLoader.h"
#include "framework/config/db.h"
#include "framework/event/QKEventDispatcher.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"

#include <memory>
#include <string>

namespace bench_hole {

// Quiet log, empty bus and active set, the joystick at rest, the given tables and mode.
inline void resetState(const std::string& tables, int modeId) {
    kestle::Log::setConsole(false);
    QKEventDispatcher::reset();
    EatableActiveSet::reset();
    JoyStick::reset();
    db::_allDbs = CfgLoader::decode(tables).tables;
    mgrGame::resetStatics();
    mgrGame::usingModeId = modeId;
    gameplay::setupPhysicsLayers();
}

struct Hole {
    kestle::GameObject* stageRoot = nullptr;
    kestle::GameObject* holeRoot = nullptr;
    kestle::GameObject* hole = nullptr;
};

// The camera rig, the stage root, the hole's root and the hole (no triggers yet).
inline Hole makeHole() {
    auto* rig = kestle::GameObject::create("MainCamera");
    kestle::GameObject::create("Camera", rig);
    Hole h;
    h.stageRoot = kestle::GameObject::create("stage01");
    h.holeRoot = kestle::GameObject::create("playerHole", h.stageRoot);
    auto* cc = h.holeRoot->addComponent<kestle::CharacterController>();
    cc->setRadius(0.5f);
    cc->setHeight(1.2f);
    cc->setCenter({0, 0.62f, 0});
    h.hole = kestle::GameObject::create("hole", h.stageRoot);
    h.hole->addComponent<playerHoleRealScript>();
    return h;
}

// The root component that keeps the hole on its root, and the ground under both.
inline void finishHole(const Hole& h) {
    auto role = std::make_shared<playerHoleScript>();
    role->holeSceneObject = kestle::Handle<kestle::GameObject>(h.hole);
    h.holeRoot->addComponent(role);

    auto* g = kestle::GameObject::create("Ground");
    g->setLayer(gameplay::kLayerGround);
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<kestle::BoxCollider>()->setSize({140, 1, 140});
    g->addComponent<GroundOpeningFollow>()->hole = kestle::Handle<kestle::GameObject>(h.hole);
}

// A kinematic sphere trigger on `layer` under `parent` (the hole's eat checks and rings).
inline kestle::GameObject* trigger(kestle::GameObject* parent, const std::string& name, int layer, float radius) {
    auto* o = kestle::GameObject::create(name, parent);
    o->setLayer(layer);
    auto* c = o->addComponent<kestle::SphereCollider>();
    c->setIsTrigger(true);
    c->setRadius(radius);
    auto* b = o->addComponent<kestle::RigidBody>();
    b->setIsKinematic(true);
    b->setUseGravity(false);
    return o;
}

// A walking man's body: a small capsule on a kinematic body without gravity.
inline void walkerBody(kestle::GameObject* o) {
    o->setLayer(gameplay::kLayerBody);
    auto* c = o->addComponent<kestle::CapsuleCollider>();
    c->setRadius(0.2f);
    c->setHeight(0.8f);
    auto* b = o->addComponent<kestle::RigidBody>();
    b->setIsKinematic(true);
    b->setUseGravity(false);
}

} // namespace bench_hole

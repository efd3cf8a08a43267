/*
 * Turns engine callbacks into small pieces of scene behaviour: pointer clicks become collider
 * messages, an animator is driven by state name, a capsule is resized and a test model is loaded.
 * The classes share no state with each other. AnimPlayer has to record the animator's speed on
 * waking before playAnim can restore it. MainTest's StartGame only begins a routine, so the model
 * appears later, from the loader's callback.
 */
#include "framework/scene/SceneHelpers.h"

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/res/ResKestle.h"
#include "framework/res/ResLoader.h"
#include "platform/kestle/Camera.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Routine.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/Physics.h"
#include "qksdk/Wasm/QKJSBridge.h"

KESTLE_COMPONENT(ColliderEvent) {}
KESTLE_COMPONENT(AnimPlayer) { c.field("animOriginSpeed", &AnimPlayer::animOriginSpeed); }
KESTLE_COMPONENT(AutoAddComponent) {}
KESTLE_COMPONENT(MainTest) {}

// ---- ColliderEvent ----------------------------------------------------------------------

namespace {

// Without a main camera or a hit this ends quietly, so listeners hear only of clicks that struck
// something.
void reportClick(const char* message) {
    kestle::Camera* camera = kestle::Camera::main();
    if (!camera) return;
    const glm::vec2 p = kestle::Input::mousePosition();
    const kestle::Ray ray = camera->screenPointToRay({p.x, p.y, 0.0f});
    kestle::RaycastHit hit;
    if (!kestle::Physics::raycast(ray.origin, ray.direction, &hit)) return;
    kestle::GameObject* obj = hit.gameObject();
    kestle::Log::info("click..." + (obj ? obj->name() : std::string()));
    QKEventDispatcher::DispatchEventImm(message, hit);
}

} // namespace

void ColliderEvent::onFrame() {
    // Both checks run, so a press and a release seen in the same frame send down before up, each
    // with its own raycast.
    if (kestle::Input::getMouseButtonDown(0)) reportClick(BASE_MSG::MSG_ON_CLICK_COLLIDER_DOWN);
    if (kestle::Input::getMouseButtonUp(0)) reportClick(BASE_MSG::MSG_ON_CLICK_COLLIDER_UP);
}

// ---- AnimPlayer ---------------------------------------------------------------------------

kestle::Animator* AnimPlayer::animator() {
    // The result is cached, but an empty handle searches again on the next call, so an animator
    // added later is still found. One on the object itself wins over one below it.
    if (!_animator) {
        auto* a = gameObject().getComponent<kestle::Animator>();
        if (!a) a = gameObject().getComponentInChildren<kestle::Animator>(true);
        _animator = kestle::Handle<kestle::Animator>(a);
    }
    return _animator.get();
}

void AnimPlayer::onCreated() {
    // Has to be read before playAnim or simulate overwrites the speed. Without an animator the
    // field keeps its value.
    if (auto* a = animator()) animOriginSpeed = a->speed;
}

void AnimPlayer::playAnim(const std::string& animName, float normalizedTime, float speed) {
    auto* a = animator();
    if (!a || animName.empty()) return;
    a->speed = speed < 0 ? animOriginSpeed : speed;
    a->play(animName, 0, normalizedTime);
}

void AnimPlayer::simulate(const std::string& animName, float normalizedTime) {
    auto* a = animator();
    if (!a || animName.empty()) return;
    // The tiny speed stays on the animator until the next playAnim sets another one.
    a->speed = kHoldSpeed;
    a->play(animName, 0, normalizedTime);
}

void AnimPlayer::setTrigger(const std::string& name) {
    if (auto* a = animator()) a->setTrigger(name);
}

// ---- AutoAddComponent -------------------------------------------------------------------

void AutoAddComponent::onBegin() {
    auto* capsule = gameObject().getComponent<kestle::CapsuleCollider>();
    if (!capsule) {
        kestle::Log::warning("AutoAddComponent: no capsule collider on " + gameObject().name());
        return;
    }
    capsule->setHeight(kHeight);
    capsule->setCenter({0.0f, kCenterY, 0.0f});
}

// ---- MainTest -------------------------------------------------------------------------------

void MainTest::onCreated() {
    // Checked first so that an object already carrying the bridge does not get a second one.
    if (!gameObject().getComponent<QKSDK::Wasm::Velk2JavaScript>()) gameObject().addComponent<QKSDK::Wasm::Velk2JavaScript>();
}

namespace {

kestle::Routine startGameRoutine() {
    co_await kestle::wait(MainTest::kStartDelay);
    kestle::Log::info("---> time out");
    // The callback captures nothing, so a load that finishes after the behaviour is gone touches
    // none of its members.
    ResLoader::loadRes<res::TemplateAsset>(MainTest::TEST_MODEL, [](std::shared_ptr<res::TemplateAsset> t) {
        if (!t) {
            kestle::Log::info("loaded fail");
            return;
        }
        t->instantiate();
        kestle::Log::info("loaded suc");
    });
}

} // namespace

void MainTest::StartGame() { startRoutine(startGameRoutine()); }

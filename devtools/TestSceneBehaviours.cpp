/*
 * Drives animators, button copies and a camera shake for trying out animations. The behaviours do
 * not call one another; each acts on or under its own object, except the shake, which moves the
 * main camera through a routine resumed once per frame.
 */
#include "devtools/TestSceneBehaviours.h"

#include "platform/kestle/Camera.h"
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Random.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

void AnimationControl::SetAnimation(const std::string& name) {
    auto* a = gameObject().getComponent<kestle::Animator>();
    if (!a) return;
    // Cleared before the new flag is set, so picking the current name again still ends with it
    // true.
    if (!currentAnimation.empty()) a->setBool(currentAnimation, false);
    a->setBool(name, true);
    currentAnimation = name;
}

void AnimationControl::SetAnimationIdle() {
    auto* a = gameObject().getComponent<kestle::Animator>();
    if (a && !currentAnimation.empty()) a->setBool(currentAnimation, false);
}

int AnimationControl::SetDeathAnimation(int count) {
    // A count of 1 or less, zero and negatives included, gives 0 without a draw.
    const int n = count > 1 ? kestle::Random::range(0, count) : 0;
    kestle::Log::info(std::to_string(n));
    if (auto* a = gameObject().getComponent<kestle::Animator>()) a->setInteger("Death", n);
    return n;
}

void DeathButtonControl::onBegin() {
    auto* model = button.get();
    if (!model) return;
    for (int i = 0; i < countOfAnimations; ++i) {
        // With a height of 30 the copies land at y = 115, 145, 175 and so on.
        const float y = kestle::ui::rectOf(model->gameObject()).rect().height * static_cast<float>(i) + 115.0f;
        kestle::GameObject* copy = kestle::instantiate(model->gameObject(), &gameObject());
        if (!copy) continue;
        kestle::ui::rectOf(*copy).setAnchoredPosition({0, y});
    }
}

void KillSwitch::onBegin() { anim = kestle::Handle<kestle::Animator>(gameObject().getComponent<kestle::Animator>()); }

void KillSwitch::onFrame() {
    if (kestle::Input::getKeyDown(kestle::Key::Alpha1))
        if (auto* a = anim.get()) a->setBool("isDead", true);
}

void PanelControll::PanelToggle() { gameObject().setActive(!gameObject().activeSelf()); }

void PeriodicShake::onFrame() {
    if (!test) return;
    // Cleared first, so setting test once starts one shake rather than restarting it every frame.
    test = false;
    PlayShake();
}

void PeriodicShake::PlayShake() {
    // Two shakes at once would both write the camera's position, so a running one is stopped
    // first.
    stopAllRoutines();
    startRoutine(Shake());
}

kestle::Routine PeriodicShake::Shake() {
    kestle::Camera* cam = kestle::Camera::main();
    if (!cam) co_return;
    kestle::Handle<kestle::Camera> camera(cam);
    float elapsed = 0;
    // Random phases make the path differ from one shake to the next.
    const float sx = kestle::Random::range(-1000.0f, 1000.0f);
    const float sy = kestle::Random::range(-1000.0f, 1000.0f);
    const glm::vec3 start = cam->transform().position();
    while (elapsed < duration) {
        elapsed += kestle::Time::deltaTime();
        const float p = elapsed / duration;
        // Stays 1 until p = 0.75, then falls linearly to 0 at p = 1; p = 0.875 gives 0.5.
        const float damper = 1.0f - std::min(1.0f, std::max(0.0f, 4.0f * p - 3.0f));
        const float a = speed * p;
        // The camera may be destroyed while the routine waits for the next frame, so the handle is
        // checked on each pass.
        if (!camera) co_return;
        camera->transform().setPosition(
            {std::sin(sx + a) * magnitude * damper, std::cos(sy + a) * magnitude * damper, start.z});
        co_await kestle::nextFrame();
    }
    if (camera) camera->transform().setPosition(start);
}

KESTLE_COMPONENT(AnimationControl) { c.field("currentAnimation", &AnimationControl::currentAnimation); }
KESTLE_COMPONENT(DeathButtonControl) {
    c.field("countOfAnimations", &DeathButtonControl::countOfAnimations);
    c.field("button", &DeathButtonControl::button);
}
KESTLE_COMPONENT(KillSwitch) { c.field("anim", &KillSwitch::anim); }
KESTLE_COMPONENT(PanelControll) {}
KESTLE_COMPONENT(PeriodicShake) {
    c.field("duration", &PeriodicShake::duration);
    c.field("speed", &PeriodicShake::speed);
    c.field("magnitude", &PeriodicShake::magnitude);
    c.field("test", &PeriodicShake::test);
}

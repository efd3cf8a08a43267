/*
 * Drives a ring's fill through one material value, either directly or as a linear timed change
 * that onFrame carries forward. The set-up methods store start, target, duration and callback and
 * raise bChanging; onFrame then computes each value from the clock and passes it to setProgress.
 * Because the clock, the child's name and the material come from virtual methods, a derived ring
 * reuses the same frame logic.
 */
#include "gameplay/hole/ProgressUnlockScript.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Time.h"

#include <algorithm>
#include <cmath>

KESTLE_COMPONENT(ProgressUnlockScript) {}

std::int64_t ProgressUnlockScript::nowMs() const {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(kestle::Time::realtimeSinceStartup()) * 1000.0));
}

void ProgressUnlockScript::onCreated() {
    totalChangeDur = 2000;
    // Without the child or its renderer the handles stay empty; progress is still tracked and
    // changes still finish, but nothing is drawn.
    auto* sprite = gameObject().findInChildren(ringChildName());
    spriteProgressObject = kestle::Handle<kestle::GameObject>(sprite);
    auto* renderer = sprite ? sprite->getComponent<kestle::SpriteRenderer>() : nullptr;
    spriteProgressRenderer = kestle::Handle<kestle::SpriteRenderer>(renderer);
    shareProgressMat = renderer ? renderer->sharedMaterial() : nullptr;
}

kestle::Material* ProgressUnlockScript::ringMaterial() {
    // The material belongs to the renderer: read it through it, so a renderer gone with
    // its object leaves nothing dangling.
    auto* renderer = spriteProgressRenderer.get();
    shareProgressMat = renderer ? renderer->sharedMaterial() : nullptr;
    return shareProgressMat;
}

void ProgressUnlockScript::setProgress(float value) {
    _progress = value;
    // Only the angle is clamped: a value of 1.5 stays in _progress and draws 360 degrees, while
    // 0.25 draws 90.
    if (auto* m = ringMaterial()) m->setFloat("_Angle", std::clamp(value, 0.0f, 1.0f) * 360.0f);
}

void ProgressUnlockScript::onFrame() {
    if (!bChanging) return;
    const auto e = static_cast<float>(nowMs() - startTime);
    if (e < currChangeDur) {
        setProgress(startProgress + e / currChangeDur * (targetProgress - startProgress));
        return;
    }
    setProgress(targetProgress);
    bChanging = false;
    // The callback is moved out and bChanging lowered before the call, so a callback that starts
    // another change does not have its set-up wiped on return.
    auto done = std::move(completedCallback);
    completedCallback = nullptr;
    if (done) done();
}

void ProgressUnlockScript::tweenToProgress(float value, std::function<void()> callback) {
    // A change still running is dropped where it stands, and its callback is not called.
    bChanging = false;
    completedCallback = nullptr;
    if (targetProgress == startProgress) {
        setProgress(value);
        return;
    }
    startProgress = _progress;
    targetProgress = value;
    currChangeDur = totalChangeDur * std::fabs(value - startProgress) / 360.0f;
    startTime = nowMs();
    completedCallback = std::move(callback);
    bChanging = true;
}

void ProgressUnlockScript::startReady(std::function<void()> callback) {
    setProgress(0);
    startProgress = 0;
    targetProgress = 1;
    currChangeDur = totalChangeDur * 1.0f / 360.0f;
    startTime = nowMs();
    completedCallback = std::move(callback);
    bChanging = true;
}

void ProgressUnlockScript::canVisible(bool) { gameObject().setActive(true); }

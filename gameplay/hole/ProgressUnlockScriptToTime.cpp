/*
 * Adapts the base ring by giving it another clock and by writing angle and colour to the
 * renderer's own material. The inherited setProgress and onFrame reach both choices through the
 * virtual nowMs and ringMaterial.
 */
#include "gameplay/hole/ProgressUnlockScriptToTime.h"

#include "framework/utils/Tools.h"
#include "platform/kestle/ComponentRegistry.h"

KESTLE_COMPONENT(ProgressUnlockScriptToTime) { c.field("foodIconObject", &ProgressUnlockScriptToTime::foodIconObject); }

std::int64_t ProgressUnlockScriptToTime::nowMs() const { return Tools::nowMillisecond(); }

kestle::Material* ProgressUnlockScriptToTime::ringMaterial() {
    auto* renderer = spriteProgressRenderer.get();
    // Without a shared material the ring draws nothing and takes no copy.
    shareProgressMat = renderer ? renderer->sharedMaterial() : nullptr;
    return shareProgressMat ? renderer->material() : nullptr;
}

void ProgressUnlockScriptToTime::setProgressColor(float r, float g, float b, float a) {
    if (auto* m = ringMaterial()) m->setColor("_MainColor", kestle::Color{r, g, b, a});
}

// The base method is not virtual, so a call through a ProgressUnlockScript pointer runs the base
// version and not this one.
void ProgressUnlockScriptToTime::startReady(std::function<void()> callback) {
    setProgress(0);
    tweenToProgress(1, std::move(callback));
}

void ProgressUnlockScriptToTime::onRemoved() {
    if (auto* icon = foodIconObject.get()) kestle::destroy(icon);
}

/*
 * Finds the belt's material once in onBegin and shifts its texture offset each frame; with no
 * renderer or matching material the belt stands still.
 */
#include "gameplay/props/GrinderScript.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Time.h"

KESTLE_COMPONENT(GrinderScript) { c.field("beltMeshRender", &GrinderScript::beltMeshRender); }

void GrinderScript::onBegin() {
    auto* r = beltMeshRender.get();
    if (!r) return;
    r->materials(); // the renderer's own copies now fill its slots
    for (auto& m : r->sharedMaterials)
        if (m && m->name.find("ConveyorMat") != std::string::npos) {
            beltMoveMaterial = m;
            break;
        }
}

void GrinderScript::onFrame() {
    if (!beltMoveMaterial) return;
    // Frame time makes the speed independent of the frame rate: at 0.02 s a frame the step is
    // 0.036.
    beltMoveMaterial->mainTextureOffset.y -= kBeltSpeed * kestle::Time::deltaTime();
}

void GrinderScript::hideEatObjectEff() {
    if (seqEatEff) seqEatEff->kill();
    seqEatEff.reset();
}

void GrinderScript::onRemoved() { hideEatObjectEff(); }

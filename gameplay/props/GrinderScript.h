// The grinder prop: its conveyor belt scrolls (the texture offset of the belt's
// "ConveyorMat" material runs down 1.8 a second). The stage controller's colour effects
// call showEatObjectEff / hideEatObjectEff while objects are being sold.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/Material.h"
#include "platform/kestle/MeshRenderer.h"
#include "platform/kestle/Object.h"
#include "platform/tween/Sequence.h"

#include <memory>

class GrinderScript : public kestle::Behaviour {
public:
    kestle::Handle<kestle::MeshRenderer> beltMeshRender;
    std::shared_ptr<kestle::Material> beltMoveMaterial; // the belt renderer's own copy
    tween::SequencePtr seqEatEff;

    static constexpr float kBeltSpeed = 1.8f;

    void onBegin() override;
    void onFrame() override;
    void onRemoved() override;
    void showEatObjectEff() {}
    void hideEatObjectEff();
};

/*
 * Gives one draw-order number to the shared materials of an object's mesh renderer, passing over
 * empty material slots.
 */
#include "gameplay/eat/RenderQueues.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/MeshRenderer.h"

namespace eat {

void setSharedRenderQueue(kestle::GameObject& obj, int queue) {
    auto* r = obj.getComponent<kestle::MeshRenderer>();
    if (!r) return;
    for (auto& m : r->sharedMaterials)
        if (m) m->renderQueue = queue;
}

} // namespace eat

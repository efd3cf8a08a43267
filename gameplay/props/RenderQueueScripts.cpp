// The two components that only set draw queues at start.
#include "gameplay/eat/RenderQueues.h"
#include "gameplay/props/EatObjectRenderQueueUpdateScript.h"
#include "gameplay/props/NextWordScript.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/MeshRenderer.h"

KESTLE_COMPONENT(EatObjectRenderQueueUpdateScript) {}
KESTLE_COMPONENT(NextWordScript) {}

void EatObjectRenderQueueUpdateScript::onBegin() { eat::setSharedRenderQueue(gameObject(), eat::kEatableRenderQueue); }

// Only direct children are visited; letters nested deeper keep their queue.
void NextWordScript::onBegin() {
    for (const auto& child : gameObject().children()) {
        // The child list can still hold destroyed objects, which are passed over before their
        // components are asked for.
        if (child->isDestroyed()) continue;
        // A child with no renderer or no material is left as it is.
        if (auto* r = child->getComponent<kestle::MeshRenderer>())
            if (auto* m = r->material()) m->renderQueue = eat::kNextWordRenderQueue;
    }
}

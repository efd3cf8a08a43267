// Keeps one frame service registered on the live engine for a service that outlives
// engines (a static instance), and tells its owner when the engine it ran in is gone
// so the owner can drop the state of that finished run.
#pragma once
#include "platform/kestle/Engine.h"

#include <functional>
#include <memory>

namespace tween {

class EngineLink {
public:
    ~EngineLink() { detach(); }

    // Makes sure `fn` runs in `slot` of the current engine. Returns true when the engine
    // it was attached to has gone away since the last call.
    bool ensure(kestle::FrameSlot slot, const std::function<void(float)>& fn) {
        if (engine_ && !token_.expired()) return false;
        bool moved = engine_ != nullptr;
        engine_ = nullptr;
        if (auto* e = kestle::Engine::current()) {
            auto token = std::make_shared<int>(0);
            token_ = token;
            engine_ = e;
            id_ = e->addFrameService(slot, [fn, token](float dt) { fn(dt); });
        }
        return moved;
    }
    void detach() {
        if (engine_ && !token_.expired()) engine_->removeFrameService(id_);
        engine_ = nullptr;
        token_.reset();
    }
    bool attached() const { return engine_ && !token_.expired(); }

private:
    kestle::Engine* engine_ = nullptr;
    kestle::Engine::ServiceId id_ = 0;
    std::weak_ptr<void> token_; // held by the service closure: expires with the engine
};

} // namespace tween

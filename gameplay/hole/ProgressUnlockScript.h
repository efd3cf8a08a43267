// The boss-mode level-progress ring under the hole. Its child "spriteProgress" draws
// the ring; the shared material's "_Angle" (0..360) is the filled part.
#pragma once
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Material.h"
#include "platform/kestle/Object.h"
#include "platform/kestle/SpriteRenderer.h"

#include <cstdint>
#include <functional>

class ProgressUnlockScript : public kestle::Behaviour {
public:
    float _progress = 0;
    bool bChanging = false;
    float totalChangeDur = 2000;
    float startProgress = 0, targetProgress = 0;
    std::int64_t startTime = 0;
    float currChangeDur = 0;
    std::function<void()> completedCallback;
    kestle::Handle<kestle::GameObject> spriteProgressObject;
    kestle::Handle<kestle::SpriteRenderer> spriteProgressRenderer;
    kestle::Material* shareProgressMat = nullptr;
};

// The boss-mode level-progress ring under the hole. Its child "spriteProgress" draws
// the ring; the shared material's "_Angle" (0..360) is the filled part. Besides setting
// the progress at once, it can run a timed change from the current progress to a target.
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
    float totalChangeDur = 2000; // ms for a full turn of the ring
    float startProgress = 0, targetProgress = 0;
    std::int64_t startTime = 0; // ms
    float currChangeDur = 0;    // ms
    std::function<void()> completedCallback;
    kestle::Handle<kestle::GameObject> spriteProgressObject;
    kestle::Handle<kestle::SpriteRenderer> spriteProgressRenderer;
    kestle::Material* shareProgressMat = nullptr;

    void onCreated() override;
    void onFrame() override;

    float getProgress() const { return _progress; }
    // Stores the value; the ring shows clamp(value, 0, 1) x 360 degrees.
    void setProgress(float value);
    // A change from the current progress to `value`, calling `callback` at its end; at
    // once when no change was set up before.
    void tweenToProgress(float value, std::function<void()> callback);
    // Progress 0, then a change to 1.
    void startReady(std::function<void()> callback);
    void stopReady() { bChanging = false; }
    // Shows the ring (whatever the argument).
    void canVisible(bool visible);

protected:
    // What a kind of ring differs by: the child that draws it, the clock its changes
    // run on (ms) and the material its angle goes to.
    virtual const char* ringChildName() const { return "spriteProgress"; }
    virtual std::int64_t nowMs() const;
    virtual kestle::Material* ringMaterial();
};
